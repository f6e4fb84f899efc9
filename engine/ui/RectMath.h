#pragma once
#include <algorithm>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

// Small geometry shared by layout, drawing and pointer tests of UI rectangles.
namespace Engine {

// The smallest upright rectangle around `rect` after `transform` (a turned rectangle's box).
inline RectF TransformedBounds(const Affine2& transform, const RectF& rect) {
    const Vec2 corners[4] = {transform.Apply({rect.X, rect.Y}), transform.Apply({rect.Right(), rect.Y}),
                             transform.Apply({rect.X, rect.Bottom()}),
                             transform.Apply({rect.Right(), rect.Bottom()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Edges count as inside, so a point on the border between two touching rectangles hits both.
inline bool Contains(const RectF& rect, Vec2 point) {
    return point.x >= rect.X && point.x <= rect.Right() && point.y >= rect.Y && point.y <= rect.Bottom();
}

// The point in the local units of a rectangle drawn with `toScreen`; nothing when the
// transform squashes it flat (a scale of 0), where no point lies on it.
inline std::optional<Vec2> ScreenToLocal(const Affine2& toScreen, Vec2 screen) {
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0)
        return std::nullopt;
    return toScreen.Inverse().Apply(screen);
}

// Whether a screen point lies on a rectangle drawn with `toScreen`, turned or not.
inline bool HitsRect(const Affine2& toScreen, const RectF& rect, Vec2 screen) {
    const std::optional<Vec2> local = ScreenToLocal(toScreen, screen);
    return local && Contains(rect, *local);
}

} // namespace Engine
