#pragma once
#include "game/records/PriceType.h"

namespace Quillfen::Purrvale {

// The price of an item: how it is unlocked and how much of that it takes.
struct ItemPrice {
    PriceType Type = PriceType::None;
    int Value = 0;

    template <class V> void Reflect(V& v) {
        v("Type", Type);
        v("Value", Value);
    }
};

} // namespace Quillfen::Purrvale
