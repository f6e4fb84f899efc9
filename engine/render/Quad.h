#pragma once
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace Engine {

class Texture;

// One image (or solid colour) drawn on a rectangle that a 2D transform places on screen.
// `Rect` is in local units with y up, so the top edge of the image lies at Rect.Y + Rect.H;
// `ToScreen` maps local units to screen pixels (origin top left, y down) and so carries
// the flip of y that every camera or canvas has.
struct Quad {
    // Null draws a solid quad in `Tint`.
    const Texture* Image = nullptr;
    // Texture pixels from the top-left corner; empty means the whole texture.
    RectF Region;
    Affine2 ToScreen;
    RectF Rect;
    // Multiplies the image colour; its alpha fades the quad.
    Color Tint = Color::White();
    bool FlipX = false;
    bool FlipY = false;
};

// Image fills, as progress bars and countdown rings use them.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, and
// for radial fills the side of the centre where the sweep begins.
enum class FillOrigin { Left, Right, Bottom, Top };

// Pixels of a sprite's edges that a sliced draw keeps unscaled.
struct SpriteBorder {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
};

template <class V> void Reflect(SpriteBorder& value, V& v) {
    v("l", value.Left);
    v("t", value.Top);
    v("r", value.Right);
    v("b", value.Bottom);
}

} // namespace Engine
