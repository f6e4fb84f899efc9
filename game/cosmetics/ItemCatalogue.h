#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/cosmetics/MT_ItemBaseShop.h"

namespace Quillfen::Purrvale::Mewtune {

// The shop items of one catalogue file, in order, with ids equal to their indices. A catalogue
// is never empty, so every lookup has an answer.
//
// The file is a JSON object holding one array of items under the catalogue's key. What a
// broken file gives (each case is logged as a warning naming the file):
// - a file that is missing, is not JSON or has no array under the key, or whose array holds
//   no readable item: the catalogue of the fallback item alone;
// - an array element that is not an item is left out, and so is a value that does not fit
//   its field (the field keeps its default);
// - an item whose id is not its index takes its index as id, since saved ids are indices; a
//   negative price counts as 0 and a pay type that is none of PayType's as Coin.
template <class Item> class ItemCatalogue {
  public:
    explicit ItemCatalogue(Item fallback) : m_items{std::move(fallback)} { Repair(); }

    static ItemCatalogue Load(std::string_view resourcePath, std::string_view key, Item fallback) {
        std::string why;
        auto asset = Engine::Resources::Load<Engine::TextAsset>(resourcePath, &why);
        if (!asset)
            return Fallback(resourcePath, why, std::move(fallback));
        return Parse(asset->Text, key, std::move(fallback), resourcePath);
    }

    // `source` names the text in warnings.
    static ItemCatalogue Parse(std::string_view text, std::string_view key, Item fallback,
                               std::string_view source) {
        std::string why;
        const std::optional<Engine::Json> json = Engine::ParseJson(text, &why);
        if (!json)
            return Fallback(source, why, std::move(fallback));
        const Engine::Json* array = Engine::FindMember(*json, key);
        if (!array || !array->is_array())
            return Fallback(source, "no \"" + std::string(key) + "\" array", std::move(fallback));

        Engine::JsonReadOptions options;
        options.OnMismatch = [source](std::string_view path, std::string_view expected) {
            Engine::Log::Warn(std::string(source) + ": " + std::string(path) + " left out, expected " +
                              std::string(expected));
        };
        std::vector<Item> items;
        Engine::FromJsonValue(*array, items, options);
        if (items.empty())
            return Fallback(source, "no readable item", std::move(fallback));
        return ItemCatalogue(std::move(items), source);
    }

    int Count() const { return static_cast<int>(m_items.size()); }
    // The item of that id, clamped into the catalogue: past the end gives the last item,
    // below 0 the first.
    const Item& At(int id) const { return m_items[static_cast<std::size_t>(std::clamp(id, 0, Count() - 1))]; }
    const std::vector<Item>& Items() const { return m_items; }

  private:
    ItemCatalogue(std::vector<Item> items, std::string_view source) : m_items(std::move(items)) {
        if (const int repaired = Repair(); repaired > 0)
            Engine::Log::Warn(std::string(source) + ": " + std::to_string(repaired) +
                              " items repaired (id, price or pay type)");
    }

    static ItemCatalogue Fallback(std::string_view source, std::string_view why, Item fallback) {
        Engine::Log::Warn(std::string(source) + " unusable (" + std::string(why) +
                          "); using the built-in item");
        return ItemCatalogue(std::move(fallback));
    }

    // Makes every id its index, every price at least 0 and every pay type a known one;
    // returns how many items it changed.
    int Repair() {
        int repaired = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            MT_ItemBaseShop& item = m_items[i].itemBase;
            const int id = static_cast<int>(i);
            const bool knownPayType =
                item.price.payType >= PayType::Coin && item.price.payType <= PayType::Ads;
            if (item.id == id && item.price.amount >= 0 && knownPayType)
                continue;
            item.id = id;
            item.price.amount = std::max(item.price.amount, 0);
            if (!knownPayType)
                item.price.payType = PayType::Coin;
            ++repaired;
        }
        return repaired;
    }

    std::vector<Item> m_items;
};

} // namespace Quillfen::Purrvale::Mewtune
