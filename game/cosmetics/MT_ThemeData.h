#pragma once
#include <string_view>
#include <vector>

#include "game/cosmetics/ItemCatalogue.h"
#include "game/cosmetics/MT_Theme.h"

namespace Quillfen::Purrvale::Mewtune {

// The catalogue of background themes: {"themes": [MT_Theme…]}, entry i being theme i. A
// file that gives no theme leaves the one built-in free theme (see ItemCatalogue for every
// fallback).
class MT_ThemeData {
  public:
    static constexpr const char* RESOURCE_PATH = "Data/MT_ThemeData";
    static constexpr const char* ARRAY_KEY = "themes";

    // The built-in catalogue: the fallback theme alone.
    MT_ThemeData();
    static MT_ThemeData Load(std::string_view resourcePath = RESOURCE_PATH);
    // `source` names the text in warnings.
    static MT_ThemeData Parse(std::string_view text, std::string_view source = "theme catalogue");

    int TotalTheme() const { return m_themes.Count(); }
    // Clamped into the catalogue.
    const MT_Theme& Theme(int id) const { return m_themes.At(id); }
    const std::vector<MT_Theme>& themes() const { return m_themes.Items(); }

  private:
    explicit MT_ThemeData(ItemCatalogue<MT_Theme> themes) : m_themes(std::move(themes)) {}
    static MT_Theme FallbackTheme();

    ItemCatalogue<MT_Theme> m_themes;
};

} // namespace Quillfen::Purrvale::Mewtune
