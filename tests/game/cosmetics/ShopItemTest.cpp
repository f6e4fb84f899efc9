/*
 * Tests shop items and themes as plain values, covering equality, hashing and their Null records,
 * and the filling of theme names into resource paths. The cases are literals and constants, so no
 * catalogue is loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/cosmetics/GameDataFilePath.h"
#include "game/cosmetics/MT_ItemBaseShop.h"
#include "game/cosmetics/MT_Theme.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

const MT_ItemBaseShop ITEM{3, "UI/Icons/skin_calico", {PayType::Ads, 3}};

TEST(ShopItemTest, ItemsDifferingInAnyFieldAreNotEqual) {
    struct Case {
        const char* Field;
        MT_ItemBaseShop Other;
    };
    // Each case changes one field of ITEM, so an equality that skipped a field would fail under
    // that field's name.
    const Case cases[] = {
        {"id", {4, ITEM.icon, ITEM.price}},
        {"icon", {ITEM.id, "UI/Icons/skin_black", ITEM.price}},
        {"payType", {ITEM.id, ITEM.icon, {PayType::Coin, 3}}},
        {"amount", {ITEM.id, ITEM.icon, {PayType::Ads, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_NE(ITEM, c.Other) << c.Field;

    const MT_ItemBaseShop same = ITEM;
    EXPECT_EQ(ITEM, same);
    // Equal items must hash alike to work as keys in unordered containers. Unequal hashes are not
    // demanded above, since collisions are allowed.
    EXPECT_EQ(std::hash<MT_ItemBaseShop>{}(ITEM), std::hash<MT_ItemBaseShop>{}(same));
}

TEST(ShopItemTest, NullIsAnItemThatNoCatalogueEntryEquals) {
    // The id -1 sets Null apart, as catalogue ids are positions counted from 0.
    EXPECT_EQ(MT_ItemBaseShop::Null, (MT_ItemBaseShop{-1, "", {PayType::Coin, 0}}));
    // A default record is item 0, a real free entry, not the absence of one.
    EXPECT_NE(MT_ItemBaseShop{}, MT_ItemBaseShop::Null);

    EXPECT_EQ(MT_Theme::Null.itemBase, MT_ItemBaseShop::Null);
    EXPECT_TRUE(MT_Theme::Null.name.empty());
    EXPECT_EQ(MT_Theme::Null.sortingOrderOffset, 0);
    EXPECT_NE(MT_Theme{}, MT_Theme::Null);
}

TEST(ShopItemTest, ThemeResourcePathReplacesEveryPlaceholder) {
    struct Case {
        const char* Path;
        const char* ThemeName;
        const char* Expected;
    };
    // Covers one placeholder, two in the same path, and none, where "candy" goes unused. An empty
    // name just removes the placeholder, leaving "bg_".
    const Case cases[] = {
        {GameDataFilePath::THEME_SPRITE_TILE_LONG_DROP, "beach",
         "Mewtune/Textures/Tiles/tile_beach_long_drop"},
        {"{theme_name}/bg_{theme_name}", "space", "space/bg_space"},
        {GameDataFilePath::THEME_EFFECT_TAKE_COIN, "candy", "Mewtune/Effects/main_fx_take_coin"},
        {"bg_{theme_name}", "", "bg_"},
        // A name that looks like the placeholder is put in as it is, not replaced again.
        {"bg_{theme_name}", "{theme_name}", "bg_{theme_name}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameDataFilePath::ThemeResourcePath(c.Path, c.ThemeName), c.Expected) << c.Path;
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
