/*
 * Wraps the generic item catalogue for themes; each way of building it supplies the same fallback
 * theme.
 */
#include "game/cosmetics/MT_ThemeData.h"

namespace Quillfen::Purrvale::Mewtune {

MT_ThemeData::MT_ThemeData() : m_themes(FallbackTheme()) {}

MT_ThemeData MT_ThemeData::Load(std::string_view resourcePath) {
    return MT_ThemeData(ItemCatalogue<MT_Theme>::Load(resourcePath, ARRAY_KEY, FallbackTheme()));
}

MT_ThemeData MT_ThemeData::Parse(std::string_view text, std::string_view source) {
    return MT_ThemeData(ItemCatalogue<MT_Theme>::Parse(text, ARRAY_KEY, FallbackTheme(), source));
}

// Id 0 matches its index in a one-entry catalogue, and amount 0 makes it free.
MT_Theme MT_ThemeData::FallbackTheme() {
    return {{0, {}, {PayType::Coin, 0}}, "kitchen", 1};
}

} // namespace Quillfen::Purrvale::Mewtune
