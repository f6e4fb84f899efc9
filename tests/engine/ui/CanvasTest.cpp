/*
 * Checks how a canvas derives its scale and size from the screen, and how a canvas nested in
 * another behaves. The scale cases set the screen first, then build a canvas with a given match
 * value and compare its factor and its size in canvas units. The nesting test shows that the inner
 * canvas is laid out by the outer one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

// Match runs from 0, fit the width, to 1, fit the height. CanvasSize is the screen size divided by
// Scale.
struct ScaleCase {
    std::string Name;
    int Width, Height;
    float Match;
    float Scale;
    Vec2 CanvasSize;
};

// Found by GoogleTest through the parameter's namespace; without it a failure would print the
// struct as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.Name;
}

class CanvasScaleTest : public UiTest, public testing::WithParamInterface<ScaleCase> {};

// For the 1080 × 2340 phone the fits are 1080 / 1080 = 1 and 2340 / 1920 = 1.21875. Fitting the
// height leaves 1080 / 1.21875 = 886.15 units of width.
TEST_P(CanvasScaleTest, MatchBlendsWidthAndHeightFits) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.Width, c.Height);
    Canvas* canvas = MakeCanvas("Canvas", c.Match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.Scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.CanvasSize.x, 0.1f);
    EXPECT_NEAR(canvas->Size().y, c.CanvasSize.y, 0.1f);
}

// A tall phone and a tablet against the 1080 × 1920 reference. Match 0.5 is the geometric
// mean of the width and height fits.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    testing::Values(ScaleCase{"PhoneFitsWidth", 1080, 2340, 0, 1, {1080, 2340}},
                    ScaleCase{"PhoneFitsHeight", 1080, 2340, 1, 1.21875f, {886.15f, 1920}},
                    ScaleCase{"PhoneBetween", 1080, 2340, 0.5f, std::sqrt(1.21875f), {978.29f, 2119.63f}},
                    ScaleCase{"TabletFitsWidth", 1536, 2048, 0, 1.422222f, {1080, 1440}},
                    ScaleCase{"TabletFitsHeight", 1536, 2048, 1, 1.066667f, {1440, 1920}},
                    ScaleCase{"TabletBetween", 1536, 2048, 0.5f, 1.231693f, {1247.06f, 1662.75f}},
                    ScaleCase{"HalfReferenceWindow", 540, 960, 0.5f, 0.5f, {1080, 1920}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.Name; });

using CanvasTest = UiTest;

// The inner square is centred in 1080 × 1920, so its corner is at ((1080 - 100) / 2, (1920 - 100)
// / 2) = (490, 910).
TEST_F(CanvasTest, OnlyTheOutermostCanvasIsARoot) {
    Canvas* outer = MakeCanvas("Outer");
    Canvas* inner = MakeRectWith<Canvas>(outer->GetNode(), "Inner", {100, 100});
    EXPECT_TRUE(outer->IsRootCanvas());
    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(Canvas::RootOf(*inner->GetNode()), outer);
    // The inner canvas is an ordinary rectangle of the outer one.
    EXPECT_TRUE(
        RectNear(inner->GetNode()->GetComponent<RectTransform>()->CanvasRect(), {490, 910, 100, 100}));
}

} // namespace
