#pragma once
#include <string>
#include <utility>

#include "game/cosmetics/MT_RewardType.h"

namespace Quillfen::Purrvale::Mewtune {

// One reward of the chest. A skin pack names the skin's rig name in `itemName` and its id in
// `amount`; a theme pack leaves `itemName` empty and holds the theme id in `amount`; a coin,
// star or free-skip pack holds how many it pays in `amount`.
struct MT_RewardPack {
    MT_RewardType type = MT_RewardType::Coin;
    std::string itemName;
    int amount = 0;

    MT_RewardPack() = default;
    MT_RewardPack(MT_RewardType type, std::string itemName, int amount)
        : type(type), itemName(std::move(itemName)), amount(amount) {}

    bool operator==(const MT_RewardPack&) const = default;

    template <class V> void Reflect(V& v) {
        v("type", type);
        v("itemName", itemName);
        v("amount", amount);
    }
};

} // namespace Quillfen::Purrvale::Mewtune
