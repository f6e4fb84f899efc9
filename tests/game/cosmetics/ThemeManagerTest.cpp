/*
 * Checks which themes a player owns, how they are unlocked and saved, and what appears on screen
 * when one is viewed. Saving and showing are separate paths: ChangeTheme and unlocking write the
 * profile, while ViewTheme loads the art, sets the background sprite and makes the take-note
 * effect. A default theme setting has to be in place before Open, because a first start reads it
 * to choose the owned theme. The last test covers the timed slide of the background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/RemoteConfigStore.h"
#include "tests/game/cosmetics/CosmeticsScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// Theme 1 is priced in two ads; theme 2 names art that does not exist.
constexpr const char* THEMES = R"({"themes": [
  {"itemBase": {"id": 0, "price": {"payType": 0, "amount": 0}}, "name": "kitchen", "sortingOrderOffset": 1},
  {"itemBase": {"id": 1, "price": {"payType": 2, "amount": 2}}, "name": "beach", "sortingOrderOffset": -1},
  {"itemBase": {"id": 2, "price": {"payType": 0, "amount": 300}}, "name": "nowhere", "sortingOrderOffset": 2}
]})";

class ThemeManagerTest : public CosmeticsScene {
  protected:
    static void SetDefaultThemeSetting(int themeId) {
        // Edits a copy of the current settings so that the other values stay as they are; the
        // false argument applies them without saving.
        RemoteConfigDataModel settings = RemoteConfigStore::Instance()->RemoteConfigData();
        settings.MewtuneDefaultTheme = themeId;
        RemoteConfigStore::Instance()->UpdateNewRemoteconfig(settings, false);
    }

    Engine::SpriteRenderer* MainImage() const {
        return Root->Find("Background/Main")->GetComponent<Engine::SpriteRenderer>();
    }
    // Counts the effect nodes under the parent, which shows whether an old instance was left
    // behind.
    std::size_t TakeNoteInstances() const { return TakeNoteParent->ChildCount(); }
};

TEST_F(ThemeManagerTest, AFirstStartOwnsAndAppliesOnlyTheDefaultTheme) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Here Open gets no catalogue of the test's own and no setting is changed, so theme 5 comes
    // from the defaults.
    EXPECT_EQ(Profile().ListMewtuneThemeUnlocked(), "5");
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), 5);
    EXPECT_TRUE(Themes->IsUnlockedTheme(5));
    EXPECT_FALSE(Themes->IsUnlockedTheme(0));
    // Nothing is on screen until the gameplay controller shows a theme.
    EXPECT_EQ(Themes->CurrentThemeId(), -1);
}

TEST_F(ThemeManagerTest, ADefaultThemeSettingOutsideTheCatalogueFallsBackToThemeFive) {
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        int Setting;
        int Expected;
    };
    // Setting 2 is in the catalogue and is kept. Settings 42 and -1 lie far outside it, and 6 is
    // the first id past theme 5, which checks the upper bound exactly.
    for (const Case c : {Case{2, 2}, Case{42, 5}, Case{-1, 5}, Case{6, 5}}) {
        SetDefaultThemeSetting(c.Setting);
        Profile().SetListMewtuneThemeUnlocked("");
        // Reads the profile again on the manager that is already open, so the cases need no new
        // scene.
        Themes->GetDataSaved();
        EXPECT_EQ(Profile().ListMewtuneThemeUnlocked(), std::to_string(c.Expected)) << c.Setting;
        EXPECT_EQ(Profile().CurrentMewtuneTheme(), c.Expected) << c.Setting;
    }
    // A catalogue too short for theme 5 falls back to its last theme.
    SetDefaultThemeSetting(42);
    Profile().SetListMewtuneThemeUnlocked("");
    ASSERT_NO_FATAL_FAILURE(Open(std::nullopt, MT_ThemeData::Parse(THEMES)));
    // The test catalogue holds ids 0 to 2, so setting 42 fails, theme 5 fails as well, and the
    // last id, 2, is taken.
    EXPECT_EQ(Profile().ListMewtuneThemeUnlocked(), "2");
}

TEST_F(ThemeManagerTest, UnlockingAThemeAppliesItAndLogsIt) {
    // Must come before Open. Without it the fallback for this short catalogue could make theme 2
    // the owned one, and the unlock below would have nothing to add.
    SetDefaultThemeSetting(0);
    ASSERT_NO_FATAL_FAILURE(Open(std::nullopt, MT_ThemeData::Parse(THEMES)));
    Themes->UnlockTheme(2);
    // The second unlock leaves the list at "0,2" but logs another event, as it does for skins.
    Themes->UnlockTheme(2);
    EXPECT_EQ(Profile().ListMewtuneThemeUnlocked(), "0,2");
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), 2);
    EXPECT_EQ(LoggedIds("mewtune_unlock_theme"), (std::vector<std::string>{"2", "2"}));
}

TEST_F(ThemeManagerTest, AnAdPricedThemeUnlocksAndIsAppliedOnItsLastAd) {
    SetDefaultThemeSetting(0);
    ASSERT_NO_FATAL_FAILURE(Open(std::nullopt, MT_ThemeData::Parse(THEMES)));
    std::string answer;
    // The callbacks write to answer by reference, so its value after each call is what that ad
    // brought.
    const auto watch = [&] {
        Themes->ViewAdsThemeSuccessed(
            1, [&](const std::string& progress) { answer = progress; }, [&] { answer = "unlocked"; });
    };
    watch();
    EXPECT_EQ(answer, "1/2");
    EXPECT_EQ(Themes->ViewedCountString(1), "1/2");
    EXPECT_EQ(Profile().ListViewedCatTheme(), (std::vector<ViewedAds>{{1, 1}}));
    watch();
    EXPECT_EQ(answer, "unlocked");
    EXPECT_EQ(Profile().ListMewtuneThemeUnlocked(), "0,1");
    // Unlike a skin, a theme is applied as soon as its last ad unlocks it.
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), 1);
    EXPECT_TRUE(Profile().ListViewedCatTheme().empty());
    // The finished progress is dropped, so the count starts from 0 again while the price of two
    // ads remains.
    EXPECT_EQ(Themes->ViewedCountString(1), "0/2");
}

TEST_F(ThemeManagerTest, ViewingAThemeShowsItsResourcesAndChangeThemeOnlySavesTheChoice) {
    SetDefaultThemeSetting(0);
    ASSERT_NO_FATAL_FAILURE(Open(std::nullopt, MT_ThemeData::Parse(THEMES)));
    Themes->ViewTheme(1);
    // ViewTheme has to run first, since no theme is on screen after Open and the id is still -1.
    ASSERT_EQ(Themes->CurrentThemeId(), 1);
    const MT_ThemeAsset& beach = Themes->CurrentAsset();
    EXPECT_EQ(beach.tileSprite, ThemeManager::GetTile("beach"));
    EXPECT_EQ(beach.sortingOrderOffset, -1);
    EXPECT_EQ(MainImage()->GetSprite(), beach.bgSprite);
    ASSERT_NE(Themes->CurrentTakeNote(), nullptr);
    EXPECT_EQ(Themes->CurrentTakeNote()->GetNode()->Parent(), TakeNoteParent);
    EXPECT_EQ(Themes->CurrentTakeNote()->Template(), beach.takeNoteFx);

    // The theme on screen again: nothing is reloaded or remade.
    Engine::ParticleEffect* effect = Themes->CurrentTakeNote();
    Themes->ViewTheme(1);
    EXPECT_EQ(Themes->CurrentTakeNote(), effect);
    EXPECT_EQ(TakeNoteInstances(), 1u);

    Themes->ChangeTheme(1);
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), 1);
    Themes->ViewTheme(0);
    Themes->ChangeTheme(0);
    EXPECT_EQ(Themes->CurrentThemeId(), 0);
    // Gives the removal of the beach effect a frame to take place before the children are counted.
    StepFrames(1);
    // The previous effect instance is gone; one lives under the parent.
    EXPECT_EQ(TakeNoteInstances(), 1u);
    EXPECT_EQ(Themes->CurrentTakeNote()->Template(), ThemeManager::GetTakeNoteFx("kitchen"));
}

TEST_F(ThemeManagerTest, AThemeWithMissingResourcesKeepsThePreviousOnes) {
    SetDefaultThemeSetting(0);
    ASSERT_NO_FATAL_FAILURE(Open(std::nullopt, MT_ThemeData::Parse(THEMES)));
    Themes->ViewTheme(0);
    // Copied by value, so that kitchen's resources can still be compared after theme 2 has been
    // viewed.
    const MT_ThemeAsset kitchen = Themes->CurrentAsset();

    Themes->ViewTheme(2);
    EXPECT_EQ(Themes->CurrentThemeId(), 2);
    const MT_ThemeAsset& shown = Themes->CurrentAsset();
    EXPECT_EQ(shown.bgSprite, kitchen.bgSprite);
    EXPECT_EQ(shown.botOffsetSprite, kitchen.botOffsetSprite);
    EXPECT_EQ(shown.tileSprite, kitchen.tileSprite);
    EXPECT_EQ(shown.tileSpriteDrop, kitchen.tileSpriteDrop);
    EXPECT_EQ(shown.tileSpriteLong, kitchen.tileSpriteLong);
    EXPECT_EQ(shown.tileSpriteLongDrop, kitchen.tileSpriteLongDrop);
    EXPECT_EQ(shown.takeNoteFx, kitchen.takeNoteFx);
    // The offset comes from the catalogue entry and not from the art, so it changes from 1 to 2
    // even though the sprites stay.
    EXPECT_EQ(shown.sortingOrderOffset, 2);
    EXPECT_EQ(MainImage()->GetSprite(), kitchen.bgSprite);
}

TEST_F(ThemeManagerTest, AFirstThemeWithoutResourcesShowsNothingAndRuns) {
    ASSERT_NO_FATAL_FAILURE(Open(std::nullopt, MT_ThemeData::Parse(THEMES)));
    // No theme was shown before, so there are no earlier resources to keep and the sprite stays
    // null.
    Themes->ViewTheme(2);
    EXPECT_FALSE(Themes->CurrentAsset().tileSprite);
    EXPECT_EQ(MainImage()->GetSprite(), nullptr);
    ASSERT_NE(Themes->CurrentTakeNote(), nullptr);
    // An effect instance exists even without a template to copy, so callers can play it without a
    // null check; it has stopped by the time two frames have passed.
    Themes->CurrentTakeNote()->Play();
    StepFrames(2);
    EXPECT_FALSE(Themes->CurrentTakeNote()->IsPlaying());
}

TEST_F(ThemeManagerTest, TheBackgroundSlidesFromItsStartHeightAndBack) {
    ASSERT_NO_FATAL_FAILURE(Open());
    StepFrames(1);
    Engine::Node* background = Root->Find("Background");
    Themes->MoveBGToTarget(2.0f, 0.5f, 0.25f);
    // The wait and the slide together take 0.75 seconds. At 0.2 the background is still waiting,
    // and at 0.2 + 0.6 = 0.8 both are over.
    Game.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(background->LocalPosition().y, BACKGROUND_Y);
    Game.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(background->LocalPosition().y, BACKGROUND_Y + 2.0f);

    // Closing while the slide up is still waiting: the slide back wins.
    Themes->MoveBGToTarget(3.0f, 0.5f, 0.25f);
    Themes->ResetBGPos(0.5f);
    // One second is longer than the 0.75 the slide up needs, so a slide that had not been
    // cancelled would have moved the background by now.
    Game.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(background->LocalPosition().y, BACKGROUND_Y);
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
