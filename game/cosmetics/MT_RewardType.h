#pragma once
#include <cstdint>

namespace Quillfen::Purrvale::Mewtune {

// What a reward pack of the chest gives. The numbers are those of the data file.
enum class MT_RewardType : std::int32_t {
    Skin = 0,
    Coin = 1,
    Theme = 2,
    Star = 3,
    FreeSkip = 4,
};

inline bool IsKnownRewardType(MT_RewardType type) {
    return type >= MT_RewardType::Skin && type <= MT_RewardType::FreeSkip;
}

} // namespace Quillfen::Purrvale::Mewtune
