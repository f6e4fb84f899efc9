/*
 * Checks how anchors, pivot, position and size turn into rectangles, and how those follow scale,
 * rotation, screen size and changes of parent. Tests set up nodes under a 1080 × 1920 canvas and
 * compare the results with figures worked out by hand. Rectangles are computed on demand as well
 * as kept by Canvas::UpdateLayout, and the two have to agree. Canvas and local rectangles have y
 * up, screen rectangles y down from the top.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

struct LayoutCase {
    std::string Name;
    // Anchors are fractions of the parent's rectangle and mark out an area in it; the pivot is a
    // fraction of the rectangle itself. The size is the anchor area's size plus SizeDelta, and the
    // pivot point sits at the same fraction of the anchor area, moved by AnchoredPosition.
    Vec2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
    // In canvas units from the canvas's bottom-left corner, y up.
    RectF Expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.Name;
}

class RectLayoutTest : public UiTest, public testing::WithParamInterface<LayoutCase> {};

// Under a 400 × 400 panel in the middle of the 1080 × 1920 canvas: (340, 760) to (740, 1160).
TEST_P(RectLayoutTest, AnchorsPivotAndSizeGiveTheRectangle) {
    const LayoutCase& c = GetParam();
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->GetNode(), "Panel", {400, 400});
    RectTransform* rect = Node::Create("Rect", panel->GetNode())->AddComponent<RectTransform>();
    rect->SetAnchors(c.AnchorMin, c.AnchorMax);
    rect->SetPivot(c.Pivot);
    rect->SetAnchoredPosition(c.AnchoredPosition);
    rect->SetSizeDelta(c.SizeDelta);
    // Read before UpdateLayout has run, so this is the rectangle computed on demand from the
    // parents.
    EXPECT_TRUE(RectNear(rect->CanvasRect(), c.Expected));

    // The layout the canvas keeps for drawing agrees with the one computed on demand.
    canvas->UpdateLayout();
    EXPECT_TRUE(RectNear(rect->Frame().Rect, rect->Rect()));
    EXPECT_EQ(rect->AnchoredPosition(), c.AnchoredPosition);
}

// TopRightCorner, for example: the anchor is the panel's corner (740, 1160), and moving it by
// (-20, -30) gives (720, 1130). The pivot (1, 1) makes that the box's top right, so a 100 × 50 box
// starts at (620, 1080). In StretchedWithAMargin the 400 × 400 area less (40, 60) leaves 360 ×
// 340, centred on (540, 950), hence (360, 780).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    testing::Values(
        LayoutCase{
            "CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        LayoutCase{"MovedFromTheCentre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {30, -40},
                   {200, 100},
                   {470, 870, 200, 100}},
        LayoutCase{
            "StretchedOverTheParent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {340, 760, 400, 400}},
        LayoutCase{
            "StretchedWithAMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {-40, -60}, {360, 780, 360, 340}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {620, 1080, 100, 50}},
        LayoutCase{"BottomStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 80}, {340, 800, 400, 80}},
        LayoutCase{
            "LeftHalfPivotOnTheLeft", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {340, 760, 200, 400}},
        LayoutCase{"PivotInTheCornerMovesTheBox",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {100, 100},
                   {540, 960, 100, 100}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.Name; });

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, OffsetsSetTheCornersFromTheAnchorArea) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = Node::Create("Rect", canvas->GetNode())->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    // An uneven pivot, because the offsets must set the corners wherever the pivot is. The right
    // edge is 1080 - 30 = 1050 and the top 1920 - 40 = 1880, which from (10, 20) leaves 1040 ×
    // 1860.
    rect->SetPivot({0.25f, 0.75f});
    rect->SetOffsetMin({10, 20});
    // Must leave the other corner alone: OffsetMin is still expected to read (10, 20) afterwards.
    rect->SetOffsetMax({-30, -40});
    EXPECT_TRUE(RectNear(rect->CanvasRect(), {10, 20, 1040, 1860}));
    EXPECT_EQ(rect->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rect->OffsetMax(), (Vec2{-30, -40}));
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheNodeApplyAroundThePivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect(canvas->GetNode(), "Box", {200, 100});
    box->GetNode()->SetLocalScale({2, 2, 1});
    // The parent's scale doubles the child's offset as well as its size: 50 becomes 100, so its
    // centre is at (640, 960) and its box is 100 × 100.
    RectTransform* child = MakeRect(box->GetNode(), "Child", {50, 50}, {50, 0});
    EXPECT_TRUE(RectNear(box->CanvasRect(), {340, 860, 400, 200}));
    EXPECT_TRUE(RectNear(child->CanvasRect(), {590, 910, 100, 100}));
    // Scale goes back to 1 first, so the quarter turn alone accounts for the swapped sides, 200 ×
    // 100 becoming 100 × 200 about the same centre.
    box->GetNode()->SetLocalScale({1, 1, 1});
    box->GetNode()->SetLocalRotation(90);
    EXPECT_TRUE(RectNear(box->CanvasRect(), {490, 860, 100, 200}));
}

TEST_F(RectTransformTest, ScreenRectFollowsTheCanvasScaleWithYDown) {
    // Half the canvas size each way, so one canvas unit is half a pixel. The rectangle's top is at
    // 960 + 500 + 50 = 1510 units, 410 below the canvas top, which gives 205 pixels.
    Screen::SetSize(540, 960);
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect(canvas->GetNode(), "Rect", {200, 100}, {0, 500});
    EXPECT_TRUE(RectNear(rect->ScreenRect(), {220, 205, 100, 50}));
    // This is the rectangle's top-left screen corner. Local coordinates count from the pivot with
    // y up, hence (-100, 50).
    const std::optional<Vec2> local = rect->ScreenToLocal({220, 205});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, -100, 0.01f);
    EXPECT_NEAR(local->y, 50, 0.01f);
}

TEST_F(RectTransformTest, AMoveOfTheNodeBecomesTheAnchoredPositionAndCornersFollowTheParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->GetNode(), "Panel", {400, 400});
    RectTransform* corner = MakeRect(panel->GetNode(), "Corner", {40, 40}, {-20, -20});
    corner->SetAnchors({1, 1}, {1, 1});
    // The layout has to place the node first, since the move below is added to the local position
    // it gives.
    canvas->UpdateLayout();

    // As a tween would move it: 10 units right of where the layout put it.
    Node* node = corner->GetNode();
    node->SetLocalPosition(node->LocalPosition() + Vec3{10, 0});
    EXPECT_EQ(corner->AnchoredPosition(), (Vec2{-10, -20}));

    // A rectangle that has never been laid out keeps a move made to its node too.
    RectTransform* fresh = MakeRect(panel->GetNode(), "Fresh", {40, 40});
    fresh->GetNode()->SetLocalPosition({50, 80, 0});
    canvas->UpdateLayout();
    // The anchors are at the parent's centre here, so the local position and the anchored position
    // are the same numbers.
    EXPECT_EQ(fresh->AnchoredPosition(), (Vec2{50, 80}));

    // The parent grows: the corner stays at its anchored place from the top-right corner.
    panel->SetSizeDelta({600, 400});
    canvas->UpdateLayout();
    EXPECT_TRUE(RectNear(corner->CanvasRect(), {810, 1120, 40, 40}));
    EXPECT_EQ(corner->AnchoredPosition(), (Vec2{-10, -20}));
}

TEST_F(RectTransformTest, ReParentingKeepsTheScreenPlaceOrTheAnchoredPositionAsAsked) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left = MakeRect(canvas->GetNode(), "Left", {400, 400}, {-300, 0});
    RectTransform* right = MakeRect(canvas->GetNode(), "Right", {200, 200}, {300, 500});
    // Anchored to its parent's bottom-left corner, which is a different reference in each.
    RectTransform* button = MakeRect(left->GetNode(), "Button", {100, 50}, {40, 60});
    button->SetAnchors({0, 0}, {0, 0});
    canvas->UpdateLayout();
    const RectF onScreen = button->ScreenRect();

    // With true the place on screen is kept and the anchored position is rewritten. The button's
    // pivot is at (80, 820) on the canvas and Right's bottom-left corner at (740, 1360), so the
    // difference is (-660, -540).
    button->GetNode()->SetParent(right->GetNode(), true);
    canvas->UpdateLayout();
    EXPECT_TRUE(RectNear(button->ScreenRect(), onScreen));
    EXPECT_EQ(button->AnchoredPosition(), (Vec2{-660, -540}));

    // Without the flag the numbers are kept and the button moves. From Left's corner (40, 760) the
    // pivot lands at (-620, 220), and half of 100 × 50 less gives (-670, 195).
    button->GetNode()->SetParent(left->GetNode());
    canvas->UpdateLayout();
    EXPECT_EQ(button->AnchoredPosition(), (Vec2{-660, -540})) << "kept, now measured in the left panel";
    EXPECT_TRUE(RectNear(button->CanvasRect(), {-670, 195, 100, 50}));
}

TEST_F(RectTransformTest, NodesOutsideACanvasHaveNoRectangleAndPlainNodesFillTheirParent) {
    RectTransform* loose = Node::Create("Loose")->AddComponent<RectTransform>();
    EXPECT_FALSE(loose->ComputeFrame());
    EXPECT_TRUE(loose->ScreenRect().Empty());

    Canvas* canvas = MakeCanvas();
    Node* group = Node::Create("Group", MakeRect(canvas->GetNode(), "Panel", {400, 400})->GetNode());
    // Group has no RectTransform, so a child stretched over it takes the panel's 400 × 400,
    // shifted up by this 100: 760 becomes 860.
    group->SetLocalPosition({0, 100});
    RectTransform* inside = Node::Create("Inside", group)->AddComponent<RectTransform>();
    inside->SetAnchors({0, 0}, {1, 1});
    inside->SetSizeDelta({});
    EXPECT_TRUE(RectNear(inside->CanvasRect(), {340, 860, 400, 400}));
}

TEST_F(RectTransformTest, SetSizeGivesTheSizeWhateverTheAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = Node::Create("Rect", canvas->GetNode())->AddComponent<RectTransform>();
    // The anchors span the canvas's full width and no height, so SizeDelta must come out as 300 -
    // 1080 = -780 across and 120 - 0 = 120 up.
    rect->SetAnchors({0, 0.5f}, {1, 0.5f});
    rect->SetSize({300, 120});
    EXPECT_TRUE(RectNear(rect->Rect(), {-150, -60, 300, 120}));
    EXPECT_EQ(rect->SizeDelta(), (Vec2{-780, 120}));
}

} // namespace
