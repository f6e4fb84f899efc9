#include <gtest/gtest.h>

#include "game/ui/MainGameUtils.h"
#include "tests/game/ui/ScreenSize.h"

namespace Quillfen::Purrvale::UI {
namespace {

struct ShapeCase {
    int Width, Height;
    float DeviceRatio;
    bool IsTablet;
    float RatioMultiplier, DeviceWidthMultiplier, CanvasWidth;
};

class MainGameUtilsTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MainGameUtilsTest, FiguresFollowTheScreenShape) {
    const ShapeCase& c = GetParam();
    ScreenSize screen(c.Width, c.Height);
    EXPECT_NEAR(MainGameUtils::deviceRatio(), c.DeviceRatio, 1e-3);
    EXPECT_EQ(MainGameUtils::isTablet(), c.IsTablet);
    EXPECT_NEAR(MainGameUtils::ratioMultiplier(), c.RatioMultiplier, 1e-3);
    EXPECT_NEAR(MainGameUtils::deviceWidthMultiplier(), c.DeviceWidthMultiplier, 1e-3);
    EXPECT_NEAR(MainGameUtils::canvasWidth(), c.CanvasWidth, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MainGameUtilsTest,
                         ::testing::Values(
                             // The layout's own shape.
                             ShapeCase{1080, 1920, 1.778f, false, 1, 1, 1080},
                             // A tall phone: taller than the layout, the canvas stays 1080 wide.
                             ShapeCase{1080, 2340, 2.167f, false, 1.219f, 1, 1080},
                             // A tablet: narrower figures and a wider canvas instead.
                             ShapeCase{1536, 2048, 1.333f, true, 1, 0.75f, 1440},
                             // Exactly 16:10 is still a phone; only shorter shapes are tablets.
                             ShapeCase{1200, 1920, 1.6f, false, 0.9f, 1, 1080}));

} // namespace
} // namespace Quillfen::Purrvale::UI
