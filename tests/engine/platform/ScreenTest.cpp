/*
 * Checks the safe area that Screen works out from its size, an optional reported rectangle and a
 * band at the top, and how it treats unusable display figures. These inputs are static state, so
 * the fixture puts them back to their defaults after each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/Screen.h"

using Engine::Screen;
using Engine::ScreenRect;

namespace {

class ScreenTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        Screen::SetRefreshRate(Screen::DEFAULT_REFRESH_RATE);
        Screen::ClearReportedSafeArea();
        Screen::SetUnsafeTop(0);
    }
};

TEST_F(ScreenTest, SafeAreaCombinesTheReportAndTheUnsafeTopBand) {
    // An empty reported value means that no report is set, which differs from a report of zero
    // size.
    struct Case {
        const char* what;
        std::optional<ScreenRect> reported;
        int unsafeTop;
        ScreenRect expected;
    };
    // The lower of the two top edges wins and the bottom edge stays. A report from 90 with height
    // 2200 ends at 2290, so a band of 150 leaves 2290 - 150 = 2140. Results are clipped to the
    // screen, so a band of 5000 stops at 2340 with height 0.
    const Case cases[] = {
        {"nothing reported", std::nullopt, 0, {0, 0, 1080, 2340}},
        {"band only", std::nullopt, 132, {0, 132, 1080, 2208}},
        {"report only", ScreenRect{0, 90, 1080, 2200}, 0, {0, 90, 1080, 2200}},
        {"band inside the report's notch", ScreenRect{0, 90, 1080, 2200}, 60, {0, 90, 1080, 2200}},
        {"band below the report's notch", ScreenRect{0, 90, 1080, 2200}, 150, {0, 150, 1080, 2140}},
        {"report larger than the screen", ScreenRect{-10, -10, 2000, 3000}, 0, {0, 0, 1080, 2340}},
        {"band over the whole screen", std::nullopt, 5000, {0, 2340, 1080, 0}},
        {"negative band", std::nullopt, -40, {0, 0, 1080, 2340}},
    };
    Screen::SetSize(1080, 2340);
    for (const Case& c : cases) {
        // Both inputs are set on each round, so nothing carries over from the previous case.
        if (c.reported)
            Screen::SetReportedSafeArea(*c.reported);
        else
            Screen::ClearReportedSafeArea();
        Screen::SetUnsafeTop(c.unsafeTop);
        EXPECT_EQ(Screen::SafeArea(), c.expected) << c.what;
    }
}

TEST_F(ScreenTest, SafeAreaFollowsALaterResize) {
    Screen::SetUnsafeTop(100);
    Screen::SetSize(720, 1280);
    // The band is set before the size, yet the height is 1280 - 100 = 1180, so the area follows
    // the current size.
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 100, 720, 1180}));
}

TEST_F(ScreenTest, UnknownDisplayFiguresKeepTheLastKnownOnes) {
    Screen::SetSize(720, 1280);
    Screen::SetRefreshRate(120);
    // One zero and one negative figure, and neither may replace the stored size.
    Screen::SetSize(0, -1);
    Screen::SetRefreshRate(0);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_EQ(Screen::RefreshRate(), 120);
}

} // namespace
