/*
 * Runs QFSceneManager against nearly empty scenes to check the route of a load and the state it
 * leaves behind. BootFixtureScenes registers the scenes and opens the menu; a load that asks for
 * the loading scene then lands on FixtureLoading, which runs the kept step and moves on to the
 * target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/startup/GameScenes.h"
#include "tests/support/GameHarness.h"

using namespace Quillfen;

namespace {

// Stands in for the loading scene's controller: runs the kept loading step, then loads the
// target scene.
struct FixtureLoading : Engine::Behaviour {
    void Start() override {
        QFSceneManager& scenes = *QFSceneManager::Instance();
        // A load may come without a step, and calling an empty one would fail.
        if (scenes.GetLoadingAction())
            scenes.GetLoadingAction()();
        Engine::SceneManager::LoadScene(scenes.NewTargetScene);
    }
};

// The five scenes by build index, empty but for the loading scene's stand-in; the menu
// opens first.
bool BootFixtureScenes(Application&, std::string&) {
    for (SceneID id : {SceneID::SplashScreen, SceneID::LoadingScene, SceneID::MenuHome, SceneID::MainGame,
                       SceneID::GameResult}) {
        // The id is captured by value because the build function runs after this loop iteration is
        // over.
        auto build = [id](Engine::Scene&) {
            if (id == SceneID::LoadingScene)
                Engine::Node::Create("Loading")->AddComponent<FixtureLoading>();
        };
        Engine::SceneManager::Register(static_cast<int>(id), {std::string(GameScenes::Name(id)), {}, build});
    }
    return Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MenuHome));
}

TEST(QFSceneManagerTest, ASongStartGoesThroughTheLoadingSceneWithItsLoadingStep) {
    GameHarness game({.Boot = BootFixtureScenes});
    QFSceneManager& scenes = *QFSceneManager::Instance();
    std::vector<std::string> screens;
    // Set after the boot, so the menu's own opening is not in the list.
    scenes.SetCurrentScreen = [&](std::string_view name) { screens.emplace_back(name); };
    int songLoads = 0;

    scenes.LoadScene(
        SceneID::MainGame, [&] { ++songLoads; }, true);
    // Enough frames for both hops: menu to loading scene, then loading scene to the song.
    game.StepFrames(3);
    EXPECT_EQ(scenes.CurrentScene(), static_cast<int>(SceneID::MainGame));
    EXPECT_EQ(scenes.CurrentSceneSave, static_cast<int>(SceneID::MainGame));
    EXPECT_EQ(scenes.LastScene(), static_cast<int>(SceneID::MenuHome));
    EXPECT_EQ(scenes.NewTargetScene, static_cast<int>(SceneID::MainGame));
    EXPECT_EQ(songLoads, 1);
    EXPECT_EQ(screens, (std::vector<std::string>{"LoadingScene", "MainGame"}));
    EXPECT_TRUE(scenes.GetLoadingAction()) << "kept until the next load, so a reload can run it again";

    // A load given no step goes straight to its target and clears the step kept from the song.
    scenes.LoadScene(SceneID::GameResult);
    game.StepFrames(1);
    EXPECT_EQ(scenes.CurrentScene(), static_cast<int>(SceneID::GameResult));
    EXPECT_EQ(scenes.CurrentSceneSave, static_cast<int>(SceneID::GameResult));
    EXPECT_FALSE(scenes.GetLoadingAction());
    // Build indices in order of opening: menu 2, loading scene 1, song 3, result 4. The loading
    // scene appears once, for the song alone.
    EXPECT_EQ(game.Report().Scenes, (std::vector<int>{2, 1, 3, 4}));
}

TEST(QFSceneManagerTest, SceneNamesAreThoseOfTheBuild) {
    GameHarness game({.Boot = BootFixtureScenes});
    EXPECT_EQ(QFSceneManager::GetSceneName(0), "SplashScreen");
    EXPECT_EQ(QFSceneManager::GetSceneName(4), "GameResult");
    // Indices just outside the range 0 to 4 give an empty name.
    EXPECT_EQ(QFSceneManager::GetSceneName(5), "");
    EXPECT_EQ(QFSceneManager::GetSceneName(-1), "");
}

} // namespace
