/*
 * Drives the full gameplay scene for tests that need a real run on a chart of their choosing. Open
 * stores the preferences and the chart, loads the scene, then looks up the components and hooks
 * their feedback. StartPlay then begins the run, and PutCatAt and StepUntil steer it frame by
 * frame. A failed ASSERT returns only from the helper it stands in, so a test calling one goes on
 * unless it checks for the failure.
 */
#include "tests/game/gameplay/CatPlayField.h"

#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/Screen.h"
#include "game/audio/SoundManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/MT_EndgameReward.h"
#include "game/scenes/SceneID.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

// Events come as a start and a length, the model wants a start and an end: a start of 2 with
// length 0.5 ends at 2.5.
SongMusicDataModel ChartOf(const std::vector<ChartEvent>& events, float durationNote) {
    SongMusicDataModel chart;
    chart.DurationNote = durationNote;
    for (const ChartEvent& event : events)
        chart.eventList.push_back({.StartTime = event.StartTime, .EndTime = event.StartTime + event.Length});
    return chart;
}

} // namespace

void CatPlayField::Open(const std::vector<ChartEvent>& chart, int coins) {
    // Not a first run, so a miss is a plain miss and no tutorial covers the field, nor the
    // start view's skin hint or a trial offer.
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
    // The chart has to be in place before the scene loads, because the run is prepared from it at
    // start.
    SoundManager::Instance()->SongMusicData = ChartOf(chart, DURATION_NOTE);
    ASSERT_TRUE(Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MainGame)));
    Root = nullptr;
    // Fields are set by name, so checking the result makes a renamed field fail here instead of
    // leaving the default in use.
    ASSERT_EQ(Engine::SetField(*Get<MT_EndgameReward>("EndgameReward"), "m_amountCoin", coins),
              Engine::FieldSetResult::Set);
    Controller = Get<GameController>("MainGame/GameController");
    Player = Get<PlayerController>("MainGame/Cat/Player");
    ASSERT_TRUE(Controller && Player);
    // Every single tile is worth one.
    ASSERT_EQ(Engine::SetField(*Controller, "m_tileLongRate", 0), Engine::FieldSetResult::Set);
    // Sounds keep their path, vibrations only the time they came at. Both callbacks hold this
    // object, so it must outlive their use.
    Player->Feedback().SetOutputs([this](std::string_view path) { Sounds.push_back(path); },
                                  [this](int) { Vibrations.push_back(Engine::Time::TimeSinceStart()); });
    // The run is prepared when the scene starts.
    Game.StepFrames(1);
}

void CatPlayField::StartPlay() {
    Game.Tap({Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f});
    ASSERT_EQ(Controller->CurrentState(), GameController::GameState::Playing);
}

void CatPlayField::PutCatAt(float x) {
    Engine::Vec3 position = Cat()->WorldPosition();
    position.x = x;
    Cat()->SetWorldPosition(position);
}

// Tests the condition before each step and once more after the last, so a limit of 3 gives at most
// 3 steps and 4 tests, and a limit of 0 still tests once.
bool CatPlayField::StepUntil(const std::function<bool()>& done, int maxFrames,
                             const std::function<void()>& eachFrame) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done())
            return true;
        if (eachFrame)
            eachFrame();
        Game.StepFrames(1);
    }
    return done();
}

} // namespace Quillfen::Purrvale::Mewtune
