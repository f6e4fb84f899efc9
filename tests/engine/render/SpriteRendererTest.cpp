/*
 * Builds small node scenes, renders them with Frame() and probes single pixels to pin down where
 * sprites land, which one covers another, how tint and mirroring combine, and what stays hidden.
 * The expected numbers assume a 200 × 400 screen whose centre (100, 200) shows the camera
 * position, with world y pointing up and pixel y down. At the default size of 5 the view is 10
 * units tall, so a unit is 400 / 10 = 40 pixels. The last tests check the camera alone: which one
 * is main, and how it converts points. Scenes must be complete before Frame(), as the pixels show
 * that moment only.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTesting;

namespace {

// 100 × 100 pixels at 100 pixels per unit: one world unit, 40 screen pixels with the
// default camera.
std::shared_ptr<const Sprite> UnitSprite(Rgba8 colour) {
    return Sprite::Create(Texture::FromSurface(SolidSurface(100, 100, colour)));
}

// Nodes made without a parent become top-level siblings in the order of the calls, which the
// draw-order cases depend on. The returned renderer gives access to its node for further changes.
SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<const Sprite> sprite, Vec3 position = {},
                          int order = 0, Node* parent = nullptr) {
    Node* node = Node::Create(name, parent);
    node->SetLocalPosition(position);
    auto* r = node->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->SetSortingOrder(order);
    return r;
}

using SpriteRendererTest = RenderTest;

// One sprite and an optional camera. With WithCamera false the default camera is used, and
// CameraPosition and CameraSize are not read.
struct PlacementCase {
    // Becomes the suffix of the test name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    std::string Name;
    bool WithCamera;
    Vec3 CameraPosition;
    float CameraSize;
    Vec3 SpritePosition;
    Vec3 SpriteScale;
    // The expected screen rectangle: left, top, right, bottom.
    int Left, Top, Right, Bottom;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// testing::TestWithParam would bring in a second Test base.
class SpritePlacementTest : public SpriteRendererTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacementTest, SpriteLandsWhereTheCameraSays) {
    const PlacementCase c = GetParam();
    if (c.WithCamera) {
        Node* cam = Node::Create("Camera");
        cam->SetLocalPosition(c.CameraPosition);
        cam->AddComponent<Camera>()->OrthographicSize = c.CameraSize;
    }
    AddSprite("S", UnitSprite(GREEN), c.SpritePosition)->GetNode()->SetLocalScale(c.SpriteScale);
    const FramePixels p = Frame();
    // Two opposite corners are probed 2 pixels inside the rectangle and all four sides 3 pixels
    // outside it. The edge pixels themselves are left out, so rounding there cannot fail the test,
    // while a shift or wrong size of a few pixels does.
    EXPECT_TRUE(Near(p.At(c.Left + 2, c.Top + 2), GREEN));
    EXPECT_TRUE(Near(p.At(c.Right - 2, c.Bottom - 2), GREEN));
    EXPECT_TRUE(Near(p.At(c.Left - 3, (c.Top + c.Bottom) / 2), BLACK));
    EXPECT_TRUE(Near(p.At(c.Right + 3, (c.Top + c.Bottom) / 2), BLACK));
    EXPECT_TRUE(Near(p.At((c.Left + c.Right) / 2, c.Top - 3), BLACK));
    EXPECT_TRUE(Near(p.At((c.Left + c.Right) / 2, c.Bottom + 3), BLACK));
}

// RightAndUp: the centre is (100 + 1 × 40, 200 - 2 × 40) = (140, 120), and half a unit is 20
// pixels, giving 120…160 × 100…140. With camera size 2.5 a unit is 400 / 5 = 80 pixels, so the
// followed sprite stays centred and spans 60…140 × 160…240.
INSTANTIATE_TEST_SUITE_P(
    Placements, SpritePlacementTest,
    testing::Values(PlacementCase{"AtTheOrigin", false, {}, 5, {0, 0}, {1, 1, 1}, 80, 180, 120, 220},
                    PlacementCase{"RightAndUp", false, {}, 5, {1, 2}, {1, 1, 1}, 120, 100, 160, 140},
                    PlacementCase{
                        "CameraFollowsAndZooms", true, {1, 2}, 2.5f, {1, 2}, {1, 1, 1}, 60, 160, 140, 240},
                    PlacementCase{"ScaledNode", false, {}, 5, {0, -1}, {2, 0.5f, 1}, 60, 230, 140, 250}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.Name; });

// The parent's scale applies to the child's offset as well as to its size: x is -1 + 0.5 × 2 = 0,
// and the side is 0.5 units. The square therefore covers x 90…110, so 108 is inside and 113
// outside.
TEST_F(SpriteRendererTest, ParentTransformAppliesAndWorldSizeFollowsIt) {
    Node* parent = Node::Create("Parent");
    parent->SetLocalPosition({-1, 0});
    parent->SetLocalScale({0.5f, 0.5f, 1});
    SpriteRenderer* r = AddSprite("Child", UnitSprite(RED), {2, 0}, 0, parent);
    EXPECT_EQ(r->WorldSize(), (Vec2{0.5f, 0.5f}));
    const FramePixels p = Frame(); // world centre (0, 0), 20 px square
    EXPECT_TRUE(Near(p.At(100, 200), RED));
    EXPECT_TRUE(Near(p.At(108, 200), RED));
    EXPECT_TRUE(Near(p.At(113, 200), BLACK));
}

struct OrderCase {
    std::string Name;
    // Run inside the test body. The parameters are made before any fixture is set up, so they can
    // carry only the recipe for the scene, not its nodes.
    std::function<void()> Build;
    Rgba8 OnTop;
};

class SpriteOrderTest : public SpriteRendererTest, public testing::WithParamInterface<OrderCase> {};

// Every case stacks its sprites at the world origin, so the pixel at the screen centre belongs to
// the one drawn last.
TEST_P(SpriteOrderTest, OverlapShowsTheSpriteDrawnLast) {
    GetParam().Build();
    EXPECT_TRUE(Near(Frame().At(100, 200), GetParam().OnTop));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SpriteOrderTest,
    testing::Values(OrderCase{"HigherOrderOnTop",
                              [] {
                                  // The higher order is created first, so creation order alone
                                  // would give the wrong colour.
                                  AddSprite("Red", UnitSprite(RED), {}, 1);
                                  AddSprite("Green", UnitSprite(GREEN), {}, 0);
                              },
                              RED},
                    OrderCase{"NegativeOrdersCompareAsNumbers",
                              [] {
                                  // -50 is greater than -90, so green is drawn later. Comparing
                                  // magnitudes, or the values as unsigned sort keys without an
                                  // offset, is the kind of mistake this pair guards against.
                                  AddSprite("Green", UnitSprite(GREEN), {}, -50);
                                  AddSprite("Red", UnitSprite(RED), {}, -90);
                              },
                              GREEN},
                    OrderCase{"EqualOrderLaterSiblingOnTop",
                              [] {
                                  AddSprite("Red", UnitSprite(RED));
                                  AddSprite("Green", UnitSprite(GREEN));
                              },
                              GREEN},
                    OrderCase{"HierarchyOrderNotCreationOrder",
                              [] {
                                  AddSprite("Red", UnitSprite(RED));
                                  // Green is made last but moved in front of red among the
                                  // siblings, so it is drawn first and red covers it.
                                  AddSprite("Green", UnitSprite(GREEN))->GetNode()->SetAsFirstSibling();
                              },
                              RED},
                    OrderCase{"ChildDrawsOverItsParent",
                              [] {
                                  Node* parent = AddSprite("Green", UnitSprite(GREEN))->GetNode();
                                  // Equal orders fall back to a walk of the hierarchy in which a
                                  // parent comes before its children.
                                  AddSprite("Red", UnitSprite(RED), {}, 0, parent);
                              },
                              RED},
                    OrderCase{"LaterSiblingDrawsOverAnEarlierSubtree",
                              [] {
                                  Node* a = Node::Create("A");
                                  Node* b = Node::Create("B");
                                  // Blue is created before red, yet its parent B follows A. The
                                  // walk finishes A's whole subtree first, so blue ends on top.
                                  AddSprite("Blue", UnitSprite(BLUE), {}, 0, b);
                                  AddSprite("Red", UnitSprite(RED), {}, 0, a);
                              },
                              BLUE},
                    OrderCase{"KeepAliveSceneAfterTheActiveOne",
                              [] {
                                  // Red is created first but moves to the keep-alive scene, which
                                  // is drawn after the active one at equal sorting order.
                                  SceneManager::KeepAlive(AddSprite("Red", UnitSprite(RED))->GetNode());
                                  AddSprite("Green", UnitSprite(GREEN));
                              },
                              RED}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.Name; });

// The flip brings green to the top left and white to the bottom left. Half alpha over the black
// background then halves each channel: 255 × 0.5 is about 128, while the frame's own alpha stays
// 255.
TEST_F(SpriteRendererTest, ColourTintsAndFlipMirrorsTheSprite) {
    auto quadrants =
        Sprite::Create(Texture::FromSurface(QuadrantSurface(100, 100, {RED, GREEN, BLUE, WHITE})));
    SpriteRenderer* r = AddSprite("S", quadrants);
    r->SetColor({1, 1, 1, 0.5f});
    r->SetFlipX(true);
    const FramePixels p = Frame(); // 80…120 × 180…220
    EXPECT_TRUE(Near(p.At(90, 190), {0, 128, 0, 255}));
    EXPECT_TRUE(Near(p.At(110, 190), {128, 0, 0, 255}));
    EXPECT_TRUE(Near(p.At(90, 210), {128, 128, 128, 255}));
}

// Two opposite corners are enough to tell the cases apart: unturned they are red and white, after
// one mirroring green and blue in an order that depends on the axis, and after a half turn white
// and red.
struct MirrorCase {
    std::string Name;
    Vec3 Scale;
    float Rotation;
    bool FlipX, FlipY;
    Rgba8 TopLeft, BottomRight;
};

class SpriteMirrorTest : public SpriteRendererTest, public testing::WithParamInterface<MirrorCase> {};

// The sprite covers 80…120 × 180…220, so both probes sit at the centres of their quadrants, 10
// pixels from the middle on each axis.
TEST_P(SpriteMirrorTest, NegativeScaleTurnsAndFlipsCombine) {
    const MirrorCase c = GetParam();
    SpriteRenderer* r = AddSprite(
        "S", Sprite::Create(Texture::FromSurface(QuadrantSurface(100, 100, {RED, GREEN, BLUE, WHITE}))));
    r->GetNode()->SetLocalScale(c.Scale);
    // The angle is in degrees and counter-clockwise: a quarter turn carries the green top right
    // corner to the top left.
    r->GetNode()->SetLocalRotation(c.Rotation);
    r->SetFlipX(c.FlipX);
    r->SetFlipY(c.FlipY);
    const FramePixels p = Frame();
    EXPECT_TRUE(Near(p.At(90, 190), c.TopLeft));
    EXPECT_TRUE(Near(p.At(110, 210), c.BottomRight));
}

// QuarterTurnAfterFlipX fixes the order of the two steps. Flipping first puts red at the top
// right, and the turn takes it to the top left; turning first would leave white there. SlightTurn
// keeps both probes in their quadrants, so a small angle must not be taken for a mirroring.
INSTANTIATE_TEST_SUITE_P(
    Mirrors, SpriteMirrorTest,
    testing::Values(MirrorCase{"NegativeScaleX", {-1, 1, 1}, 0, false, false, GREEN, BLUE},
                    MirrorCase{"NegativeScaleXUndoesFlipX", {-1, 1, 1}, 0, true, false, RED, WHITE},
                    MirrorCase{"NegativeScaleY", {1, -1, 1}, 0, false, false, BLUE, GREEN},
                    MirrorCase{"HalfTurnIsBothFlips", {1, 1, 1}, 180, false, false, WHITE, RED},
                    MirrorCase{"HalfTurnUndoesBothFlips", {1, 1, 1}, 180, true, true, RED, WHITE},
                    MirrorCase{"QuarterTurn", {1, 1, 1}, 90, false, false, GREEN, BLUE},
                    MirrorCase{"QuarterTurnAfterFlipX", {1, 1, 1}, 90, true, false, RED, WHITE},
                    MirrorCase{"SlightTurn", {1, 1, 1}, 10, false, false, RED, WHITE}),
    [](const testing::TestParamInfo<MirrorCase>& info) { return info.param.Name; });

TEST_F(SpriteRendererTest, HiddenRenderersDrawNothing) {
    AddSprite("Inactive", UnitSprite(RED), {-1.5f, 3})->GetNode()->SetActive(false);
    Node* hiddenParent = Node::Create("HiddenParent");
    AddSprite("UnderHidden", UnitSprite(RED), {0, 3}, 0, hiddenParent);
    hiddenParent->SetActive(false);
    AddSprite("Disabled", UnitSprite(RED), {1.5f, 3})->SetEnabled(false);
    // A renderer with a null sprite must be skipped without disturbing the others.
    AddSprite("NoSprite", nullptr, {0, 0});
    // Proves that the frame was drawn at all; otherwise an empty frame would pass every black
    // check.
    AddSprite("Visible", UnitSprite(GREEN), {0, -3});
    const FramePixels p = Frame();
    for (int x : {40, 100, 160})
        EXPECT_TRUE(Near(p.At(x, 80), BLACK)) << x;
    EXPECT_TRUE(Near(p.At(100, 200), BLACK));
    EXPECT_TRUE(Near(p.At(100, 320), GREEN));
}

TEST_F(SpriteRendererTest, FrameIsClearedToTheMainCameraBackground) {
    EXPECT_TRUE(Near(Frame().At(5, 5), BLACK)) << "the default camera clears to black";
    // The camera is added between two frames, so the second one must pick up the new main camera.
    Node::Create("Camera")->AddComponent<Camera>()->BackgroundColor = Color::Hex(0x3366CC);
    EXPECT_TRUE(Near(Frame().At(5, 5), {0x33, 0x66, 0xCC, 255}));
}

// Cameras are taken away one at a time to expose the next choice. The kept camera is created
// first, so the scene camera cannot win by age. One is removed by deactivating its node and the
// other by disabling the component, as either must rule a camera out.
TEST_F(SpriteRendererTest, MainCameraPrefersTheActiveSceneThenKeepAliveThenTheDefault) {
    Node* kept = Node::Create("KeptCamera");
    auto* keptCamera = kept->AddComponent<Camera>();
    SceneManager::KeepAlive(kept);
    Node* local = Node::Create("SceneCamera");
    auto* sceneCamera = local->AddComponent<Camera>();
    EXPECT_EQ(&Camera::Main(), sceneCamera);
    local->SetActive(false);
    EXPECT_EQ(&Camera::Main(), keptCamera);
    keptCamera->SetEnabled(false);
    Camera& fallback = Camera::Main();
    EXPECT_NE(&fallback, keptCamera);
    EXPECT_EQ(fallback.Position(), (Vec2{0, 0}));
    EXPECT_EQ(fallback.OrthographicSize, Camera::DEFAULT_ORTHOGRAPHIC_SIZE);
}

struct ConversionCase {
    Vec3 CameraPosition;
    float CameraSize;
    Vec3 World;
    Vec2 Screen;
};

// The second conversion starts from the computed screen point, so the round trip must return to
// the original world point.
class CameraConversionTest : public SpriteRendererTest, public testing::WithParamInterface<ConversionCase> {};

TEST_P(CameraConversionTest, WorldAndScreenPointsConvertBothWays) {
    const ConversionCase c = GetParam();
    Node* node = Node::Create("Camera");
    node->SetLocalPosition(c.CameraPosition);
    Camera* camera = node->AddComponent<Camera>();
    camera->OrthographicSize = c.CameraSize;
    const Vec2 screen = camera->WorldToScreenPoint(c.World);
    EXPECT_NEAR(screen.x, c.Screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.Screen.y, 1e-3f);
    const Vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, c.World.x, 1e-4f);
    EXPECT_NEAR(back.y, c.World.y, 1e-4f);
}

// With size 10 a unit is 20 pixels: (8, 9) seen from (3, -1) is 5 right and 10 up, so (100 + 100,
// 200 - 200) = (200, 0). Sizes of zero or below convert at the default 40 pixels a unit, so (1, 1)
// gives (140, 160).
INSTANTIATE_TEST_SUITE_P(Conversions, CameraConversionTest,
                         testing::Values(ConversionCase{{}, 5, {0, 0}, {100, 200}},
                                         ConversionCase{{}, 5, {0, 5}, {100, 0}},
                                         ConversionCase{{}, 5, {-2.5f, -5}, {0, 400}},
                                         ConversionCase{{3, -1}, 10, {3, -1}, {100, 200}},
                                         ConversionCase{{3, -1}, 10, {8, 9}, {200, 0}},
                                         ConversionCase{{}, 0, {0, 5}, {100, 0}}, // broken size: default
                                         ConversionCase{{}, -2, {1, 1}, {140, 160}}));

// No camera node exists here, so the default camera answers. Half its width is the size times the
// aspect, 5 × 0.5 = 2.5 units.
TEST_F(SpriteRendererTest, CameraSeesTheScreenShape) {
    Camera& camera = Camera::Main();
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
    EXPECT_FLOAT_EQ(camera.HalfWidth(), 2.5f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 40);
}

} // namespace
