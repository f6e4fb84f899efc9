#pragma once
#include <string_view>

namespace Quillfen::Purrvale {

// How an item or a song is unlocked. Stored as its number; 3 is unused.
enum class PriceType : int { None = 0, Ads = 1, Coin = 2, Free = 4, Level = 5, Gacha = 6, DailyReward = 7 };

// The value's name as analytics report it ("Free", "Ads"…); "None" for a number that names
// no price type, so a catalogue from a newer game still reports something sensible.
constexpr std::string_view PriceTypeName(PriceType type) {
    switch (type) {
    case PriceType::Ads:
        return "Ads";
    case PriceType::Coin:
        return "Coin";
    case PriceType::Free:
        return "Free";
    case PriceType::Level:
        return "Level";
    case PriceType::Gacha:
        return "Gacha";
    case PriceType::DailyReward:
        return "DailyReward";
    case PriceType::None:
        break;
    }
    return "None";
}

} // namespace Quillfen::Purrvale
