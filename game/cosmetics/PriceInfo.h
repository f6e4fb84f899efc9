#pragma once
#include "game/cosmetics/PayType.h"

namespace Quillfen::Purrvale::Mewtune {

// What a shop item costs: coins for Coin (and Star), the rewarded ads to watch for Ads.
struct PriceInfo {
    PayType payType = PayType::Coin;
    int amount = 0;

    bool operator==(const PriceInfo&) const = default;

    template <class V> void Reflect(V& v) {
        v("payType", payType);
        v("amount", amount);
    }
};

} // namespace Quillfen::Purrvale::Mewtune
