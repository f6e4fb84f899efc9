#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerController.h"
#include "tests/game/gameplay/CatScene.h"

namespace Quillfen::Purrvale::Mewtune {

// One chart event: when it starts, in song seconds, and how long it lasts: under a third of
// a second is one tile, 1.32 s a stack of three.
struct ChartEvent {
    float StartTime;
    float Length = 0.1f;
};

// A song run in the gameplay scene on a chart of the test's making. The cat's sounds and
// vibrations are recorded instead of played.
class CatPlayField : public CatScene {
  protected:
    // One tile unit is half a second, so tiles fall 4 world units a second.
    static constexpr float DURATION_NOTE = 0.5f;
    static constexpr float FALL_SPEED = GameController::TILE_UNIT / DURATION_NOTE;
    // The first group always lands in the left lane.
    static constexpr float FIRST_LANE_X = -2.2f;

    // Opens the gameplay scene on the chart with `coins` end-game coins; the run waits for
    // the first touch.
    void Open(const std::vector<ChartEvent>& chart, int coins = 8);
    // Touches the middle of the screen: play starts.
    void StartPlay();
    void PutCatAt(float x);
    // Steps frames until `done` holds, running `eachFrame` before each; false after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600,
                   const std::function<void()>& eachFrame = nullptr);

    Engine::Node* Cat() const { return Find("MainGame/Cat/Player"); }
    Engine::Vec3 Mouth() const { return Find("MainGame/Cat/Player/Mouth")->WorldPosition(); }
    Engine::Node* FirstTile() const { return Controller->FirstTile(); }
    int Score() const { return Controller->CurrentScore(); }

    GameController* Controller = nullptr;
    PlayerController* Player = nullptr;
    // Every path the cat plays is a constant, so the views stay valid.
    std::vector<std::string_view> Sounds;
    std::vector<double> Vibrations;
};

} // namespace Quillfen::Purrvale::Mewtune
