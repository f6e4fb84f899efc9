#pragma once

namespace Quillfen::Songlark {

// How ScaleWithScreen scales its object against the 1080 × 1920 layout. W is how much wider
// than the layout the screen is for its height, H how much taller for its width (H = 1 / W).
enum class ScaleMode {
    // Scale 1.
    None = 0,
    // W on both axes.
    MatchWidth = 1,
    // H on both axes.
    MatchHeight = 2,
    // Width kept, height H.
    KeepWidth = 3,
    // Width W, height kept.
    KeepHeight = 4,
    // W on both axes, never above 1.
    MatchWidthAndPortrait = 5,
    // Width W; height W when that is below 1, else kept.
    MatchWidthAndKeepHeight = 6,
    // H on both axes, never above 1.
    MatchHeightMax1 = 7,
};

} // namespace Quillfen::Songlark
