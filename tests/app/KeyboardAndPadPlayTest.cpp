#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/LiveRun.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/scenes/SceneID.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

using namespace Quillfen;
using Purrvale::Mewtune::GameController;
using Purrvale::Mewtune::PlayerController;

namespace {

constexpr int GAMEPLAY = static_cast<int>(SceneID::MainGame);
constexpr int RESULT = static_cast<int>(SceneID::GameResult);
constexpr int HOME = static_cast<int>(SceneID::MenuHome);
constexpr const char* HOME_BUTTON = "Canvas/Buttons/BtnHome";

struct Press {
    double T;
    std::string Key;
};

void Launch(CommandLineOptions& o) {
    o.Offline = true;
}

// A player with a keyboard alone: it steers the cat lane by lane with the arrows, and on the
// result screen walks the focus with the arrows to the home button and presses Return. Every key
// it presses is kept with its time, to be played back as a script.
class KeyboardPlayer {
  public:
    explicit KeyboardPlayer(GameHarness& game) : m_game(game) {}

    // One frame: presses what the frame asks for, then steps it.
    void Frame() {
        // A key is down for one frame and up for at least one before the next press, as a
        // controller's button must be to be seen going down again.
        if (!m_resting)
            Decide();
        m_resting = !m_down.empty();
        m_game.StepFrames(1);
        if (!m_down.empty())
            Engine::Input::InjectKeyUp(Engine::Input::KeyFromName(m_down));
        m_down.clear();
    }

    bool WentHome() const { return m_sawResult && Engine::SceneManager::ActiveScene()->BuildIndex() == HOME; }
    const std::vector<Press>& Presses() const { return m_presses; }

  private:
    void Tap(const std::string& key) {
        // Read in the next frame; half a frame early, so the script's step is due in that
        // frame whatever the rounding of the written time.
        m_presses.push_back({Engine::Time::UnscaledTime() + m_game.Dt() / 2, key});
        Engine::Input::InjectKeyDown(Engine::Input::KeyFromName(key));
        m_down = key;
        m_lastPress = Engine::Time::UnscaledTime();
    }

    void Decide() {
        const int scene = Engine::SceneManager::ActiveScene()->BuildIndex();
        if (scene == RESULT) {
            m_sawResult = true;
            OnResult();
            return;
        }
        GameController* run = m_run.Controller();
        if (!run || m_sawResult || !m_down.empty())
            return;
        const Engine::Node* cat = run->Player();
        auto* player = cat ? cat->GetComponent<PlayerController>() : nullptr;
        if (!player)
            return;
        const Engine::Node* food = NextFood(*run);
        const int want = food ? Lane(food->WorldPosition().x) : 1;
        using State = GameController::GameState;
        if (run->CurrentState() == State::Initialize || run->CurrentState() == State::Continue) {
            Tap(want == 0 ? "Left" : "Right");
            return;
        }
        if (run->CurrentState() != State::Playing || !food)
            return;
        const int at = player->KeyTargetLane() >= 0 ? player->KeyTargetLane() : Lane(cat->WorldPosition().x);
        if (want != at)
            Tap(want < at ? "Left" : "Right");
    }

    // Waits for the buttons, shows the ring (Tab), then goes down to the row of buttons at
    // the bottom and left along it to the home button, and presses Return; a little pause
    // between keys, as a person would.
    void OnResult() {
        if (!m_down.empty() || Engine::Time::UnscaledTime() - m_lastPress < 0.25 || m_keys > MAX_RESULT_KEYS)
            return;
        Engine::Node* home = Engine::SceneManager::FindNode(HOME_BUTTON);
        auto* control = home ? home->GetComponent<Engine::Selectable>() : nullptr;
        if (!control || !home->ActiveInHierarchy() || !control->IsInteractable())
            return;
        ++m_keys;
        Engine::Node* focus = Engine::FocusNavigator::Focused();
        if (!Engine::FocusNavigator::RingVisible() || !focus)
            Tap("Tab");
        else if (focus == home)
            Tap("Return");
        else if (Centre(*focus).y < Centre(*home).y - 10)
            Tap("Down");
        else
            Tap("Left");
    }

    static Engine::Vec2 Centre(const Engine::Node& node) {
        const Engine::RectF r = node.GetComponent<Engine::RectTransform>()->ScreenRect();
        return {r.X + r.W / 2, r.Y + r.H / 2};
    }

    static int Lane(float x) {
        int nearest = 0;
        for (int lane = 1; lane < GameController::LANE_COUNT; ++lane)
            if (std::abs(GameController::LaneX(lane) - x) < std::abs(GameController::LaneX(nearest) - x))
                nearest = lane;
        return nearest;
    }

    // The food to be under next: the oldest live tile, or in the coin phase the first coin
    // still above the mouth.
    static const Engine::Node* NextFood(const GameController& run) {
        if (!run.IsCollectingEndgameReward())
            return run.FirstTile();
        for (const Engine::Node* coin : run.Notes()->ListActiveTile())
            if (coin->WorldPosition().y > run.MouthPosY())
                return coin;
        return nullptr;
    }

