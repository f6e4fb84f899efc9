#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/GameController.h"
#include "game/records/PracticeSection.h"
#include "tests/game/gameplay/GameplayScene.h"
#include "tests/support/base/TestFiles.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

using State = GameController::GameState;

// A player at the song list has had the gameplay scene open, which gives a new profile its
// free skins and first theme.
void SeenTheScene() {
    ProfileManager* profile = ProfileManager::Instance();
    profile->SetListMewtuneSkinUnlocked("0,1,3");
    profile->SetListMewtuneThemeUnlocked("5");
    profile->SetCurrentMewtuneTheme(5);
}

// Every file of the data folder, by its path, with its bytes. SQLite's shared-memory index
// is left out: any reader rewrites it, and it holds no data.
std::map<std::string, std::string> DataFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.path().string().ends_with("-shm"))
            files[std::filesystem::relative(entry.path(), folder).string()] =
                TestSupport::ReadFile(entry.path());
    }
    return files;
}

TEST(PracticeTest, ASectionLoopsWithItsLeadInEarnsNothingAndLeavesTheDataFolderByteForByte) {
    const struct {
        bool Autoplay;
        float Speed;
    } cases[] = {{true, 0.5f}, {true, 1.0f}, {false, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Autoplay ? "autoplay" : "a cat that never moves");
        // Events every half second from 1 s; the section holds the six from 6 s to 8.5 s.
        // Taken as the song list leaves it, before the scene opens.
        std::map<std::string, std::string> before;
        GameplayScene scene(GameplayScene::EvenChart(40),
                            {.Autoplay = c.Autoplay,
                             .Practice = {.Active = true, .FromSeconds = 6, .ToSeconds = 9, .Speed = c.Speed},
                             .BeforeOpen = [&](GameHarness& game) {
                                 SeenTheScene();
                                 before = DataFiles(game.DataFolder());
                             }});
        ASSERT_TRUE(scene.IsLive());
        EXPECT_EQ(scene.Run->ListNoteData().size(), 6u);

        scene.Run->StartGame();
        SoundManager* sound = SoundManager::Instance();
        EXPECT_NEAR(sound->GetHeardSongTime(), 4.0, 0.05) << "the music starts 2 s before the section";
        EXPECT_FLOAT_EQ(sound->GetSongRate(), c.Speed);
        // Each time round: 2 s of lead-in and 3 s of section, at the practice speed.
        double latest = 0;
        bool wentBack = false;
        for (double t = 0; t < 3 * 5.2 / c.Speed; t += scene.Game.Dt()) {
            scene.Game.StepFrames(1);
            const double heard = sound->GetHeardSongTime();
            wentBack = wentBack || heard < latest - 1.0;
            latest = heard;
            ASSERT_LT(heard, 9.5) << "the music never runs on past the section";
        }
        EXPECT_TRUE(wentBack);
        EXPECT_GE(scene.Run->PracticeLoops(), 3);
        EXPECT_EQ(scene.Run->CurrentState(), State::Playing) << "a miss ends nothing";
        EXPECT_EQ(scene.Run->CurrentStar(), 0);
        if (c.Autoplay) {
            EXPECT_EQ(scene.Run->Misses(), 0);
            EXPECT_GT(scene.Run->CurrentScore(), 0);
            // The field follows the music heard, lead-ins and loops included.
            EXPECT_LE(scene.Game.Report().SyncGapMsMax, 10.0);
        } else {
            EXPECT_GT(scene.Run->Misses(), 0);
        }

        scene.Run->EndPractice();
        scene.Game.StepSeconds(2);
        EXPECT_FALSE(GameManager::Instance()->Practice.Active);
        EXPECT_FLOAT_EQ(sound->GetSongRate(), 1.0f);
        const auto after = DataFiles(scene.Game.DataFolder());
        for (const auto& [name, bytes] : before) {
            const auto found = after.find(name);
            EXPECT_TRUE(found != after.end() && found->second == bytes) << name << " changed";
        }
    }
}

TEST(PracticeTest, ASectionWithNoNotesPractisesTheWholeChart) {
    const PracticeSection section{.Active = true, .FromSeconds = 50, .ToSeconds = 60};
    const std::vector<EventNoteData> all = {{.StartTime = 1}, {.StartTime = 2}};
    EXPECT_EQ(section.Events(all).size(), 2u);
    EXPECT_EQ((PracticeSection{.FromSeconds = 1.5f, .ToSeconds = 3}).Events(all).size(), 1u);
    EXPECT_FLOAT_EQ((PracticeSection{.Speed = 0.1f}).ClampedSpeed(), PracticeSection::MIN_SPEED);
    EXPECT_FLOAT_EQ((PracticeSection{.Speed = 3}).ClampedSpeed(), 1.0f);
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
