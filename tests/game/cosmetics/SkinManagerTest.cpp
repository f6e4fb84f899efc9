/*
 * Checks how skins are owned, unlocked by ads, applied and previewed, using a small catalogue of
 * seven. The tests drive the skin manager, then compare the saved profile, the logged unlock
 * events and the names of the skins the cat has worn. One fixture opens the scene in SetUp, as on
 * a first start; the other leaves that to the test, which must write the profile before the
 * manager reads it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/cosmetics/CosmeticsScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// Skins 0 and 1 and 3 are free; 2 costs coins, 4 to 6 are priced in ads.
constexpr const char* SKINS = R"({"skins": [
  {"itemBase": {"id": 0, "price": {"payType": 0, "amount": 0}}, "skinName": "ginger"},
  {"itemBase": {"id": 1, "price": {"payType": 0, "amount": 0}}, "skinName": "greytabby"},
  {"itemBase": {"id": 2, "price": {"payType": 0, "amount": 100}}, "skinName": "calico"},
  {"itemBase": {"id": 3, "price": {"payType": 2, "amount": 0}}, "skinName": "black"},
  {"itemBase": {"id": 4, "price": {"payType": 2, "amount": 3}}, "skinName": "whitebow"},
  {"itemBase": {"id": 5, "price": {"payType": 2, "amount": 1}}, "skinName": "siamese"},
  {"itemBase": {"id": 6, "price": {"payType": 2, "amount": 0}}, "skinName": "tuxedo"}
]})";

class SkinManagerTest : public CosmeticsScene {
  protected:
    void SetUp() override { Open(MT_SkinData::Parse(SKINS)); }

    // Watches one ad for the skin and says what the manager answered.
    std::string WatchAd(int id) {
        // Stays "nothing" if neither callback runs. Both callbacks hold a reference to this local,
        // so the helper depends on the manager answering before the call returns.
        std::string answer = "nothing";
        Skins->ViewAdsSkinSuccessed(
            id, [&answer](const std::string& progress) { answer = progress; },
            [&answer] { answer = "unlocked"; });
        return answer;
    }
};

TEST_F(SkinManagerTest, AFirstStartOwnsEveryFreeSkinInCatalogueOrder) {
    // Skins 3 and 6 have the ad pay type but an amount of 0, and that amount makes them free like
    // 0 and 1.
    EXPECT_EQ(Profile().ListMewtuneSkinUnlocked(), "0,1,3,6");
    for (int id : {0, 1, 3, 6})
        EXPECT_TRUE(Skins->IsUnlockedSkin(id)) << id;
    for (int id : {2, 4, 5})
        EXPECT_FALSE(Skins->IsUnlockedSkin(id)) << id;
}

TEST_F(SkinManagerTest, AnAdPricedSkinUnlocksOnItsLastAdAndForgetsItsProgress) {
    EXPECT_EQ(WatchAd(4), "1/3");
    EXPECT_EQ(WatchAd(4), "2/3");
    // Two of the three ads are saved as the pair {4, 2}; the third ad removes the pair instead of
    // storing {4, 3}.
    EXPECT_EQ(Profile().ListViewedCatSkin(), (std::vector<ViewedAds>{{4, 2}}));
    EXPECT_EQ(Skins->ViewedCountString(4), "2/3");
    EXPECT_FALSE(Skins->IsUnlockedSkin(4));

    EXPECT_EQ(WatchAd(4), "unlocked");
    EXPECT_TRUE(Skins->IsUnlockedSkin(4));
    EXPECT_EQ(Profile().ListMewtuneSkinUnlocked(), "0,1,3,6,4");
    EXPECT_TRUE(Profile().ListViewedCatSkin().empty());
    EXPECT_EQ(Skins->SkinAdsViewed(4), std::nullopt);
    EXPECT_EQ(Skins->ViewedCount(4), 0);
    EXPECT_EQ(LoggedIds("mewtune_unlock_cat"), std::vector<std::string>{"4"});
    // Unlocking does not apply the skin.
    EXPECT_EQ(Profile().CurrentMewtuneSkin(), 0);
}

TEST_F(SkinManagerTest, AnAdPriceOfOneOrNoneUnlocksOnTheFirstAd) {
    EXPECT_EQ(WatchAd(5), "unlocked");
    // Skin 6 is owned from the start, so its ad still answers "unlocked" but adds no second 6 to
    // the list.
    EXPECT_EQ(WatchAd(6), "unlocked");
    EXPECT_EQ(Profile().ListMewtuneSkinUnlocked(), "0,1,3,6,5");
    EXPECT_TRUE(Profile().ListViewedCatSkin().empty());
}

TEST_F(SkinManagerTest, ProgressOnOneSkinIsKeptWhenAnotherUnlocks) {
    WatchAd(4);
    WatchAd(5);
    EXPECT_EQ(Profile().ListViewedCatSkin(), (std::vector<ViewedAds>{{4, 1}}));
    // Empty callbacks are allowed.
    Skins->ViewAdsSkinSuccessed(4, nullptr, nullptr);
    // One ad from WatchAd plus the one without callbacks makes 2, so progress is counted even when
    // nobody listens.
    EXPECT_EQ(Skins->ViewedCount(4), 2);
}

TEST_F(SkinManagerTest, UnlockingAnOwnedSkinKeepsTheListButLogsAgain) {
    Skins->UnlockSkin(2);
    Skins->UnlockSkin(2);
    EXPECT_EQ(Profile().ListMewtuneSkinUnlocked(), "0,1,3,6,2");
    EXPECT_EQ(LoggedIds("mewtune_unlock_cat"), (std::vector<std::string>{"2", "2"}));
}

TEST_F(SkinManagerTest, TheCatWearsTheAppliedSkinAndPreviewsChangeOnlyTheCat) {
    // The cat is dressed during the first frame, so the list of worn skins is compared after one
    // step.
    StepFrames(1);
    EXPECT_EQ(Cat->Worn, std::vector<std::string>{"ginger"});

    Skins->ViewSkin(4);
    EXPECT_EQ(Cat->Worn.back(), "whitebow");
    EXPECT_EQ(Skins->CurrentSkin(), 0);
    EXPECT_EQ(Profile().CurrentMewtuneSkin(), 0);

    // Saves the choice without dressing the cat, which goes on wearing the previewed skin 4.
    Skins->ChangeSkin(3);
    EXPECT_EQ(Skins->CurrentSkin(), 3);
    EXPECT_EQ(Profile().CurrentMewtuneSkin(), 3);
    EXPECT_EQ(Cat->Worn.back(), "whitebow");
    // An id past the catalogue shows its last skin.
    Skins->ViewSkin(99);
    EXPECT_EQ(Cat->Worn.back(), "tuxedo");
}

// Has no SetUp of its own, so a test can fill the profile before it calls Open.
class SkinManagerLaterStartTest : public CosmeticsScene {};

TEST_F(SkinManagerLaterStartTest, ALaterStartReadsTheSavedSkins) {
    // An id saved twice counts once, and the next unlock writes the list without it.
    Profile().SetListMewtuneSkinUnlocked("1,5,5");
    Profile().SetCurrentMewtuneSkin(5);
    Profile().SetListViewedCatSkin({{4, 2}});
    ASSERT_NO_FATAL_FAILURE(Open(MT_SkinData::Parse(SKINS)));
    StepFrames(1);

    EXPECT_TRUE(Skins->IsUnlockedSkin(5));
    // Skin 0 is free, yet it is not granted here: a saved list is taken as it stands.
    EXPECT_FALSE(Skins->IsUnlockedSkin(0));
    EXPECT_EQ(Skins->CurrentSkin(), 5);
    EXPECT_EQ(Skins->ViewedCount(4), 2);
    EXPECT_EQ(Cat->Worn, std::vector<std::string>{"siamese"});
    Skins->UnlockSkin(2);
    EXPECT_EQ(Profile().ListMewtuneSkinUnlocked(), "1,5,2");
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
