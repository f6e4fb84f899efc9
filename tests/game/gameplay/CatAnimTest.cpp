/*
 * Plays the cat prefab's animations and skins in a small field of its own, without a chart or a
 * running song. Each test calls the cat's animation or skin components, steps the game clock past
 * the end of a clip and reads from the rig which animation or skin is now current. Timings come
 * from the rig's own clip durations, so most checks hold if a clip is made longer or shorter.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/anim/RigRenderer.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cosmetics/SkinManager.h"
#include "game/gameplay/CatAnim.h"
#include "game/gameplay/CatSkinController.h"
#include "tests/game/gameplay/CatScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// The shipped cat on its own, with the skin manager pointed at it as the gameplay scene does.
class CatAnimTest : public CatScene {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Attach(R"json({"name": "Field", "children": [
            {"prefab": "Mewtune/Prefabs/Cat"},
            {"name": "Skins", "components": [{"type": "SkinManager", "catSkin": "@../Cat/Player"}]}]})json"));
        // One frame lets the components start, which is when the skin manager dresses the cat,
        // before a test reads the rig.
        Game.StepFrames(1);
        anim = Get<CatAnim>("Cat/Player");
        rig = Get<Engine::RigRenderer>("Cat/Player/Anim/Rig");
        tears = Find("Cat/Player/Anim/Tears");
    }
    std::string_view Playing() const { return rig->CurrentAnimation(); }
    // Just past the end of one play of the animation now playing.
    void StepPast(float seconds) { Game.StepFrames(static_cast<int>(seconds * 60) + 2); }

    CatAnim* anim = nullptr;
    Engine::RigRenderer* rig = nullptr;
    Engine::Node* tears = nullptr;
};

TEST_F(CatAnimTest, BeforePlayTheCatCyclesThroughItsStartIdlesOneLoopEach) {
    EXPECT_FALSE(tears->ActiveSelf());
    // Each entry is what must follow the clip playing before it; the fourth repeats the first,
    // which shows the cycle wrapping round after "idle".
    for (std::string_view next : {"idle_look", "idle_happy", "idle", "idle_look"}) {
        StepPast(rig->AnimationDuration(Playing()));
        EXPECT_EQ(Playing(), next);
    }
    anim->StartGame();
    EXPECT_EQ(Playing(), "idle");
    // Once the game has started, a finished "idle" must play again instead of moving on to
    // "idle_look".
    StepPast(rig->AnimationDuration("idle"));
    EXPECT_EQ(Playing(), "idle");
}

TEST_F(CatAnimTest, ABiteFallsBackToIdleAndALongEatLoopsUntilItsEndPlays) {
    anim->StartGame();
    anim->PlayEatAnim(false);
    EXPECT_EQ(Playing(), "eat");
    anim->EndEatAnim();
    EXPECT_EQ(Playing(), "eat") << "a short bite has no closing animation";
    StepPast(rig->AnimationDuration("eat"));
    EXPECT_EQ(Playing(), "idle");

    anim->PlayEatAnim(true);
    // No end is requested during these four seconds, so the long eat has to keep itself going.
    Game.StepSeconds(4.0);
    EXPECT_EQ(Playing(), "eat_long");
    anim->EndEatAnim();
    EXPECT_EQ(Playing(), "eat_long_end");
    StepPast(rig->AnimationDuration("eat_long_end"));
    EXPECT_EQ(Playing(), "idle");
}

TEST_F(CatAnimTest, TheCatCriesWithTearsUntilItIsPutBackToIdle) {
    anim->StartGame();
    anim->PlayCryAnim();
    EXPECT_TRUE(tears->ActiveSelf());
    EXPECT_EQ(Playing(), "cry");
    EXPECT_EQ(tears->GetComponent<Engine::RigRenderer>()->CurrentAnimation(), "cry2");
    // Two full lengths show that crying does not fall back to idle by itself as a bite does.
    StepPast(2 * rig->AnimationDuration("cry"));
    EXPECT_EQ(Playing(), "cry");
    anim->PlayIdleAnim();
    EXPECT_FALSE(tears->ActiveSelf());
    EXPECT_EQ(Playing(), "idle");
}

TEST_F(CatAnimTest, ASkinIsWornAtOnceTailIncludedAndOneTheRigLacksChangesNothing) {
    // The skin manager dressed the cat in the applied skin when it started.
    EXPECT_EQ(rig->Skin(), "ginger");
    Get<SkinManager>("Skins")->ViewSkin(7);
    EXPECT_EQ(rig->Skin(), "galaxy");
    EXPECT_EQ(CatSkinController::CurrentSkin, "galaxy");
    EXPECT_EQ(Get<Engine::SpriteRenderer>("Cat/Player/Anim/Rig/tail")->GetSprite(),
              Engine::Resources::Load<Engine::Sprite>("Mewtune/Textures/Cat/galaxy/tail"));

    // An unknown name must leave the skin worn before it, not reset the rig to the first one.
    Get<CatSkinController>("Cat/Player")->ViewSkin("no such skin");
    EXPECT_EQ(rig->Skin(), "galaxy");
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
