/*
 * Checks how the interface adapts to screen shapes and notches, and how small components behave
 * while their objects are shown, hidden, pooled and destroyed. The parameterised tests set a
 * screen size or safe area, run the layout code and compare the result with worked numbers. The
 * lifetime tests build objects from JSON prefab text in the menu scene, step the game's time and
 * look at the state on either side of a deadline. The screen is shared by the whole process, so a
 * ScreenSize object has to live until the last step that depends on its size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/RigData.h"
#include "engine/anim/RigFile.h"
#include "engine/anim/RigRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/ObjectPool.h"
#include "engine/io/Prefab.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/SceneID.h"
#include "game/ui/CanvasAutoScaler.h"
#include "game/ui/ScaleWithScreen.h"
#include "game/ui/UIAnimPopup.h"
#include "game/ui/UIFixNotchManager.h"
#include "tests/game/ui/PopupFixture.h"
#include "tests/game/ui/ScreenSize.h"

namespace Quillfen::Purrvale::UI {
namespace {

using Songlark::ScaleMode;
using Songlark::ScaleWithScreen;

// The safe area is given in screen pixels. The harness is returned as a temporary, which C++17 and
// later build straight into the caller's variable, with no copy or move.
GameHarness BootMenu(int safeAreaTop) {
    return GameHarness({.Game = true, .Options = [safeAreaTop](CommandLineOptions& o) {
                            o.Offline = true;
                            o.SafeAreaTop = safeAreaTop;
                        }});
}

// A full-screen board whose frame reaches under the notch, with its content inside.
std::shared_ptr<const Engine::Prefab> NotchedBoard() {
    // "@" refers to the node itself and "@Content" to its child of that name. Both rectangles are
    // stretched to their parent's edges with no extra size, so an offset found later comes from
    // the notch handling.
    return BuildPrefab("Tests/NotchedBoard", R"({"name": "NotchedBoard", "components": [
          {"type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}, "sizeDelta": {"x": 0, "y": 0}},
          {"type": "UIPopUp"},
          {"type": "UIFixNotch", "m_popupRect": "@", "m_content": "@Content"}],
        "children": [{"name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}, "sizeDelta": {"x": 0, "y": 0}}]}]})");
}

struct NotchCase {
    int SafeAreaTopPixels;
    // In canvas units: the harness screen is 540 pixels across a 1080-unit canvas.
    float Band;
};

class NotchTest : public ::testing::TestWithParam<NotchCase> {};

TEST_P(NotchTest, BoardsReachUnderTheNotchWhileTheirContentStaysBelowIt) {
    const NotchCase& c = GetParam();
    GameHarness game = BootMenu(c.SafeAreaTopPixels);
    game.StepFrames(1);
    ASSERT_NE(UIFixNotchManager::Instance(), nullptr);
    EXPECT_NEAR(UIFixNotchManager::Instance()->SafeAreaTop(), c.Band, 1e-3);

    Engine::Node* board = UIPopUpManager::Instance()->CreatePopUp(*NotchedBoard(), true, true);
    game.StepFrames(1);
    auto* frame = board->GetComponent<Engine::RectTransform>();
    auto* content = board->Find("Content")->GetComponent<Engine::RectTransform>();
    // Only the top edge moves. The frame grows by the band there while its bottom stays, so its
    // middle rises by half as much: 66 units for a band of 132.
    EXPECT_NEAR(frame->OffsetMin().y, 0, 1e-3);
    EXPECT_NEAR(frame->OffsetMax().y, c.Band, 1e-3);
    EXPECT_NEAR(frame->OffsetMax().x, 0, 1e-3);
    EXPECT_NEAR(frame->AnchoredPosition().y, c.Band / 2, 1e-3);
    // Screen y grows downwards while canvas y grows upwards, so a top edge raised by 66 pixels
    // shows up as -66.
    EXPECT_NEAR(frame->ScreenRect().Y, -c.SafeAreaTopPixels, 0.5);
    // On screen the content begins where the safe area does.
    EXPECT_NEAR(content->ScreenRect().Y, 0, 0.5);
    // The content keeps the plain screen height, so the frame's extra band is not passed on to it.
    EXPECT_NEAR(content->ScreenRect().H, Engine::Screen::Height(), 0.5);
}

// Without a notch the board must stay as it was laid out. With one, 66 pixels × 1080 / 540 = 132
// canvas units.
INSTANTIATE_TEST_SUITE_P(Screens, NotchTest, ::testing::Values(NotchCase{0, 0}, NotchCase{66, 132}));

TEST(NotchManagerTest, ALaterScenesManagerGivesWayToTheFirst) {
    GameHarness game = BootMenu(66);
    game.StepFrames(1);
    UIFixNotchManager* first = UIFixNotchManager::Instance();
    ASSERT_NE(first, nullptr);

    // Changing the inset before the reload tells the two managers apart: one that measured now
    // would report 0, while the first still holds 132.
    Engine::Screen::SetUnsafeTop(0);
    ASSERT_TRUE(Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MenuHome)));
    game.StepFrames(2);
    // The first manager has to outlive the scene it came from. The newly loaded scene must end up
    // without a manager node of its own.
    EXPECT_EQ(UIFixNotchManager::Instance(), first);
    EXPECT_NEAR(first->SafeAreaTop(), 132, 1e-3);
    EXPECT_EQ(Engine::SceneManager::ActiveScene()->Find("PopupLayer/UIFixNotchManager"), nullptr);
}

struct ScaleCase {
    int Width, Height;
    ScaleMode Mode;
    Engine::Vec2 Scale;
    // Kept apart from Scale because the two can differ. MatchHeightMax1 on the tall phone has a
    // factor of 1.219 but leaves the scale at 1, and MatchWidthAndPortrait on the tablet has 1.333
    // and also stays at 1.
    float Factor;
};

class ScaleWithScreenTest : public ::testing::TestWithParam<ScaleCase> {};

// The ratios compare shapes, not pixel counts. The layout is 9:16, or 0.5625 wide for each unit of
// height. A 1080 × 2340 screen has 0.4615, so W = 0.4615 / 0.5625 = 0.821, and H is the inverse,
// 1.219.
TEST_P(ScaleWithScreenTest, ScalesByTheModesRatioOfScreenToLayout) {
    const ScaleCase& c = GetParam();
    ScreenSize screen(c.Width, c.Height);
    // The node belongs to no scene and DoScale is called by hand, so the result does not hang on
    // any scene event.
    std::unique_ptr<Engine::Node> node = Engine::Node::CreateDetached("Scaled");
    auto* scaler = node->AddComponent<ScaleWithScreen>();
    // The table also passes 42, cast straight to the enum, and expects the same outcome as None: a
    // scale and a factor of 1.
    scaler->scaleMode = c.Mode;
    scaler->DoScale();
    EXPECT_NEAR(node->LocalScale().x, c.Scale.x, 1e-3);
    EXPECT_NEAR(node->LocalScale().y, c.Scale.y, 1e-3);
    // Compared exactly, because no mode may touch the depth.
    EXPECT_EQ(node->LocalScale().z, 1);
    EXPECT_NEAR(scaler->scaleFactor, c.Factor, 1e-3);
}

// On 1080 × 2340, W = 0.821 and H = 1.219; on 1536 × 2048, W = 1.333 and H = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScaleWithScreenTest,
    ::testing::Values(ScaleCase{1080, 2340, ScaleMode::None, {1, 1}, 1},
                      ScaleCase{1080, 2340, ScaleMode::MatchWidth, {0.821f, 0.821f}, 0.821f},
                      ScaleCase{1080, 2340, ScaleMode::MatchHeight, {1.219f, 1.219f}, 1.219f},
                      ScaleCase{1080, 2340, ScaleMode::KeepWidth, {1, 1.219f}, 1.219f},
                      ScaleCase{1080, 2340, ScaleMode::KeepHeight, {0.821f, 1}, 0.821f},
                      ScaleCase{1080, 2340, ScaleMode::MatchWidthAndPortrait, {0.821f, 0.821f}, 0.821f},
                      ScaleCase{1080, 2340, ScaleMode::MatchWidthAndKeepHeight, {0.821f, 0.821f}, 0.821f},
                      ScaleCase{1080, 2340, ScaleMode::MatchHeightMax1, {1, 1}, 1.219f},
                      ScaleCase{1536, 2048, ScaleMode::MatchWidth, {1.333f, 1.333f}, 1.333f},
                      ScaleCase{1536, 2048, ScaleMode::MatchWidthAndPortrait, {1, 1}, 1.333f},
                      ScaleCase{1536, 2048, ScaleMode::MatchWidthAndKeepHeight, {1.333f, 1}, 1.333f},
                      ScaleCase{1536, 2048, ScaleMode::MatchHeightMax1, {0.75f, 0.75f}, 0.75f},
                      ScaleCase{1536, 2048, static_cast<ScaleMode>(42), {1, 1}, 1}));

TEST(CanvasAutoScalerTest, TabletsFitTheLayoutsHeightAndPhonesItsWidth) {
    for (const auto& [width, height, match] : {std::tuple{1080, 2340, 0.0f}, {1536, 2048, 1.0f}}) {
        // Created inside the loop, so the reference screen is back before the next size is set.
        ScreenSize screen(width, height);
        std::unique_ptr<Engine::Node> node = Engine::Node::CreateDetached("Canvas");
        auto* canvas = node->AddComponent<Engine::Canvas>();
        // A starting value of 0.5 matches neither expected result, so the check passes only if
        // DoScale wrote the match itself: 0 to follow the width, 1 to follow the height.
        canvas->SetMatchWidthOrHeight(0.5f);
        node->AddComponent<CanvasAutoScaler>()->DoScale();
        EXPECT_EQ(canvas->MatchWidthOrHeight(), match) << width << " x " << height;
    }
}

// Components that work on their own object, in the menu scene.
class ObjectLifetimeTest : public PopupFixture {
  protected:
    // The text is a complete prefab in JSON and gives the object its name; the name argument only
    // completes the prefab's path.
    static Engine::Node* Spawn(const std::string& name, const std::string& text) {
        return Engine::Prefab::Instantiate(*BuildPrefab("Tests/" + name, text));
    }
};

TEST_F(ObjectLifetimeTest, ACanvasScaledByHandKeepsItsMatch) {
    // Set before the spawn, so a scaler that acted would see a tablet and write 1 over the 0.5.
    ScreenSize tablet(1536, 2048);
    Engine::Node* node = Spawn("Manual", R"({"name": "Manual", "components": [
          {"type": "Canvas", "matchWidthOrHeight": 0.5}, {"type": "CanvasAutoScaler", "m_isManualScale": true}]})");
    EXPECT_EQ(node->GetComponent<Engine::Canvas>()->MatchWidthOrHeight(), 0.5f);
}

TEST_F(ObjectLifetimeTest, ScaleWithScreenScalesAgainOnShowOnlyWhenAsked) {
    Engine::Node* checked = Spawn("Checked", R"({"name": "Checked", "components": [
          {"type": "ScaleWithScreen", "scaleMode": 1, "checkWhenEnable": true}]})");
    Engine::Node* once =
        Spawn("Once", R"({"name": "Once", "components": [{"type": "ScaleWithScreen", "scaleMode": 1}]})");
    // Both are hidden before the screen changes, so that showing them is the event that may scale
    // them again. Only the one with checkWhenEnable takes on the tablet's 0.75 / 0.5625 = 1.333.
    checked->SetActive(false);
    once->SetActive(false);
    ScreenSize tablet(1536, 2048);
    checked->SetActive(true);
    once->SetActive(true);
    EXPECT_NEAR(checked->LocalScale().x, 1.333f, 1e-3);
    // 540 × 960, the harness screen, has the layout's shape.
    EXPECT_NEAR(once->LocalScale().x, 1, 1e-3);
}

TEST_F(ObjectLifetimeTest, APooledEffectShownAgainStartsAFreshWait) {
    Engine::ObjectPool* pool = Engine::Node::Create("Pool")->AddComponent<Engine::ObjectPool>();
    auto effect =
        BuildPrefab("Tests/Effect", R"({"name": "Effect", "components": [{"type": "AutoDestructor"}]})");
    // The factory holds its own share of the prefab, which therefore lives as long as the pool can
    // still call it. With one instance made in advance, the second spawn is expected to return the
    // same node.
    ASSERT_TRUE(pool->Register({.Name = "Effect",
                                .Factory = [effect] { return Engine::Prefab::InstantiateDetached(*effect); },
                                .PreInstantiate = 1,
                                .Category = {}}));
    Engine::Node* fx = pool->Spawn("Effect", nullptr);

    Game.StepSeconds(1.5);
    ASSERT_TRUE(pool->IsSpawned(fx));
    pool->Despawn(fx);
    ASSERT_EQ(pool->Spawn("Effect", nullptr), fx);
    // The node is now 3 seconds past its first spawn but only 1.5 past its second. A wait carried
    // over would have ended already; the fresh one ends between 1.5 and 2.1 seconds.
    Game.StepSeconds(1.5);
    EXPECT_TRUE(pool->IsSpawned(fx));
    Game.StepSeconds(0.6);
    EXPECT_FALSE(pool->IsSpawned(fx));
    // The effect goes back to the pool instead of being destroyed, so the pointer remains usable:
    // the node is inactive and sits under the pool's own node.
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(fx->Parent(), pool->GetNode());
}

TEST_F(ObjectLifetimeTest, AnOrdinaryObjectIsDestroyedAfterItsTime) {
    // A NodeRef tests false once its node is destroyed, where a plain pointer would be left
    // dangling.
    Engine::NodeRef thing = Spawn("Thing", R"({"name": "Thing", "components": [
          {"type": "AutoDestructor", "m_isNormalObj": true, "m_timeDestruction": 0.5}]})");
    // The two steps fall on either side of the half-second limit, at 0.4 and 0.6.
    Game.StepSeconds(0.4);
    EXPECT_TRUE(thing);
    Game.StepSeconds(0.2);
    EXPECT_FALSE(thing);
}

TEST_F(ObjectLifetimeTest, TheBoardTopHidesItsFillerAndTheBannerStripWhileBannersAreOff) {
    // The closing brace is left off so that each prefab can finish the component in its own way:
    // the first closes it at once, the second adds m_isAutoResize first.
    const std::string board =
        R"({"type": "UIBannerAutoResize", "m_topSafeArea": "@Filler", "m_topAd": "@Strip")";
    const std::string children = R"("children": [{"name": "Filler"}, {"name": "Strip"}]})";
    Engine::Node* tidied =
        Spawn("Tidied", R"({"name": "Tidied", "components": [)" + board + "}], " + children);
    // The counterpart with resizing turned off shows that it is this setting that hides the two
    // children.
    Engine::Node* left = Spawn("Left", R"({"name": "Left", "components": [)" + board +
                                           R"(, "m_isAutoResize": false}], )" + children);
    Game.StepFrames(1);
    EXPECT_FALSE(tidied->Find("Filler")->ActiveSelf());
    EXPECT_FALSE(tidied->Find("Strip")->ActiveSelf());
    EXPECT_TRUE(left->Find("Filler")->ActiveSelf());
    EXPECT_TRUE(left->Find("Strip")->ActiveSelf());
}

// A rig with the two animations of a popup header.
std::shared_ptr<const Engine::RigData> HeaderRig() {
    std::string error;
    // Neither animation moves a part. The test needs just their names and lengths: half a second
    // for the intro and one second for the loop.
    auto rig = Engine::RigFile::Read(R"({"parts": [{"name": "root"}], "animations": {
        "animation": {"duration": 0.5, "parts": {}}, "animation2": {"duration": 1, "parts": {}}}})",
                                     error);
    EXPECT_TRUE(rig) << error;
    return rig;
}

TEST_F(ObjectLifetimeTest, APopupHeaderPlaysItsIntroThenLoopsAndFadesIn) {
    auto header = BuildPrefab("Tests/Header", R"({"name": "Header", "components": [
          {"type": "UIAnimPopup", "m_uiAnim": "@Rig", "m_isFadeAnim": true}],
        "children": [{"name": "Rig", "components": [{"type": "RigRenderer"}]}]})");
    // The rig must be in place before the popup component starts, so the instance is built
    // detached, given its rig and only then attached to the live scene.
    std::unique_ptr<Engine::Node> detached = Engine::Prefab::InstantiateDetached(*header);
    auto* rig = detached->Find("Rig")->GetComponent<Engine::RigRenderer>();
    rig->SetRig(HeaderRig());
    Engine::Node* node = Engine::Node::Attach(std::move(detached), nullptr);

    Game.StepFrames(1);
    EXPECT_EQ(rig->CurrentAnimation(), "animation");
    EXPECT_EQ(rig->Alpha(), 0);
    // Now past the half-second intro, so the second animation must have taken over and the fade
    // must be complete.
    Game.StepSeconds(0.6);
    EXPECT_EQ(rig->CurrentAnimation(), "animation2");
    EXPECT_EQ(rig->Alpha(), 1);

    node->GetComponent<UIAnimPopup>()->ClosePopUp();
    // No frame is stepped after ClosePopUp, so the animation has to be cleared within the call.
    EXPECT_EQ(rig->CurrentAnimation(), "");
}

TEST_F(ObjectLifetimeTest, AnInterfaceRigFadesInEachTimeItIsShown) {
    // The rig starts reddish and opaque, so reading white with an alpha of 0 proves that the
    // component has overwritten its colour.
    Engine::Node* node = Spawn("Spine", R"({"name": "Spine", "components": [
          {"type": "RigRenderer", "color": {"r": 0.2, "a": 1}}, {"type": "UISpineAnim", "m_uiAnim": "@"}]})");
    auto* rig = node->GetComponent<Engine::RigRenderer>();
    // The second pass begins straight after the hide and show below, with no frame between, so the
    // colour must be reset by the showing itself.
    for (int shown = 0; shown < 2; ++shown) {
        EXPECT_EQ(rig->GetColor(), (Engine::Color{1, 1, 1, 0}));
        // Still fully transparent after 0.15 seconds and opaque by 0.55: the fade begins only
        // after a short wait.
        Game.StepSeconds(0.15);
        EXPECT_EQ(rig->Alpha(), 0);
        Game.StepSeconds(0.4);
        EXPECT_EQ(rig->Alpha(), 1);
        node->SetActive(false);
        node->SetActive(true);
    }
}

} // namespace
} // namespace Quillfen::Purrvale::UI
