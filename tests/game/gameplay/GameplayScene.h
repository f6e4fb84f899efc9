#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "game/gameplay/GameController.h"
#include "game/records/EventNoteData.h"
#include "game/records/PracticeSection.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {

class NoteManager;
class TileGroup;

// The gameplay scene opened straight on a chart of the test's own, with the shipped first
// song's audio in the song player, as the loading scene leaves them; the run waits for its
// first touch.
class GameplayScene {
  public:
    struct Settings {
        std::uint64_t Seed = 1;
        // The player has not yet finished a run with a star.
        bool FirstJoin = false;
        // Scene values of the run controller to override ("m_tileLongRate": 1).
        Engine::Json Fields = Engine::Json::object();
        // The --autoplay bot plays the run.
        bool Autoplay = false;
        // The first-run skin hint of the start view is done; left as the profile has it
        // when false (a new profile has not, and once a first song has been finished the
        // hint waits on the shop toggle, holding the first touch).
        bool ChangedSkin = true;
        // Groups already counted towards the next key in earlier runs.
        int KeyProgress = 0;
        // The simulated audio device's clock skew and callback jitter (--audio-sim).
        double AudioSimPpm = 0;
        double AudioSimJitterMs = 0;
        // The fixed frame step.
        double Dt = CommandLineOptions::DEFAULT_DT;
        // A practice run of this section when active.
        PracticeSection Practice{};
        // Runs right before the scene opens, with the game booted and the song loaded.
        std::function<void(GameHarness&)> BeforeOpen = nullptr;
        // The screen's size in pixels (--screen); the default screen when 0.
        int ScreenWidth = 0;
        int ScreenHeight = 0;
        // An unsafe band of this many pixels at the top (--safe-area-top); none when 0.
        int SafeAreaTop = 0;
    };

    // A chart file's text.
    static std::string Chart(const std::vector<EventNoteData>& events, float durationNote = 0.5f);
    // `count` short events, `spacing` seconds apart from `first`.
    static std::string EvenChart(int count, float spacing = 0.5f, float first = 1.0f);
    // The chart the first song ships with.
    static std::string FirstSongChart();

    explicit GameplayScene(const std::string& chart, Settings settings);
    explicit GameplayScene(const std::string& chart) : GameplayScene(chart, Settings{}) {}

    // The oldest live group, or null.
    TileGroup* FirstGroup() const;
    // The groups under the container, oldest first.
    std::vector<TileGroup*> Groups() const;
    // The oldest live group leaves play, as when the cat has eaten it.
    void EatFirstGroup();
    // The lane (0 left, 1, 2 right) a group was laid in.
    static int LaneOf(const TileGroup& group);
    // Steps until the run is in `state`; false after `seconds` of game clock or once the
    // scene is gone.
    bool StepUntil(GameController::GameState state, double seconds = 10);
    // The gameplay scene is still the active one (Run and Notes may be used).
    bool IsLive() const { return static_cast<bool>(m_runNode); }
    // Where the run asked to go when it ended: the scene the loading scene loads next.
    static int NextScene();

    GameHarness Game;
    GameController* Run = nullptr;
    NoteManager* Notes = nullptr;

  private:
    void Open(const std::string& chart, const Settings& settings);

    Engine::NodeRef m_runNode;
};

} // namespace Quillfen::Purrvale::Mewtune
