/*
 * Checks when the player is asked for a rating or an update and what each answer leads to. The
 * rating fixture puts recorders in place of the link opener and the game's event log, so pages and
 * events end up in Opened and Logged, where a test can compare them in order. Result() imitates a
 * finished run to drive the prompt that counts good results. The update test has its own fixture,
 * whose game is fed by a local content host announcing a newer version.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/services/review/LinkOpener.h"
#include "game/ui/RateUsPrompt.h"
#include "game/ui/UIPopUpRateUs.h"
#include "game/ui/UIPopUpUpdateGame.h"
#include "game/ui/UpdateGamePrompt.h"
#include "tests/game/ui/PopupFixture.h"
#include "tests/support/ContentHost.h"
#include "tests/support/FramePump.h"

namespace Quillfen::Purrvale::UI {
namespace {

constexpr const char* RATE = "PopupLayer/Popups/UI_PopUp_RateUs";
constexpr const char* UPDATE = "PopupLayer/Popups/UI_PopUp_UpdateGame";

// False both for a popup that was never created and for one that is hidden.
bool Showing(const char* popUp) {
    Engine::Node* node = Engine::SceneManager::FindNode(popUp);
    return node && node->ActiveInHierarchy();
}

class UIPopUpRateUsTest : public PopupFixture {
  protected:
    // The recorders go in after the base set-up, so events logged during that are not in Logged.
    void SetUp() override {
        PopupFixture::SetUp();
        LinkOpener::SetOpener([this](std::string_view url) {
            // Answering true tells the caller that the page opened, which is where the "success"
            // in the expected log comes from.
            Opened.emplace_back(url);
            return true;
        });
        GameManager::Instance()->LogEvent = [this](std::string_view name, std::string_view,
                                                   std::string_view value) {
            // The middle argument is dropped. A rating of 4 is kept as "popup_rate_rating=4", and
            // an event without a value as its bare name.
            Logged.push_back(std::string(name) + (value.empty() ? "" : "=" + std::string(value)));
        };
    }
    // The opener is static and its lambda holds this fixture, so it must be gone before the
    // fixture is.
    void TearDown() override { LinkOpener::SetOpener(nullptr); }

    // A result screen's prompt after a run of `stars`.
    void Result(int stars) {
        // The stars are set before the prompt is added, since the prompt judges the run from
        // GameManager. Each call adds a new prompt on a new node, and the 1.5 seconds give it time
        // to count the result and open the popup.
        GameManager* game = GameManager::Instance();
        game->CurrentSong = *game->GetPlayableSongData(0);
        game->Song_CurrentStar = stars;
        Engine::Node::Create("Result")->AddComponent<RateUsPrompt>();
        Game.StepSeconds(1.5);
    }

    std::vector<std::string> Opened;
    std::vector<std::string> Logged;
};

TEST_F(UIPopUpRateUsTest, FourStarsMarkTheProfileRatedAndOpenTheStorePageThreeOnlyClose) {
    struct Case {
        int Stars;
        bool Review;
    };
    // Both cases run in one game, so the records and the rated flag are reset at the start of each
    // round.
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.Stars);
        Opened.clear();
        Logged.clear();
        ProfileManager::Instance()->SetIsRated(false);
        ASSERT_NE(UIPopUpRateUs::Open(), nullptr);
        Game.StepSeconds(0.5);
        ASSERT_TRUE(Game.TapNode(std::string(RATE) + "/Board/Stars/Star" + std::to_string(c.Stars)));
        // A few frames let the popup close and the review report its end before anything is
        // checked.
        Game.StepFrames(3);
        EXPECT_FALSE(Showing(RATE));
        EXPECT_EQ(ProfileManager::Instance()->UserData().IsRated, c.Review);
        EXPECT_EQ(Opened, c.Review
                              ? std::vector<std::string>{GameManager::Instance()->RemoteConfigData().URLGame}
                              : std::vector<std::string>{});
        const std::string rating = "popup_rate_rating=" + std::to_string(c.Stars);
        // Compared as a whole, so the order counts: the review starts before the popup closes and
        // finishes after it. Three stars leave out both review events.
        const std::vector<std::string> expected =
            c.Review ? std::vector<std::string>{"popup_rate_show", rating, "app_review_start",
                                                "popup_rate_close", "app_review_finish=success"}
                     : std::vector<std::string>{"popup_rate_show", rating, "popup_rate_close"};
        EXPECT_EQ(Logged, expected);
    }
}

TEST_F(UIPopUpRateUsTest, NeverMarksTheProfileRatedWithoutAReview) {
    UIPopUpRateUs::Open();
    ASSERT_TRUE(Game.TapNode(std::string(RATE) + "/Board/BtnNever"));
    // Refusing for good uses the same flag as a real review, and a rated profile is not asked
    // again.
    EXPECT_TRUE(ProfileManager::Instance()->UserData().IsRated);
    EXPECT_TRUE(Opened.empty());
}

TEST_F(UIPopUpRateUsTest, AnEmptyWrittenReviewIsRefusedWithAMessage) {
    UIPopUpRateUs* rate = UIPopUpRateUs::Open();
    rate->OnButtonSubmit();
    // The refusal leaves the rating popup open with the message over it, so the player can go on
    // writing.
    EXPECT_TRUE(Showing(RATE));
    EXPECT_TRUE(Showing("PopupLayer/Popups/UI_PopUp_Notification"));
    // The message is the newest popup, so this closes it and leaves the rating popup up.
    Manager()->CloseNewestPopUp();
    rate->OnReviewChanged("Lovely cats");
    rate->OnButtonSubmit();
    EXPECT_FALSE(Showing(RATE));
    // The same board also answers an accepted review, so it is the rating popup's state that tells
    // the two outcomes apart.
    EXPECT_TRUE(Showing("PopupLayer/Popups/UI_PopUp_Notification"));
}

// The counter goes 1, 1, 2 over the first three results, as two stars add nothing, and the fourth
// result brings it to 3 and opens the popup.
TEST_F(UIPopUpRateUsTest, TheRatingIsAskedOnceAfterTheThirdThreeStarResultWhileNotRated) {
    Result(3);
    Result(2);
    Result(3);
    EXPECT_FALSE(Showing(RATE));
    Result(3);
    EXPECT_TRUE(Showing(RATE));
    Manager()->CloseNewestPopUp();
    Result(3);
    EXPECT_FALSE(Showing(RATE)) << "asked once per install";
    // The last result was still counted, so the popup stayed away because of the ask-once rule and
    // not because counting had stopped.
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::THREE_STAR_RESULTS, 0), 4);
}

TEST_F(UIPopUpRateUsTest, ARatedProfileIsNeverAsked) {
    ProfileManager::Instance()->SetIsRated(true);
    // Four results go one past the three that would bring up the prompt on an unrated profile.
    for (int i = 0; i < 4; ++i)
        Result(3);
    EXPECT_FALSE(Showing(RATE));
}

// The published content, with a newer catalogue that needs a newer game.
struct NewerGameHost : ContentHost {
    NewerGameHost() : ContentHost(ContentHost::PUBLISHED_FOLDER) {
        // Replaces the version file and the catalogues on top of the published folder, with a
        // number high enough that the running game counts as too old.
        Serve("GameConfigVersion.json", R"({"Version": 100000, "VersionSongServes": 100000})");
        const std::string catalogue = R"({"Version": 100000, "MinVersionSupport": 100000,
            "ListSong": [{"ID": 1, "Name": "New", "SongNameDownload": "song_1"}]})";
        // The same catalogue goes under each regional name, so the outcome does not depend on
        // which region the game asks for.
        for (const char* name :
             {"ListSongServers.json", "ListSongServers_US.json", "ListSongServers_EU.json"})
            Serve(name, catalogue);
    }
};

// The menu, online, with that host.
class UpdateGamePromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LinkOpener::SetOpener([this](std::string_view url) {
            Opened.emplace_back(url);
            return true;
        });
    }
    void TearDown() override { LinkOpener::SetOpener(nullptr); }

    // Declared before Game on purpose: the game's options read the host's address, and members are
    // destroyed in reverse, so the host outlives the game that talks to it.
    NewerGameHost Host;
    GameHarness Game{
        {.Game = true, .Options = [this](CommandLineOptions& o) { o.ContentUrls = {Host.BaseUrl()}; }}};
    std::vector<std::string> Opened;
};

TEST_F(UpdateGamePromptTest, AskedOncePerLaunchAndItsButtonOpensTheNewVersionsPage) {
    // The catalogue arrives from the host after some unknown number of frames, so the test pumps
    // frames until the game has seen it instead of stepping a fixed time.
    const bool required = FramePump::Until([] { return GameManager::Instance()->IsNewerGameRequired(); });
    ASSERT_TRUE(required);
    Game.StepSeconds(0.5);
    ASSERT_TRUE(Showing(UPDATE));
    ASSERT_TRUE(Game.TapNode(std::string(UPDATE) + "/Board/BtnUpdate"));
    EXPECT_FALSE(Showing(UPDATE));
    // The update leads to URLNewGame, a different setting from the URLGame that a rating opens.
    EXPECT_EQ(Opened, (std::vector<std::string>{GameManager::Instance()->RemoteConfigData().URLNewGame}));

    // The menu opened again in the same launch does not ask again.
    Engine::Node::Create("Again")->AddComponent<UpdateGamePrompt>();
    Game.StepFrames(3);
    EXPECT_FALSE(Showing(UPDATE));
}

} // namespace
} // namespace Quillfen::Purrvale::UI
