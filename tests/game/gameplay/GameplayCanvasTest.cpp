/*
 * Checks the drawing order of the gameplay scene: background sprites lowest, then the lane-guide
 * canvas, then the remaining sprites, with the HUD canvas on top. The test opens the scene,
 * confirms that both canvases use the main camera, lets the autoplay bot run for two seconds, and
 * then compares the order of each live sprite with those of the canvases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/MT_Gameplay.h"
#include "tests/game/gameplay/GameplayScene.h"

using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;

namespace {

// Null stands for a missing node as well as for a node without a Canvas; the test asserts on the
// result before using it.
Engine::Canvas* CanvasAt(const char* path) {
    Engine::Node* node = Engine::SceneManager::FindNode(path);
    return node ? node->GetComponent<Engine::Canvas>() : nullptr;
}

// The sorting orders of the active scene's live sprites: those under `background`, and the rest.
void SortingOrders(const Engine::Node& background, std::vector<int>& backgroundOrders,
                   std::vector<int>& others) {
    std::vector<Engine::SpriteRenderer*> sprites;
    Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
        scene->Root(i)->GetComponentsInChildren(sprites);
    // The conditional picks the vector to append to, so each sprite lands in exactly one of the
    // two lists.
    for (const Engine::SpriteRenderer* sprite : sprites)
        (sprite->GetNode()->IsChildOf(&background) ? backgroundOrders : others)
            .push_back(sprite->SortingOrder());
}

TEST(GameplayCanvasTest, TheHudAndTheLaneGuidesAreSeenThroughTheMainCameraOnEitherSideOfTheSprites) {
    GameplayScene scene(GameplayScene::EvenChart(12), {.Autoplay = true});
    ASSERT_TRUE(scene.IsLive());
    Engine::Node* gameplayNode = Engine::SceneManager::FindNode("Gameplay");
    ASSERT_NE(gameplayNode, nullptr);
    auto* gameplay = gameplayNode->GetComponent<MT_Gameplay>();
    ASSERT_NE(gameplay, nullptr);
    Engine::Canvas* hud = CanvasAt("Canvas");
    Engine::Canvas* lanes = CanvasAt("BgCanvas");
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(lanes, nullptr);
    EXPECT_EQ(gameplay->GameplayCanvas(), hud);
    EXPECT_EQ(gameplay->BgCanvas(), lanes);

    Engine::Camera& mainCamera = Engine::Camera::Main();
    ASSERT_EQ(mainCamera.GetNode(), Engine::SceneManager::FindNode("Main Camera"));
    for (const Engine::Canvas* canvas : {hud, lanes}) {
        EXPECT_EQ(canvas->WorldCamera(), &mainCamera);
        EXPECT_TRUE(canvas->IsShown());
    }

    // With food falling: the lane guides go over the background and under everything else,
    // the HUD over every sprite.
    scene.Run->StartGame();
    scene.Game.StepSeconds(2);
    // A run that ended during those two seconds would have left the scene, and the orders read
    // below would belong to another one.
    ASSERT_TRUE(scene.IsLive());
    std::vector<int> backgroundOrders, otherOrders;
    SortingOrders(*Engine::SceneManager::FindNode("Background"), backgroundOrders, otherOrders);
    // Without sprites in both lists the loops below would pass without comparing anything.
    ASSERT_FALSE(backgroundOrders.empty());
    ASSERT_FALSE(otherOrders.empty());
    for (int order : backgroundOrders)
        EXPECT_LT(order, lanes->SortOrder());
    for (int order : otherOrders) {
        EXPECT_GT(order, lanes->SortOrder());
        EXPECT_LT(order, hud->SortOrder());
    }
}

} // namespace
