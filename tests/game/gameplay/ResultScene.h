#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_ResultController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {

// A finished run of one song, then the result scene opened on it, the game booted offline.
class ResultScene : public ::testing::Test {
  protected:
    static constexpr MusicGameID MODE = MusicGameID::Mewtune;
    static constexpr int SONG_ID = 4242;

    struct Run {
        int Stars = 0;
        int Score = 0;
        int BonusCoin = 0;
        int NoteCount = 0;
        int Keys = 0;
    };

    void SetUp() override { Game.StepFrames(1); }

    static ProfileManager& Profile() { return *ProfileManager::Instance(); }
    static SongDataModel FakeSong() {
        SongDataModel song;
        song.ID = SONG_ID;
        song.Name = "Paper Moon";
        song.SongNameDownload = "paper_moon";
        return song;
    }

    // Ends a run of `song` (a song of no catalogue when none) and opens the result scene:
    // at once, or through the loading scene as a run's end does.
    MT_ResultController* Finish(const Run& run, const SongDataModel& song = FakeSong(),
                                bool throughLoading = false) {
        GameManager* game = GameManager::Instance();
        game->CurrentSong = song;
        game->Song_CurrentStar = run.Stars;
        game->Song_CurrentScore = run.Score;
        GameController::BonusCoin = run.BonusCoin;
        MT_RewardKeyManager::NoteCount = run.NoteCount;
        MT_RewardKeyManager::KeyCollected = run.Keys;
        if (throughLoading) {
            QFSceneManager::Instance()->LoadScene(SceneID::GameResult, {}, true);
            for (int frame = 0; frame < 600 && Engine::SceneManager::ActiveScene()->BuildIndex() !=
                                                   static_cast<int>(SceneID::GameResult);
                 ++frame)
                Game.StepFrames(1);
        } else {
            EXPECT_TRUE(Engine::SceneManager::LoadScene("GameResult"));
        }
        Game.StepFrames(2);
        Engine::Node* canvas = Engine::SceneManager::FindNode("Canvas");
        return canvas ? canvas->GetComponent<MT_ResultController>() : nullptr;
    }
    // Steps past the opening, which unlocks the buttons as the stars begin.
    void FinishOpening(MT_ResultController& result) {
        EXPECT_TRUE(result.IsLockScene());
        Game.StepSeconds(MT_ResultController::TIME_STEP + 0.1);
        EXPECT_FALSE(result.IsLockScene());
    }
    // Steps until the stars, the count and the coins' flight are over.
    void PlayOut() { Game.StepSeconds(4.0); }

    static std::string TextAt(std::string_view path) {
        Engine::Node* node = Engine::SceneManager::FindNode(path);
        return node ? node->GetComponent<Engine::Text>()->GetText() : "<none>";
    }
    static int StarsShown() {
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            shown += Engine::SceneManager::FindNode("Canvas/Stars/StarSlot" + std::to_string(i) + "/Star")
                         ->ActiveInHierarchy();
        }
        return shown;
    }
    // How often an accumulated analytics event has been logged.
    static int Logged(const char* eventName) { return Engine::PrefsStore::Instance().GetInt(eventName, 0); }
    static int FirstJoinFlag() {
        return Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 0);
    }

    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
};

} // namespace Quillfen::Purrvale::Mewtune
