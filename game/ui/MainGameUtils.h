#pragma once

namespace Quillfen::Purrvale::UI {

// Screen-shape figures against the 1080 × 1920 portrait layout, read from the screen's pixel
// size at each call, so they follow a window resize. Gameplay places the cat and scales
// effects by them; tablet-shaped screens (shorter than 16:10) keep the layout's height and
// widen the canvas instead of stretching it.
class MainGameUtils {
  public:
    static constexpr float REFERENCE_CANVAS_WIDTH = 1080;
    // Height over width below which a screen counts as a tablet.
    static constexpr float TABLET_MAX_RATIO = 1.6f;

    // Screen height / width.
    static float deviceRatio();
    static bool isTablet();
    // How much taller than 16:9 the screen is; 1 on a tablet.
    static float ratioMultiplier();
    // How much narrower than 16:9 a tablet is; 1 on a phone.
    static float deviceWidthMultiplier();
    // The canvas width in layout units: 1080, wider on a tablet.
    static float canvasWidth();

  private:
    // (h × 9) / (w × 16): the screen's height relative to a 16:9 portrait screen.
    static float HeightOver16By9();
};

} // namespace Quillfen::Purrvale::UI
