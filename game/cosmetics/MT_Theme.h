#pragma once
#include <string>

#include "game/cosmetics/MT_ItemBaseShop.h"

namespace Quillfen::Purrvale::Mewtune {

// A background theme of the shop.
struct MT_Theme {
    // The absence of a theme (for example when every theme is owned).
    static const MT_Theme Null;

    MT_ItemBaseShop itemBase;
    // The theme's resource name, put in place of "{theme_name}" in the theme's resource paths.
    std::string name;
    // Drawing-order step between the tiles of one group.
    int sortingOrderOffset = 0;

    bool operator==(const MT_Theme&) const = default;

    template <class V> void Reflect(V& v) {
        v("itemBase", itemBase);
        v("name", name);
        v("sortingOrderOffset", sortingOrderOffset);
    }
};

inline const MT_Theme MT_Theme::Null{{-1, {}, {PayType::Coin, 0}}, {}, 0};

} // namespace Quillfen::Purrvale::Mewtune
