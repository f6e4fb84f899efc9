#pragma once
#include <string>

#include "engine/core/Math.h"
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
    // The colours of what is written straight over the theme's background: the song's name,
    // its artist and the score, and the praise over the cat. The defaults suit the pale
    // backgrounds; a theme with a dark sky names light ones, so they keep reading at 4.5:1.
    Engine::Color hudTextColor = HUD_TEXT_DEFAULT;
    Engine::Color praiseColor = PRAISE_DEFAULT;

    static constexpr Engine::Color HUD_TEXT_DEFAULT{0.357f, 0.227f, 0.18f, 1};
    static constexpr Engine::Color PRAISE_DEFAULT{0.6f, 0.2f, 0.02f, 1};

    bool operator==(const MT_Theme&) const = default;

    template <class V> void Reflect(V& v) {
        v("itemBase", itemBase);
        v("name", name);
        v("sortingOrderOffset", sortingOrderOffset);
        v("hudTextColor", hudTextColor);
        v("praiseColor", praiseColor);
    }
};

inline const MT_Theme MT_Theme::Null{{-1, {}, {PayType::Coin, 0}}, {}, 0};

} // namespace Quillfen::Purrvale::Mewtune
