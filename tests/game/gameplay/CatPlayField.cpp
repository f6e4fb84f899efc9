#include "tests/game/gameplay/CatPlayField.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "game/audio/SoundManager.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

constexpr const char* PLAY_FIELD = R"json({
  "name": "PlayField",
  "children": [
    {"prefab": "Mewtune/Prefabs/Notes"},
    {"name": "Game", "children": [
      {"name": "Container"},
      {"name": "PosDie", "transform": {"position": {"y": -4.6}}},
      {"name": "Controller", "components": [{"type": "GameController",
        "m_noteManager": "@../../Notes", "m_poolItem": "@../../Notes", "m_playerController": "@../../Cat/Player",
        "m_keyManager": "@../../Keys", "m_themeManager": "@../../Themes", "m_endgameReward": "@../../EndgameReward",
        "m_poolParent": "@../Container", "m_posDie": "@../PosDie", "m_foodDropPref": "Mewtune/Prefabs/FoodDrop"}]}
    ]},
    {"prefab": "Mewtune/Prefabs/Cat"},
    {"name": "Themes", "components": [{"type": "ThemeManager", "takeNoteParent": "@../Cat/TakeNoteFx"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [{"prefab": "Mewtune/Prefabs/KeyBar"}]},
    {"name": "Keys", "components": [{"type": "MT_RewardKeyManager", "m_keyPref": "Mewtune/Prefabs/Key",
                                      "m_notes": "@../Notes", "m_keyCollected": "@../Hud/KeyBar"}]},
    {"prefab": "Mewtune/Prefabs/EndgameReward", "components": [{"type": "MT_EndgameReward", "m_amountCoin": COINS}]}
  ]
})json";

std::string ChartText(const std::vector<ChartEvent>& chart, float durationNote) {
    std::string events;
    for (const ChartEvent& event : chart)
        events += (events.empty() ? "" : ",") + std::string("{\"StartTime\": ") + std::to_string(event.StartTime) +
                  ", \"EndTime\": " + std::to_string(event.StartTime + event.Length) + "}";
    return "{\"DurationNote\": " + std::to_string(durationNote) + ", \"eventList\": [" + events + "]}";
}

} // namespace

void CatPlayField::Open(const std::vector<ChartEvent>& chart, int coins) {
    Close();
    SoundManager::Instance()->SongDataString = ChartText(chart, DURATION_NOTE);
    std::string field = PLAY_FIELD;
    field.replace(field.find("COINS"), 5, std::to_string(coins));
    ASSERT_TRUE(Attach(field));
    Controller = Get<GameController>("Game/Controller");
    Player = Get<PlayerController>("Cat/Player");
    ASSERT_TRUE(Controller && Player);
    Player->Feedback().SetOutputs([this](std::string_view path) { Sounds.emplace_back(path); },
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

bool CatPlayField::StepUntil(const std::function<bool()>& done, int maxFrames,
                             const std::function<void()>& eachFrame) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        if (eachFrame) eachFrame();
        Game.StepFrames(1);
    }
    return done();
}

} // namespace Quillfen::Purrvale::Mewtune
