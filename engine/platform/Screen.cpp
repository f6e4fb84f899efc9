/*
 * Keeps the screen's size, refresh rate and unsafe regions in one shared state that the setters
 * fill. The safe area is worked out on each request, so the setters may be called in any order.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <optional>

namespace Engine {
namespace {

struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    int refreshRate = Screen::DEFAULT_REFRESH_RATE;
    std::optional<ScreenRect> reportedSafeArea;
    int unsafeTop = 0;
};

ScreenState g_screen;

ScreenRect Intersect(ScreenRect a, ScreenRect b) {
    // Rectangles that do not overlap would give a negative width or height, hence the clamp to 0.
    int left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
    int right = std::min(a.X + a.Width, b.X + b.Width), bottom = std::min(a.Y + a.Height, b.Y + b.Height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

} // namespace

int Screen::Width() {
    return g_screen.width;
}
int Screen::Height() {
    return g_screen.height;
}
int Screen::RefreshRate() {
    return g_screen.refreshRate;
}

ScreenRect Screen::SafeArea() {
    const ScreenRect whole{0, 0, g_screen.width, g_screen.height};
    // Limited to the height so that the part below is never negative. On 1080 × 1920 with a band
    // of 100 and a reported area of {0, 50, 1080, 1800}, the result is {0, 100, 1080, 1750}.
    const int band = std::min(g_screen.unsafeTop, g_screen.height);
    const ScreenRect belowBand{0, band, g_screen.width, g_screen.height - band};
    return Intersect(Intersect(g_screen.reportedSafeArea.value_or(whole), whole), belowBand);
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    g_screen.width = width;
    g_screen.height = height;
}

void Screen::SetRefreshRate(int hertz) {
    if (hertz > 0)
        g_screen.refreshRate = hertz;
}

void Screen::SetReportedSafeArea(ScreenRect area) {
    g_screen.reportedSafeArea = area;
}
void Screen::ClearReportedSafeArea() {
    g_screen.reportedSafeArea.reset();
}
void Screen::SetUnsafeTop(int pixels) {
    g_screen.unsafeTop = std::max(pixels, 0);
}

} // namespace Engine
