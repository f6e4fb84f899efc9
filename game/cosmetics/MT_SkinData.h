#pragma once
#include <string_view>
#include <vector>

#include "game/cosmetics/ItemCatalogue.h"
#include "game/cosmetics/MT_Skin.h"

namespace Quillfen::Purrvale::Mewtune {

// The catalogue of cat skins: {"skins": [MT_Skin…]}, entry i being skin i. A file that
// gives no skin leaves the one built-in free skin (see ItemCatalogue for every fallback).
class MT_SkinData {
  public:
    static constexpr const char* RESOURCE_PATH = "Data/MT_SkinData";
    static constexpr const char* ARRAY_KEY = "skins";

    // The built-in catalogue: the fallback skin alone.
    MT_SkinData();
    static MT_SkinData Load(std::string_view resourcePath = RESOURCE_PATH);
    // `source` names the text in warnings.
    static MT_SkinData Parse(std::string_view text, std::string_view source = "skin catalogue");

    int TotalSkin() const { return m_skins.Count(); }
    // Clamped into the catalogue.
    const MT_Skin& Skin(int id) const { return m_skins.At(id); }
    const std::vector<MT_Skin>& skins() const { return m_skins.Items(); }

    // Ids of the skins that cost nothing, whatever their pay type, from id 0 upwards.
    std::vector<int> FreeSkinIds() const;

  private:
    explicit MT_SkinData(ItemCatalogue<MT_Skin> skins) : m_skins(std::move(skins)) {}
    static MT_Skin FallbackSkin();

    ItemCatalogue<MT_Skin> m_skins;
};

} // namespace Quillfen::Purrvale::Mewtune
