#pragma once

namespace Engine {

// A rectangle in screen pixels, origin at the top left, y pointing down (as touches are).
struct ScreenRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
};

// Screen metrics as a phone reports them. The window or headless renderer reports the real
// figures when it opens; until then the screen is the 1080 × 1920 portrait reference at 60 Hz.
// Main thread only.
class Screen {
  public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;
    static constexpr int DEFAULT_REFRESH_RATE = 60;

    static int Width();
    static int Height();
    // In Hz; the default when the display did not say.
    static int RefreshRate();

    // The part of the screen that is not covered by a notch or rounded corners: the area the
    // renderer reported (the whole screen if none), clipped to the screen and to what lies
    // below the unsafe top band. Empty (zero size) when nothing is left.
    static ScreenRect SafeArea();

    // Renderer side. A size or rate of 0 or less is ignored (an unknown display mode).
    static void SetSize(int width, int height);
    static void SetRefreshRate(int hertz);
    static void SetReportedSafeArea(ScreenRect area);
    static void ClearReportedSafeArea();

    // An unsafe band of this many pixels at the top, as on a notched phone (--safe-area-top);
    // negative values count as 0.
    static void SetUnsafeTop(int pixels);
};

} // namespace Engine
