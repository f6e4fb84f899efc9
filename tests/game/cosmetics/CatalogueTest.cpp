/*
 * Tests the skin and theme catalogues: how lookups treat ids out of range, what parsing makes of
 * unusable or partly broken text, and whether the shipped entries match the resources they name.
 * Inline JSON drives the parser cases, while the shipped cases call Load() and then resolve the
 * rig skins, sprites and effects behind the entries. Unusable input still leaves one built-in
 * item, so a lookup has an entry to clamp to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/RigData.h"
#include "engine/io/Resources.h"
#include "game/cosmetics/MT_SkinData.h"
#include "game/cosmetics/MT_ThemeData.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/records/RemoteConfigDataModel.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// The in-game cat's rig, whose skins the catalogue's skin names must be.
constexpr const char* CAT_RIG = "Rigs/Cat";

TEST(CatalogueTest, LookupsClampTheIdIntoTheCatalogue) {
    const MT_SkinData skins = MT_SkinData::Load();
    const MT_ThemeData themes = MT_ThemeData::Load();
    const int lastSkin = skins.TotalSkin() - 1;
    const int lastTheme = themes.TotalTheme() - 1;
    struct Case {
        int Id;
        int SkinId;
        int ThemeId;
    };
    // An id below 0 gives entry 0 and one past the end gives the last: with 8 skins, ids 8 and
    // 1000000 both give skin 7. The catalogues may differ in length, so the theme expected for
    // lastSkin is the smaller of the two last ids.
    const Case cases[] = {
        {-1, 0, 0},
        {0, 0, 0},
        {2, 2, 2},
        {lastSkin, lastSkin, std::min(lastSkin, lastTheme)},
        {lastSkin + 1, lastSkin, lastTheme},
        {1000000, lastSkin, lastTheme},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skins.Skin(c.Id).itemBase.id, c.SkinId) << c.Id;
        EXPECT_EQ(themes.Theme(c.Id).itemBase.id, c.ThemeId) << c.Id;
    }
}

TEST(CatalogueTest, AFileThatGivesNoItemLeavesTheBuiltInItemAlone) {
    // The texts fail at successive depths: no JSON, a root that is no object, missing keys, values
    // that are no arrays, empty arrays, and arrays whose entries are no objects.
    const char* texts[] = {
        "not json",
        "[]",
        "{}",
        R"({"skins": 5, "themes": 5})",
        R"({"skins": [], "themes": []})",
        R"({"skins": [1, "two", null], "themes": [1, "two", null]})",
    };
    for (const char* text : texts) {
        const MT_SkinData skins = MT_SkinData::Parse(text);
        ASSERT_EQ(skins.TotalSkin(), 1) << text;
        EXPECT_EQ(skins.Skin(0).skinName, "ginger");
        EXPECT_EQ(skins.FreeSkinIds(), std::vector<int>{0});

        const MT_ThemeData themes = MT_ThemeData::Parse(text);
        ASSERT_EQ(themes.TotalTheme(), 1) << text;
        // With one theme in the catalogue, id 5 clamps to 0 and must give the built-in one.
        EXPECT_EQ(themes.Theme(5).name, "kitchen");
        EXPECT_TRUE(themes.Theme(0).itemBase.IsFree());
    }
    EXPECT_EQ(MT_SkinData::Load("Data/NoSuchCatalogue").TotalSkin(), 1);
    EXPECT_EQ(MT_ThemeData::Load("Data/NoSuchCatalogue").Theme(0).name, "kitchen");
}

TEST(CatalogueTest, ABrokenEntryIsLeftOutOrRepairedAndTheRestIsKept) {
    // The string entry is dropped and takes no id, so Calico becomes 0 despite its own 4, and Odd
    // gets 1. The amount -3 is raised to 0, payType 9 falls back to Coin with its 250 kept, and a
    // skinName that is a number becomes empty.
    const MT_SkinData skins = MT_SkinData::Parse(R"({"skins": [
        "not an item",
        {"itemBase": {"id": 4, "price": {"payType": 2, "amount": -3}}, "name": "Calico", "skinName": "calico"},
        {"itemBase": {"id": 1, "price": {"payType": 9, "amount": 250}}, "name": "Odd", "skinName": 12}
    ]})");
    ASSERT_EQ(skins.TotalSkin(), 2);
    // Ids are positions, since every saved id is one.
    EXPECT_EQ(skins.Skin(0).itemBase.id, 0);
    EXPECT_EQ(skins.Skin(0).skinName, "calico");
    EXPECT_EQ(skins.Skin(0).itemBase.price, (PriceInfo{PayType::Ads, 0}));
    EXPECT_EQ(skins.Skin(1).itemBase.id, 1);
    EXPECT_EQ(skins.Skin(1).name, "Odd");
    EXPECT_EQ(skins.Skin(1).skinName, "");
    EXPECT_EQ(skins.Skin(1).itemBase.price, (PriceInfo{PayType::Coin, 250}));
}

TEST(CatalogueTest, ShippedSkinsOfferFreeOnesAndAreSkinsOfTheCatsRig) {
    const MT_SkinData skins = MT_SkinData::Load();
    ASSERT_GE(skins.TotalSkin(), 8);
    const std::vector<int> free = skins.FreeSkinIds();
    EXPECT_GE(free.size(), 3u);
    // The first-run shop tutorial selects skin 1, which only an owned skin allows.
    EXPECT_NE(std::ranges::find(free, 1), free.end());
    Engine::RegisterAnimTypes();
    const auto rig = Engine::Resources::Load<Engine::RigData>(CAT_RIG);
    ASSERT_TRUE(rig);
    // FindSkin gives an index, so a negative result means that the rig has no skin of that name.
    for (const MT_Skin& skin : skins.skins())
        EXPECT_GE(rig->FindSkin(skin.skinName), 0) << skin.skinName;
}

TEST(CatalogueTest, ShippedThemesIncludeTheFreeDefaultTheme) {
    const MT_ThemeData themes = MT_ThemeData::Load();
    ASSERT_GE(themes.TotalTheme(), 6);
    const int defaultTheme = RemoteConfigDataModel{}.MewtuneDefaultTheme;
    // Theme() clamps its id, so without this check a default past the end would quietly test the
    // last theme instead.
    ASSERT_LT(defaultTheme, themes.TotalTheme());
    EXPECT_TRUE(themes.Theme(defaultTheme).itemBase.IsFree());
}

TEST(CatalogueTest, EveryShippedThemeFindsEachOfItsResources) {
    const MT_ThemeData themes = MT_ThemeData::Load();
    for (const MT_Theme& theme : themes.themes()) {
        // Adds the theme's name to each failure message in this pass of the loop, as the checks
        // below don't print it.
        SCOPED_TRACE(theme.name);
        const MT_ThemeAsset asset = ThemeManager::GetThemeAsset(theme);
        EXPECT_TRUE(asset.bgSprite);
        EXPECT_TRUE(asset.botOffsetSprite);
        EXPECT_TRUE(asset.tileSprite);
        EXPECT_TRUE(asset.tileSpriteDrop);
        EXPECT_TRUE(asset.tileSpriteLong);
        EXPECT_TRUE(asset.tileSpriteLongDrop);
        // An ASSERT, unlike the checks above, because takeNoteFx is dereferenced below. A failure
        // here ends the whole test, leaving later themes unchecked.
        ASSERT_TRUE(asset.takeNoteFx);
        EXPECT_EQ(asset.sortingOrderOffset, theme.sortingOrderOffset);
        EXPECT_TRUE(ThemeManager::GetPreviewBG(theme.name));
        EXPECT_TRUE(ThemeManager::GetPreviewTile(theme.name));
        // The eat effect shows the theme's own particle.
        EXPECT_EQ(asset.takeNoteFx->Sprite, "Mewtune/Textures/Effects/fx_eat_" + theme.name);
        // The effect holds its sprite as a path, so a matching name doesn't yet show that the
        // sprite loads.
        EXPECT_TRUE(Engine::Resources::Load<Engine::Sprite>(asset.takeNoteFx->Sprite));
    }
    // The coin effect takes no theme, so it is checked once, outside the loop.
    const auto coin = ThemeManager::GetTakeCoinFx();
    ASSERT_TRUE(coin);
    EXPECT_TRUE(Engine::Resources::Load<Engine::Sprite>(coin->Sprite));
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
