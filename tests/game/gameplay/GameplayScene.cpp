/*
 * Boots a game through the harness, prepares profile, song and chart as the loading step would,
 * and opens the gameplay scene on them for a test. The constructor turns the settings into
 * command-line options and hands over to Open(), which fills Run and Notes after the first frame.
 * The remaining methods read the run's live tile groups or step the clock, and they need a scene
 * that is still live.
 */
#include "tests/game/gameplay/GameplayScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/TileGroup.h"
#include "game/records/ChartLoader.h"
#include "game/records/MusicGameID.h"
#include "game/records/SongMusicDataModel.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"

namespace Quillfen::Purrvale::Mewtune {

std::string GameplayScene::Chart(const std::vector<EventNoteData>& events, float durationNote) {
    SongMusicDataModel chart;
    chart.SongName = "Fixture";
    chart.DurationNote = durationNote;
    chart.eventList = events;
    return Engine::ToJson(chart);
}

std::string GameplayScene::EvenChart(int count, float spacing, float first) {
    std::vector<EventNoteData> events;
    for (int i = 0; i < count; ++i) {
        // With the defaults and a count of 12 the events start at 1.0, 1.5 and so on up to 6.5
        // seconds, each lasting 0.2.
        const float start = first + spacing * static_cast<float>(i);
        events.push_back({.StartTime = start, .EndTime = start + 0.2f});
    }
    return Chart(events);
}

std::string GameplayScene::FirstSongChart() {
    auto text = Engine::Resources::Load<Engine::TextAsset>("MewtuneMusic/twinkle_paws");
    return text ? text->Text : std::string();
}

GameplayScene::GameplayScene(const std::string& chart, Settings settings)
    : Game({.Seed = settings.Seed,
            .Dt = settings.Dt,
            .Game = true,
            .Options = [settings](CommandLineOptions& o) {
                o.Offline = true;
                o.Autoplay = settings.Autoplay;
                o.AudioSimPpm = settings.AudioSimPpm;
                o.AudioSimJitterMs = settings.AudioSimJitterMs;
                // A size takes effect only when both sides are given; one side alone leaves the
                // default screen.
                if (settings.ScreenWidth > 0 && settings.ScreenHeight > 0) {
                    o.ScreenWidth = settings.ScreenWidth;
                    o.ScreenHeight = settings.ScreenHeight;
                }
                if (settings.SafeAreaTop > 0)
                    o.SafeAreaTop = settings.SafeAreaTop;
            }}) {
    Open(chart, settings);
}

// Kept apart from the constructor because fatal gtest assertions need a function returning void. A
// failed one ends only this method and the object still gets built, so tests check IsLive()
// themselves.
void GameplayScene::Open(const std::string& chart, const Settings& settings) {
    // The stored value is the reverse of the setting: 0 marks a player who has yet to finish, 1
    // one who has.
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, settings.FirstJoin ? 0 : 1);
    if (settings.ChangedSkin)
        Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
    ProfileManager::Instance()->SetMT_NoteCount(settings.KeyProgress);
    SongDataModel song;
    song.ID = 100001;
    song.SongNameDownload = "twinkle_paws";
    song.IsLocal = true;
    GameManager::Instance()->CurrentSong = song;
    GameManager::Instance()->Practice = settings.Practice;
    SoundManager* sound = SoundManager::Instance();
    sound->LoadSongMode(MusicGameID::Mewtune, &song);
    // As the loading step leaves it: the chart the loader read, or none for one it refused.
    sound->SongMusicData = ChartLoader::Load(chart).Chart.value_or(SongMusicDataModel{});

    if (settings.BeforeOpen)
        settings.BeforeOpen(Game);
    ASSERT_TRUE(Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MainGame)));
    Engine::Node* runNode = Engine::SceneManager::FindNode("MainGame/GameController");
    ASSERT_NE(runNode, nullptr);
    m_runNode = runNode;
    Run = runNode->GetComponent<GameController>();
    // Overrides go in after the scene has loaded but before its first frame is stepped. A name or
    // value that cannot be set fails the test instead of being skipped.
    for (const auto& [field, value] : settings.Fields.items())
        ASSERT_EQ(Engine::SetField(*Run, field, value), Engine::FieldSetResult::Set) << field;
    Game.StepFrames(1);
    // A run that ends in its first frame (a chart that cannot be played) has left the scene.
    if (!IsLive()) {
        Run = nullptr;
        return;
    }
    Notes = Run->Notes();
}

std::vector<TileGroup*> GameplayScene::Groups() const {
    std::vector<TileGroup*> groups;
    Engine::Node* container = Run->Container();
    // Children of the container that carry no TileGroup are left out.
    for (std::size_t i = 0; i < container->ChildCount(); ++i)
        if (auto* group = container->Child(i)->GetComponent<TileGroup>())
            groups.push_back(group);
    return groups;
}

TileGroup* GameplayScene::FirstGroup() const {
    Engine::Node* tile = Run->FirstTile();
    // Goes from the oldest tile to its parent node and finds the group by that node's name;
    // without a live tile there is no group.
    return tile ? Run->FindGroup(tile->Parent()->Name()) : nullptr;
}

void GameplayScene::EatFirstGroup() {
    TileGroup* group = FirstGroup();
    ASSERT_NE(group, nullptr);
    Run->DestroyGroup(group);
}

int GameplayScene::LaneOf(const TileGroup& group) {
    // Lanes lie 2.2 units apart around the centre: x = -2.2 gives lane 0, 0 gives 1 and 2.2 gives
    // 2. Rounding absorbs small offsets.
    return static_cast<int>(std::lround(group.GetNode()->LocalPosition().x / 2.2f)) + 1;
}

bool GameplayScene::StepUntil(GameController::GameState state, double seconds) {
    // The state is tested before each step, so a run already in it takes no frame. Liveness comes
    // first, as Run must not be touched once the scene is gone.
    for (double t = 0; IsLive() && t < seconds; t += Game.Dt()) {
        if (Run->CurrentState() == state)
            return true;
        Game.StepFrames(1);
    }
    // Catches a state reached by the very last step, after which the loop ends without looking
    // again.
    return IsLive() && Run->CurrentState() == state;
}

int GameplayScene::NextScene() {
    return QFSceneManager::Instance()->NewTargetScene;
}

} // namespace Quillfen::Purrvale::Mewtune
