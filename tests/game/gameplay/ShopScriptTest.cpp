#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/CatSkinController.h"
#include "tests/support/GameHarness.h"

namespace Quillfen {
namespace {

using Purrvale::ProfileManager;

// A returning player with 500 coins, three keys and every skin but the bow cat: the kept script
// opens the shop, pages on and buys the bow cat, previews the locked forest theme and declines
// it when the shop offers it on leaving, starts the song and lets the first tile fall (a run without score
// ends at once), opens the three chests on the result screen (no skin left to give), goes home and plays
// again. The next run's cat wears the bought skin.
TEST(ShopScriptTest, ABoughtSkinIsWornNextRunAndADeclinedThemeIsNot) {
    constexpr int BOW_CAT = 4;
    constexpr int FOREST = 2;
    constexpr int KITCHEN = 5;
    const std::filesystem::path script =
        std::filesystem::path(PURRVALE_TEST_DATA_DIR) / "scripts" / "shop_buy_then_play.json";
    GameHarness game({.Seed = 1,
                      .Game = true,
                      .Options =
                          [&](CommandLineOptions& o) {
                              o.Offline = true;
                              o.Song = 100001;
                              o.Script = script.string();
                              o.Seconds = 35;
                          },
                      .Boot =
                          [](Application&, std::string&) {
                              Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
                              prefs.SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
                              prefs.SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
                              prefs.SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
                              ProfileManager* profile = ProfileManager::Instance();
                              profile->CurrencyCoinEarn(500, "test");
                              profile->SetListMewtuneSkinUnlocked("0,1,2,3,5,6,7");
                              profile->SetMT_KeyCollected(3);
                              return true;
                          }});
    // What the shop left, read when the result screen comes, before the chests (which may
    // give themes) are opened.
    int themeAtResult = -1;
    std::string themesOwnedAtResult;
    bool previewed = false;
    bool offered = false;
    while (!game.App().Stopped()) {
        game.StepFrames(1);
        if (Engine::Node* cosmetics = Engine::SceneManager::FindNode("Cosmetics"))
            previewed =
                previewed ||
                cosmetics->GetComponent<Purrvale::Mewtune::ThemeManager>()->CurrentThemeId() == FOREST;
        Engine::Node* offer = Engine::SceneManager::FindNode("PopupLayer/Popups/MT_UI_PopUp_TakeThemeNSkin");
        offered = offered || (offer && offer->ActiveInHierarchy() && themeAtResult < 0);
        if (themeAtResult < 0 && Engine::SceneManager::ActiveScene()->BuildIndex() == 4) {
            themeAtResult = ProfileManager::Instance()->CurrentMewtuneTheme();
            themesOwnedAtResult = ProfileManager::Instance()->UserData().ListMewtuneThemeUnlocked;
        }
    }
    EXPECT_EQ(game.App().Finish(), 0) << "a script step failed: " << game.App().Error();
    const RunReport report = game.Report();
    ASSERT_GE(report.Scenes.size(), 7u);
    EXPECT_EQ(std::vector<int>(report.Scenes.end() - 7, report.Scenes.end()),
              (std::vector<int>{3, 1, 4, 1, 2, 1, 3}));

    ProfileManager* profile = ProfileManager::Instance();
    EXPECT_EQ(profile->CurrentMewtuneSkin(), BOW_CAT);
    EXPECT_EQ(Purrvale::Mewtune::CatSkinController::CurrentSkin, "whitebow");
    EXPECT_TRUE(previewed) << "the forest theme was shown behind the shop";
    EXPECT_TRUE(offered) << "leaving the shop offered it once more";
    EXPECT_EQ(themeAtResult, KITCHEN);
    EXPECT_EQ(themesOwnedAtResult.find(std::to_string(FOREST)), std::string::npos);
    EXPECT_EQ(profile->MT_RewardTimes(), 1);
    EXPECT_EQ(profile->MT_KeyCollected(), 0);
    EXPECT_GT(report.Coins, 0) << "the chest paid in coins";
}

} // namespace
} // namespace Quillfen
