#pragma once
#include <string>

#include "game/cosmetics/MT_ItemBaseShop.h"

namespace Quillfen::Purrvale::Mewtune {

// A cat skin of the shop.
struct MT_Skin {
    MT_ItemBaseShop itemBase;
    // Display name; nothing in the game reads it.
    std::string name;
    // The skin's name in the cat's rig: what the cat, the previews and reward packs put on.
    std::string skinName;

    template <class V> void Reflect(V& v) {
        v("itemBase", itemBase);
        v("name", name);
        v("skinName", skinName);
    }
};

} // namespace Quillfen::Purrvale::Mewtune