    GameHarness& m_game;
    LiveRun m_run;
    std::string m_down;
    bool m_resting = false;
    std::vector<Press> m_presses;
    double m_lastPress = -1;
    bool m_sawResult = false;
    static constexpr int MAX_RESULT_KEYS = 80;
    int m_keys = 0;
};

// The script of those presses, each key as itself or as the controller button that does the
// same by default.
std::string Script(const std::vector<Press>& presses, const std::map<std::string, std::string>& asPad) {
    std::string text = "[";
    for (const Press& p : presses) {
        if (text.size() > 1)
            text += ",\n";
        char t[32];
        std::snprintf(t, sizeof t, "%.4f", p.T);
        text += std::string("{\"t\": ") + t;
        text += asPad.empty() ? ", \"key\": \"" + p.Key + "\"}" : ", \"pad\": \"" + asPad.at(p.Key) + "\"}";
    }
    return text + "]";
}

class KeyboardAndPadPlayTest : public ::testing::Test {
  protected:
    // The first launch played by the keyboard player, once for every test here; null (and
    // the test failed) when the player did not get home. Played inside a test, so a failure
    // fails that test rather than skipping the suite.
    static const std::vector<Press>* Recorded() {
        static std::optional<std::vector<Press>> presses;
        static bool tried = false;
        if (std::exchange(tried, true))
            return presses ? &*presses : nullptr;
        GameHarness game({.Seed = 1, .Game = true, .Launch = true, .Options = Launch});
        KeyboardPlayer player(game);
        for (double t = 0; t < 200 && !player.WentHome(); t += game.Dt())
            player.Frame();
        const RunReport r = game.Report();
        std::string scenes;
        for (int sc : r.Scenes)
            scenes += std::to_string(sc) + " ";
        if (!player.WentHome()) {
            ADD_FAILURE() << "the keyboard player did not get home: scenes " << scenes << "ended " << r.Ended
                          << ", misses " << r.Misses << ", presses " << player.Presses().size();
            return nullptr;
        }
        presses = player.Presses();
        return &*presses;
    }

    // The first launch again under the script, stepped until it is home after the result.
    RunReport PlayBack(const std::string& script) {
        const std::filesystem::path file = m_folder.Path() / "script.json";
        std::ofstream(file) << script;
        GameHarness game({.Seed = 1, .Game = true, .Launch = true, .Options = [&](CommandLineOptions& o) {
                              Launch(o);
                              o.Script = file.string();
                          }});
        bool sawResult = false;
        for (double t = 0; t < 200 && !game.App().Stopped(); t += game.Dt()) {
            game.StepFrames(1);
            const int scene = Engine::SceneManager::ActiveScene()->BuildIndex();
            sawResult = sawResult || scene == RESULT;
            if (sawResult && scene == HOME)
                break;
        }
        EXPECT_FALSE(game.App().Stopped()) << game.App().Error();
        // Each scene holds only the sound effects it plays: one asked for in a scene that
        // does not hold it would have played nothing.
        EXPECT_NE(Engine::AudioEngine::Backend(), Engine::AudioBackend::None);
        EXPECT_EQ(Engine::AudioEngine::UnheldEventRequests(), 0u);
        return game.Report();
    }

    TestSupport::TempFolder m_folder;
};

void ExpectWonAndHome(const RunReport& report) {
    EXPECT_EQ(report.SongId, 100001);
    EXPECT_EQ(report.Ended, RunReport::ENDED_WON);
    EXPECT_EQ(report.Stars, 3);
    ASSERT_GE(report.Scenes.size(), 2u);
    // The song, its result, and the home screen after it.
    EXPECT_NE(std::find(report.Scenes.begin(), report.Scenes.end(), GAMEPLAY), report.Scenes.end());
    EXPECT_EQ(report.Scenes.back(), HOME);
    EXPECT_NE(std::find(report.Scenes.begin(), report.Scenes.end(), RESULT), report.Scenes.end());
}

TEST_F(KeyboardAndPadPlayTest, AKeyboardOnlyScriptReachesTheSongWinsItAndGoesHome) {
    const std::vector<Press>* presses = Recorded();
    ASSERT_TRUE(presses);
    ExpectWonAndHome(PlayBack(Script(*presses, {})));
}

TEST_F(KeyboardAndPadPlayTest, AControllerOnlyScriptReachesTheSongWinsItAndGoesHome) {
    const std::vector<Press>* presses = Recorded();
    ASSERT_TRUE(presses);
    const std::map<std::string, std::string> pad = {{"Left", "DPadLeft"},
                                                    {"Right", "DPadRight"},
                                                    {"Down", "DPadDown"},
                                                    {"Tab", "RightShoulder"},
                                                    {"Return", "A"}};
    ExpectWonAndHome(PlayBack(Script(*presses, pad)));
}

} // namespace
