#pragma once

namespace Engine {

// A rectangle of floats: in screen pixels (origin top left, y down) or in a quad's local
// units (y up, X/Y the bottom-left corner), as the call taking it says.
struct RectF {
    float X = 0, Y = 0, W = 0, H = 0;
    constexpr bool operator==(const RectF&) const = default;
    constexpr bool Empty() const { return W <= 0 || H <= 0; }
    constexpr float Right() const { return X + W; }
    constexpr float Bottom() const { return Y + H; }
};

// A rectangle of whole pixels in an image, measured from its top-left corner.
struct RectInt {
    int X = 0, Y = 0, W = 0, H = 0;
    constexpr bool operator==(const RectInt&) const = default;
    constexpr bool Empty() const { return W <= 0 || H <= 0; }
};

template <class V> void Reflect(RectInt& value, V& v) {
    v("x", value.X);
    v("y", value.Y);
    v("w", value.W);
    v("h", value.H);
}

} // namespace Engine
