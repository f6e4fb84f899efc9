/*
 * Builds the skin catalogue from a resource, from text or from nothing, handing ItemCatalogue the
 * same built-in skin as its fallback each time.
 */
#include "game/cosmetics/MT_SkinData.h"

namespace Quillfen::Purrvale::Mewtune {

MT_SkinData::MT_SkinData() : m_skins(FallbackSkin()) {}

MT_SkinData MT_SkinData::Load(std::string_view resourcePath) {
    return MT_SkinData(ItemCatalogue<MT_Skin>::Load(resourcePath, ARRAY_KEY, FallbackSkin()));
}

MT_SkinData MT_SkinData::Parse(std::string_view text, std::string_view source) {
    return MT_SkinData(ItemCatalogue<MT_Skin>::Parse(text, ARRAY_KEY, FallbackSkin(), source));
}

std::vector<int> MT_SkinData::FreeSkinIds() const {
    std::vector<int> ids;
    for (const MT_Skin& skin : skins())
        if (skin.itemBase.IsFree())
            ids.push_back(skin.itemBase.id);
    return ids;
}

// Id 0 at a price of 0 coins, so the built-in catalogue alone still gives a new player a skin to
// own.
MT_Skin MT_SkinData::FallbackSkin() {
    return {{0, {}, {PayType::Coin, 0}}, "Ginger", "ginger"};
}

} // namespace Quillfen::Purrvale::Mewtune
