/*
 * Scrolls tall content with injected drags and checks where it ends up, how it glides or springs
 * back, and what listeners and a scrollbar are told. The fixture starts with clamped movement and
 * no inertia, so that finger travel maps exactly to scrolling; tests of the other behaviours
 * switch them on. Drag and StepSeconds run the frames, and Scrolled reads the result from the
 * content's anchored position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

// Counts the drag events it hears, beside a scroll view on the same node.
struct DragCounter final : Behaviour, DragHandler {
    // The handlers below do nothing but count, leaving the scrolling to the view beside them.
    int Begins = 0, Drags = 0, Ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++Begins; }
    void OnDrag(PointerEventData&) override { ++Drags; }
    void OnEndDrag(PointerEventData&) override { ++Ends; }
};

// A 600 × 1000 view in the middle of the screen, (240, 460) to (840, 1460) in screen
// pixels, onto content 3000 tall hanging from its top: 2000 units of room to scroll.
class ScrollViewTest : public UiTest {
  protected:
    // The content's 3000 less the view's 1000.
    static constexpr float ROOM = 2000;

    void SetUp() override {
        UiTest::SetUp();
        Image* view = MakeRectWith<Image>(MakeCanvas()->GetNode(), "View", {600, 1000});
        view->GetNode()->AddComponent<RectMask>();
        Content = MakeRect(view->GetNode(), "Content", {0, 3000});
        // Stretched across the view's top edge, so the width of 0 above means as wide as the view.
        // With the pivot also at the top, the anchored y is 0 at the start and grows as the
        // content moves up.
        Content->SetAnchors({0, 1}, {1, 1});
        Content->SetPivot({0.5f, 1});
        View = view->GetNode()->AddComponent<ScrollView>();
        View->SetContent(Content->GetNode());
        View->SetMovementType(MovementType::Clamped);
        View->SetInertia(false);
        Step();
    }

    // Down at `from`, moving evenly over `frames` frames, up at `to`.
    static void Drag(Vec2 from, Vec2 to, int frames) {
        Input::InjectPointerDown(0, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            // The cast keeps this from being an integer division, which would give 0 until the
            // last step. At i == frames the finger is at `to`, so the release adds no movement.
            // With 0 frames there would be no moves at all.
            Input::InjectPointerMove(0, from + (to - from) * (float(i) / frames));
            Step();
        }
        Input::InjectPointerUp(0, to);
        Step();
    }
    static void StepSeconds(float seconds) {
        // Counts 60 frames to the second and drops any part of a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            Step();
    }
    // 0 at the top, ROOM at the bottom, negative when the content is pulled down past its top
    // edge.
    float Scrolled() const { return Content->AnchoredPosition().y; }

    ScrollView* View = nullptr;
    RectTransform* Content = nullptr;
};

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAndStopsAtTheEdgesWhenClamped) {
    Drag({540, 1200}, {540, 900}, 6);
    EXPECT_NEAR(Scrolled(), 300, 0.01f) << "finger up 300 pixels: content up 300 units";
    // Pulls 500 down with just 300 to go back, so the edge has to take up the other 200.
    Drag({540, 900}, {540, 1400}, 6);
    EXPECT_NEAR(Scrolled(), 0, 0.01f) << "the top edge holds";
    View->SetVerticalNormalizedPosition(0);
    Drag({540, 1400}, {540, 600}, 6);
    EXPECT_NEAR(Scrolled(), ROOM, 0.01f) << "the bottom edge holds";
}

TEST_F(ScrollViewTest, EveryDragHandlerOnTheNodeFollowsTheDrag) {
    auto* counter = View->GetNode()->AddComponent<DragCounter>();
    Drag({540, 1200}, {540, 900}, 6);
    EXPECT_NEAR(Scrolled(), 300, 0.01f);
    EXPECT_EQ(counter->Begins, 1);
    // One for each of the six moves.
    EXPECT_EQ(counter->Drags, 6);
    EXPECT_EQ(counter->Ends, 1);
}

TEST_F(ScrollViewTest, PulledPastAnEdgeTheElasticContentLagsAndSpringsBackInside) {
    // Inertia stays off from SetUp, so the spring back must work without it.
    View->SetMovementType(MovementType::Elastic);
    Input::InjectPointerDown(0, {540, 900});
    Step();
    // Pulls down 400 in all from the top edge, so the whole movement is past the edge.
    for (int i = 1; i <= 8; ++i) {
        Input::InjectPointerMove(0, {540, 900.0f + 50 * i});
        Step();
    }
    const float stretched = Scrolled();
    EXPECT_LT(stretched, -50) << "the content follows the pull";
    EXPECT_GT(stretched, -400) << "but less far than the finger went";
    Input::InjectPointerUp(0, {540, 1300});
    Step();
    StepSeconds(1);
    EXPECT_NEAR(Scrolled(), 0, 0.5f);
    EXPECT_EQ(View->Velocity(), Vec2{});
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowsDownAndStaysInBounds) {
    View->SetInertia(true);
    Drag({540, 1300}, {540, 1000}, 5);
    const float released = Scrolled();
    EXPECT_GT(View->Velocity().y, 100);
    Step();
    EXPECT_GT(Scrolled(), released) << "it glides on after the finger lifts";
    StepSeconds(1);
    const float later = View->Velocity().y;
    // The finger moved 300 in 5 frames, 60 a frame or 3600 a second at 60 frames. About a second
    // later less than half of that, 1800, may be left.
    EXPECT_LT(later, 0.5f * 300 * 60 / 5);
    StepSeconds(6);
    EXPECT_EQ(View->Velocity(), Vec2{}) << "it comes to rest";
    EXPECT_GE(Scrolled(), 0);
    EXPECT_LE(Scrolled(), ROOM);

    // A fling towards the end stops at the end.
    View->SetVerticalNormalizedPosition(0.1f);
    Drag({540, 1300}, {540, 700}, 3);
    StepSeconds(5);
    EXPECT_NEAR(Scrolled(), ROOM, 0.01f);
}

TEST_F(ScrollViewTest, TheNormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    std::vector<Vec2> heard;
    View->OnValueChanged().Connect([&heard](Vec2 position) { heard.push_back(position); });
    EXPECT_FLOAT_EQ(View->VerticalNormalizedPosition(), 1);
    View->SetVerticalNormalizedPosition(0.25f);
    // The normalised position runs against the scrolled distance: 0.25 from the bottom is 0.75 ×
    // 2000 = 1500 from the top.
    EXPECT_NEAR(Scrolled(), 0.75f * ROOM, 0.01f);
    EXPECT_NEAR(View->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].y, 0.25f, 1e-4f);
    Step();
    EXPECT_EQ(heard.size(), 1u) << "nothing moved, nothing heard";

    // Content shorter than the view has nowhere to go and rests at its pivot's edge.
    Content->SetSizeDelta({0, 500});
    Step();
    EXPECT_NEAR(Scrolled(), 0, 0.01f);
    // Reads 0 although the content is at the top, unlike the 1 that long content gives there.
    EXPECT_FLOAT_EQ(View->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollViewTest, AScrollbarShowsThePositionAndDraggingItScrolls) {
    // A bar along the right edge of the view; its handle fills the bar across.
    RectTransform* bar = MakeRect(View->GetNode(), "Bar", {40, 1000}, {280, 0});
    RectTransform* handle = MakeRect(bar->GetNode(), "Handle", {0, 0});
    handle->SetAnchors({0, 0}, {1, 1});
    handle->GetNode()->AddComponent<Image>();
    auto* scrollbar = bar->GetNode()->AddComponent<Scrollbar>();
    scrollbar->SetDirection(ScrollbarDirection::BottomToTop);
    scrollbar->SetHandle(handle->GetNode());
    // The first place is for a horizontal bar, which this view goes without.
    View->SetScrollbars(nullptr, bar->GetNode());
    Step();
    // The handle's share of the bar is the visible share of the content, 1000 of 3000.
    EXPECT_NEAR(scrollbar->Size(), 1.0f / 3, 1e-4f);
    EXPECT_FLOAT_EQ(scrollbar->Value(), 1);
    // With y up, Bottom() is the edge with the larger y, which is the upper one on screen; the
    // view's top is at 960 + 500 = 1460.
    EXPECT_NEAR(handle->CanvasRect().Bottom(), 1460, 0.01f) << "the handle is at the top of the bar";

    View->SetVerticalNormalizedPosition(0.5f);
    Step();
    EXPECT_NEAR(scrollbar->Value(), 0.5f, 1e-4f);

    // Grab the handle at its centre and pull it down to the bottom of the bar.
    const RectF grip = handle->ScreenRect();
    const Vec2 centre{grip.X + grip.W / 2, grip.Y + grip.H / 2};
    // The handle is a third of the 1000 bar, so it has 2000 / 3 of travel. From the middle, half
    // of that, 1000 / 3, is left to the bottom, and y grows downwards on screen.
    Drag(centre, centre + Vec2{0, 1000.0f / 3}, 4);
    EXPECT_NEAR(scrollbar->Value(), 0, 1e-3f);
    EXPECT_NEAR(Scrolled(), ROOM, 0.5f);
}

} // namespace
