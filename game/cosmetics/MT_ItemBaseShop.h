#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "game/cosmetics/PriceInfo.h"

namespace Quillfen::Purrvale::Mewtune {

// What every skin and theme of the shop carries. The id is the item's index in its
// catalogue, so saved ids, lookups and shop buttons all count the same way.
struct MT_ItemBaseShop {
    // The absence of an item: callers compare against it.
    static const MT_ItemBaseShop Null;

    int id = 0;
    // Resource path of the icon sprite. Loaded sprites are shared per path, so equal paths
    // name the same sprite object.
    std::string icon;
    PriceInfo price;

    bool operator==(const MT_ItemBaseShop&) const = default;

    bool IsFree() const { return price.amount == 0; }

    template <class V> void Reflect(V& v) {
        v("id", id);
        v("icon", icon);
        v("price", price);
    }
};

inline const MT_ItemBaseShop MT_ItemBaseShop::Null{-1, {}, {PayType::Coin, 0}};

} // namespace Quillfen::Purrvale::Mewtune

// Hashes the fields equality compares, so equal items hash alike.
template <> struct std::hash<Quillfen::Purrvale::Mewtune::MT_ItemBaseShop> {
    std::size_t operator()(const Quillfen::Purrvale::Mewtune::MT_ItemBaseShop& item) const noexcept;
};
