/*
 * Derives scale factors from the screen's height and width, splitting on isTablet so that at least
 * one of ratioMultiplier and deviceWidthMultiplier is 1.
 */
#include "game/ui/MainGameUtils.h"

#include "engine/platform/Screen.h"

namespace Quillfen::Purrvale::UI {

float MainGameUtils::HeightOver16By9() {
    return (static_cast<float>(Engine::Screen::Height()) * 9) /
           (static_cast<float>(Engine::Screen::Width()) * 16);
}

float MainGameUtils::deviceRatio() {
    return static_cast<float>(Engine::Screen::Height()) / static_cast<float>(Engine::Screen::Width());
}

bool MainGameUtils::isTablet() {
    return deviceRatio() < TABLET_MAX_RATIO;
}

float MainGameUtils::ratioMultiplier() {
    return isTablet() ? 1.0f : HeightOver16By9();
}

float MainGameUtils::deviceWidthMultiplier() {
    return isTablet() ? HeightOver16By9() : 1.0f;
}

float MainGameUtils::canvasWidth() {
    // On a 1536 × 2048 screen HeightOver16By9 gives 18432 / 24576 = 0.75, so the canvas is 1080 /
    // 0.75 = 1440 wide.
    return isTablet() ? REFERENCE_CANVAS_WIDTH / HeightOver16By9() : REFERENCE_CANVAS_WIDTH;
}

} // namespace Quillfen::Purrvale::UI
