/*
 * Tests the choice of a practice section on two levels: the picker object by itself, through
 * direct calls, and the popup that holds it, through taps, drags and keys in a running game. The
 * direct tests need no game and compare ranges, speeds, densities and labels with worked values.
 * The popup tests share a fixture that starts a content host, boots the game against its address
 * and opens the song list. From there the chosen section travels from the popup into GameManager's
 * Practice, which the main game scene shows, and it is remembered by song ID after the practice
 * ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/scenes/SceneID.h"
#include "game/ui/PracticeSectionPicker.h"
#include "game/ui/UIPopUpPracticeSection.h"
#include "tests/support/ContentHost.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::UI {
namespace {

using namespace std::chrono_literals;
using Handle = PracticeSectionPicker::Handle;

// From, To and Length are in seconds. Speed is a whole percentage here, while PracticeSection
// holds it as a fraction, so 75 matches 0.75f.
TEST(PracticeSectionPicker, HandlesKeepAtLeastTheShortestSectionInsideTheSongAndTheSpeedInItsSteps) {
    const struct {
        const char* Name;
        float Length;
        std::optional<PracticeSection> Last;
        std::function<void(PracticeSectionPicker&)> Do;
        float From, To;
        int Speed;
    } cases[] = {
        {"a new song is practised whole at full speed", 120, {}, [](auto&) {}, 0, 120, 100},
        {"the start stops short of the end",
         120,
         {},
         [](auto& p) { p.MoveHandle(Handle::Start, 119.5f); },
         118,
         120,
         100},
        {"the end stops short of the start",
         120,
         {},
         [](auto& p) {
             // The start goes to 30 first. The end is then asked for 10 but is held at 30 + 2 =
             // 32: the handle being moved gives way, not the one at rest.
             p.MoveHandle(Handle::Start, 30);
             p.MoveHandle(Handle::End, 10);
         },
         30,
         32,
         100},
        {"a drag lands on a tenth and stays on the strip",
         120,
         {},
         [](auto& p) {
             // A share is a fraction of the song's length: 0.25123 × 120 = 30.1476 seconds, which
             // rounds to 30.1. A share of 1.7 would be 204 seconds, so the end is held at 120.
             p.MoveHandleToShare(Handle::Start, 0.25123f);
             p.MoveHandleToShare(Handle::End, 1.7f);
         },
         30.1f,
         120,
         100},
        {"keys step a second and stop at the song's ends",
         120,
         {},
         [](auto& p) {
             // The start is already at 0, so this step is lost rather than owed, and the later
             // step forward lands on 1. Three steps back take the end from 120 to 117.
             p.NudgeHandle(Handle::Start, -1);
             for (int i = 0; i < 3; ++i)
                 p.NudgeHandle(Handle::End, -1);
             p.NudgeHandle(Handle::Start, 1);
         },
         1,
         117,
         100},
        {"nothing moves on a handle given no number",
         120,
         {},
         [](auto& p) {
             // NaN is neither below nor above a limit, so a plain clamp can let it through. Both
             // ways of moving a handle have to leave it where it was.
             p.MoveHandle(Handle::Start, NAN);
             p.MoveHandleToShare(Handle::End, NAN);
         },
         0,
         120,
         100},
        {"a song shorter than the shortest section is practised whole",
         1.5f,
         {},
         [](auto& p) { p.MoveHandle(Handle::Start, 1); },
         0,
         1.5f,
         100},
        {"the last section comes back inside the song", 60,
         PracticeSection{.FromSeconds = 50, .ToSeconds = 90, .Speed = 0.75f}, [](auto&) {}, 50, 60, 75},
        {"a last section too short is widened", 60,
         PracticeSection{.FromSeconds = 20, .ToSeconds = 20.5f, .Speed = 0.6f}, [](auto&) {}, 20, 22, 60},
        {"a last speed between steps takes the nearest", 60,
         PracticeSection{.FromSeconds = 0, .ToSeconds = 60, .Speed = 0.8f}, [](auto&) {}, 0, 60, 75},
        {"the speed stops at its slowest",
         60,
         {},
         [](auto& p) {
             // Nine steps are more than enough to get from full speed to the slowest; the surplus
             // ones must leave it at 50.
             for (int i = 0; i < 9; ++i)
                 p.StepSpeed(-1);
         },
         0,
         60,
         50},
        {"and at its fastest",
         60,
         {},
         [](auto& p) {
             // One step down and one up come back to 100. The second step up must neither pass 100
             // nor wrap round to the slowest speed.
             p.StepSpeed(-1);
             p.StepSpeed(1);
             p.StepSpeed(1);
         },
         0,
         60,
         100},
    };
    // Each case gets a picker of its own, so no handle position or speed carries over to the next.
    for (const auto& c : cases) {
        PracticeSectionPicker picker;
        // The length has to be known before a handle moves, since the limits depend on it. An
        // earlier section is fitted to the song here too: 50 to 90 in a 60-second song becomes 50
        // to 60, 20 to 20.5 grows to 20 to 22, and a speed of 0.8 becomes 75 per cent.
        picker.SetSong(c.Length, c.Last);
        c.Do(picker);
        EXPECT_NEAR(picker.From(), c.From, 1e-4) << c.Name;
        EXPECT_NEAR(picker.To(), c.To, 1e-4) << c.Name;
        EXPECT_EQ(picker.SpeedPercent(), c.Speed) << c.Name;
        const PracticeSection section = picker.Section();
        // A section is active even when no handle was touched, because practising the whole song
        // is a valid choice.
        EXPECT_TRUE(section.Active);
        EXPECT_FLOAT_EQ(section.Speed, c.Speed / 100.0f) << c.Name;
    }
}

TEST(PracticeSectionPicker, DensityCountsEventsPerSliceOfTheSongAgainstTheBusiest) {
    const std::vector<EventNoteData> events = {
        {.StartTime = 0.5f},  {.StartTime = 0.6f},  {.StartTime = 1.2f},
        {.StartTime = 9.9f},  {.StartTime = 14.0f}, // past the length: in the last slice
        {.StartTime = -1.0f},                       // before the song: not counted
    };
    // Ten seconds in five slices makes each two seconds wide. The first holds 0.5, 0.6 and 1.2, so
    // its three events are the busiest count and give 1. The last holds 9.9 and the late 14.0,
    // which gives 2 / 3.
    EXPECT_EQ(PracticeSectionPicker::Density(events, 10, 5), (std::vector<float>{1, 0, 0, 0, 2.0f / 3}));
    // With no events the busiest count is 0, and with no length a slice has no width. Neither may
    // lead to a division by zero: the result is still one zero for each slice asked for.
    EXPECT_EQ(PracticeSectionPicker::Density({}, 10, 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(PracticeSectionPicker::Density(events, 0, 3), (std::vector<float>{0, 0, 0}));
    // Seconds are padded to two digits and minutes are not, the fraction is not shown, and a
    // negative time reads as zero.
    EXPECT_EQ(PracticeSectionPicker::TimeLabel(65.4f), "1:05");
    EXPECT_EQ(PracticeSectionPicker::TimeLabel(600), "10:00");
    EXPECT_EQ(PracticeSectionPicker::TimeLabel(-3), "0:00");
}

// A row number is appended to this path, so row 1 ends in "Song1".
constexpr const char* LIST_ROWS = "PopupLayer/Popups/MT_UI_PopUp_ListSong/Frame/List/Content/Song";
constexpr const char* PICKER = "PopupLayer/Popups/UI_PopUp_Practice";
// The ID of the song that row 1 opens.
constexpr int ODE = 100002;
constexpr const char* HOSTED_AUDIO = "MewtuneMusic/au_clair_de_la_lune.ogg";

Engine::Node* Find(const std::string& path) {
    return Engine::SceneManager::FindNode(path);
}

std::string Text(const std::string& path) {
    Engine::Node* node = Find(path);
    auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    return text ? std::string(text->GetText()) : "<none>";
}

// The path must name a node with a RectTransform, since both pointers are used directly.
Engine::Vec2 ScreenCentre(const std::string& path) {
    const Engine::RectF rect = Find(path)->GetComponent<Engine::RectTransform>()->ScreenRect();
    return {rect.X + rect.W / 2, rect.Y + rect.H / 2};
}

// The menu on a content host that has every song, its song list open.
class PracticePickerFlow : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so no test goes on without the
    // song list.
    void SetUp() override {
        Game.StepFrames(1);
        ASSERT_TRUE(Game.TapNode("Canvas/BtnSongList"));
        Game.StepFrames(2);
    }
    // Returns null when the popup is absent or inactive, so callers assert on the result first.
    // The tap is checked with EXPECT because ASSERT works only in functions that return void.
    UIPopUpPracticeSection* OpenFromRow(int row) {
        EXPECT_TRUE(Game.TapNode(std::string(LIST_ROWS) + std::to_string(row) + "/BtnPractice"));
        Game.StepFrames(30);
        Engine::Node* node = Find(PICKER);
        return node && node->ActiveInHierarchy() ? node->GetComponent<UIPopUpPracticeSection>() : nullptr;
    }
    bool StepUntil(const std::function<bool()>& done) { return Game.StepUntil(done); }

    // Host has to stay above Game. Members are built in the order of their declaration, and the
    // game's options read the host's address; they are destroyed in reverse, so the game goes
    // before the host it downloads from.
    ContentHost Host{ContentHost::PUBLISHED_FOLDER};
    GameHarness Game{
        {.Game = true, .Options = [this](CommandLineOptions& o) { o.ContentUrls = {Host.BaseUrl()}; }}};
};

TEST_F(PracticePickerFlow, ARowOpensItsSongsStripTheHandlesAndSpeedChooseAndStartPractisesThat) {
    UIPopUpPracticeSection* picker = OpenFromRow(1);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->IsReady());
    EXPECT_EQ(Text(std::string(PICKER) + "/Board/SongName"), "Ode to Joy");
    const float length = picker->Picker().Length();
    // With more than 30 seconds, a start at a quarter and an end two seconds early still leave
    // about 20 seconds between the handles, so the shortest-section limit cannot affect the steps
    // below.
    ASSERT_GT(length, 30.0f);
    EXPECT_EQ(Text(std::string(PICKER) + "/Board/Section"),
              "0:00 \u2013 " + PracticeSectionPicker::TimeLabel(length));
    // The strip shows the chart: some bars stand taller than an empty slice's.
    Engine::Node* bars = Find(std::string(PICKER) + "/Board/Strip/Track/Bars");
    int tall = 0;
    // A bar's height is its upper anchor as a share of the track; each comparison adds 1 for a bar
    // taller than half.
    for (std::size_t i = 0; i < bars->ChildCount(); ++i)
        tall += bars->Child(i)->GetComponent<Engine::RectTransform>()->AnchorMax().y > 0.5f;
    EXPECT_GT(tall, 5);

    // A finger drags the start handle to a quarter of the strip.
    const std::string track = std::string(PICKER) + "/Board/Strip/Track";
    const Engine::RectF strip = Find(track)->GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Vec2 grip = ScreenCentre(track + "/HandleStart/Grip");
    // Keeping the grip's own y makes the drag purely sideways.
    Game.Drag(grip, {strip.X + strip.W / 4, grip.y}, 0.3);
    Game.StepFrames(2);
    // The time comes from a position in pixels and is rounded to a tenth, so one per cent of the
    // song is allowed either way.
    EXPECT_NEAR(picker->Picker().From(), length / 4, length / 100);
    const auto* startRect = Find(track + "/HandleStart")->GetComponent<Engine::RectTransform>();
    EXPECT_NEAR(startRect->AnchorMin().x, picker->Picker().From() / length, 1e-4) << "the handle follows";

    // A keyboard player focuses the end handle; left moves it and keeps the focus on it.
    Engine::Node* end = Find(track + "/HandleEnd");
    ASSERT_TRUE(Engine::FocusNavigator::Focus(end));
    // Each press takes one second off the end. If the focus moved away, the second press would act
    // on another control.
    Game.Key("Left");
    Game.Key("Left");
    EXPECT_NEAR(picker->Picker().To(), length - 2, 1e-3);
    EXPECT_EQ(Engine::FocusNavigator::Focused(), end);

    ASSERT_TRUE(Game.TapNode(std::string(PICKER) + "/Board/BtnSlower"));
    ASSERT_TRUE(Game.TapNode(std::string(PICKER) + "/Board/BtnSlower"));
    EXPECT_EQ(Text(std::string(PICKER) + "/Board/Speed"), "75 %");
    // Copied now, so that the checks after the change of scene do not have to read the popup
    // again.
    const float from = picker->Picker().From();

    ASSERT_TRUE(Game.TapNode(std::string(PICKER) + "/Board/BtnStart"));
    const PracticeSection& practice = GameManager::Instance()->Practice;
    EXPECT_TRUE(practice.Active);
    EXPECT_FLOAT_EQ(practice.FromSeconds, from);
    EXPECT_NEAR(practice.ToSeconds, length - 2, 1e-3);
    EXPECT_FLOAT_EQ(practice.Speed, 0.75f);
    // The order of the conditions matters: the label's parent is looked up only in the main game
    // scene and is used only once it has been found.
    ASSERT_TRUE(StepUntil([] {
        return Engine::SceneManager::ActiveScene()->BuildIndex() == static_cast<int>(SceneID::MainGame) &&
               Find("Canvas/MainGameUI/Practice") && Find("Canvas/MainGameUI/Practice")->ActiveInHierarchy();
    }));
    EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, ODE);
    EXPECT_EQ(Text("Canvas/MainGameUI/Practice/Label"), "Practice \u00b7 75%");

    // The back key leaves the practice for the menu; the picker offers the same again.
    Game.StepSeconds(1);
    Game.Key("Escape");
    ASSERT_TRUE(StepUntil([] {
        return Engine::SceneManager::ActiveScene()->BuildIndex() == static_cast<int>(SceneID::MenuHome);
    }));
    EXPECT_FALSE(GameManager::Instance()->Practice.Active);
    const std::optional<PracticeSection> last = UIPopUpPracticeSection::LastSection(ODE);
    ASSERT_TRUE(last);
    EXPECT_FLOAT_EQ(last->FromSeconds, from);
    EXPECT_FLOAT_EQ(last->Speed, 0.75f);
    // The sections are kept outside any single popup, so a later test in the same process could
    // otherwise be offered this one.
    UIPopUpPracticeSection::ForgetLastSections();
}

TEST_F(PracticePickerFlow, ASongNotYetDownloadedLoadsWithItsProgressAndOneThatCannotSaysSo) {
    // Two songs only the host has: one comes slowly, the other's host fails.
    const struct {
        const char* File;
        bool Reachable;
    } cases[] = {{"au_clair_de_la_lune", true}, {"frere_jacques", false}};
    // The replies are set before a popup asks for the files. The slow one keeps the first song
    // unready long enough for the loading checks that follow Open.
    Host.Serve(HOSTED_AUDIO, ContentHost::File::Slow(ContentHost::Published(HOSTED_AUDIO), 16 * 1024, 10ms));
    for (const char* file : {"MewtuneMusic/frere_jacques.ogg", "MewtuneMusic/frere_jacques.json"})
        Host.Serve(file, ContentHost::File::Error(503));
    const std::string status = std::string(PICKER) + "/Board/Strip/Status";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reachable ? "the host has it" : "the host fails");
        const auto list = GameManager::Instance()->GetListSongByGame(MusicGameID::Mewtune);
        // The last argument is a projection: each song's SongNameDownload is compared with the
        // file name, not the song as a whole.
        const auto song = std::ranges::find(*list, std::string(c.File), &SongDataModel::SongNameDownload);
        ASSERT_NE(song, list->end());
        UIPopUpPracticeSection* picker = UIPopUpPracticeSection::Open(*song);
        ASSERT_NE(picker, nullptr);
        if (c.Reachable) {
            // No frame has been stepped since Open, so this is the state that Open itself leaves
            // behind.
            EXPECT_FALSE(picker->IsReady());
            EXPECT_TRUE(Find(std::string(PICKER) + "/Board/Strip/Loading")->ActiveInHierarchy())
                << "progress shows while it downloads";
            // "Loading the song" is 16 characters long; what follows it is left out because it can
            // change with the progress.
            EXPECT_EQ(Text(status).substr(0, 16), "Loading the song");
            ASSERT_TRUE(StepUntil([&] { return picker->IsReady(); }));
            EXPECT_FALSE(Find(status)->ActiveInHierarchy());
            EXPECT_GT(picker->Picker().Length(), 10.0f);
        } else {
            // The wait is for the message, because IsReady() is false both during loading and
            // after a failure and cannot tell the two apart.
            ASSERT_TRUE(
                StepUntil([&] { return Text(status) == ScriptLocalization::PRACTICE_CANNOT_LOAD(); }));
            EXPECT_FALSE(picker->IsReady());
            EXPECT_FALSE(Find(std::string(PICKER) + "/Board/Strip/Loading")->ActiveInHierarchy());
            EXPECT_FALSE(Find(std::string(PICKER) + "/Board/BtnStart")
                             ->GetComponent<Engine::Button>()
                             ->Interactable());
            // Called directly, since the button is disabled: the handler itself must also refuse
            // to start without a loaded song.
            picker->OnButtonStart();
            EXPECT_FALSE(GameManager::Instance()->Practice.Active) << "nothing to start";
        }
        // The next case opens its popup at the same path, so this one is closed and given time to
        // go first.
        ASSERT_TRUE(Game.TapNode(std::string(PICKER) + "/Board/BtnClose"));
        Game.StepFrames(30);
    }
}

} // namespace
} // namespace Quillfen::Purrvale::UI
