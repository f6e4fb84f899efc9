#pragma once
#include <filesystem>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Quad.h"
#include "engine/render/Rect.h"

namespace Engine {

// How an image is cut and placed as a sprite: the sidecar file "<image>.png.json", e.g.
// {"pixelsPerUnit": 200, "pivot": {"x": 0.5, "y": 0}, "border": {"l": 8, "t": 8, "r": 8, "b": 8},
//  "region": {"x": 0, "y": 0, "w": 64, "h": 64}}. Every key is optional.
struct SpriteMeta {
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

    float PixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    // Normalised within the region, from its bottom-left corner: (0.5, 0.5) is the centre.
    Vec2 Pivot{0.5f, 0.5f};
    // Unscaled edges for sliced drawing, in pixels.
    SpriteBorder Border;
    // The part of the image in pixels from its top-left corner; the whole image when absent.
    std::optional<RectInt> Region;

    template <class V> void Reflect(V& v) {
        v("pixelsPerUnit", PixelsPerUnit);
        v("pivot", Pivot);
        v("border", Border);
        v("region", Region);
    }

    // The same values made safe for an image of this size: the region clipped to the image
    // (the whole image when nothing is left), a non-positive or non-finite pixels-per-unit
    // back to the default, a non-finite pivot back to the centre, and borders clamped so
    // opposite edges never overlap.
    SpriteMeta Sanitised(int imageWidth, int imageHeight) const;

    // The sidecar beside `pngFile`, or the defaults when there is none. A sidecar that
    // cannot be read or parsed is logged and ignored as a whole; a value that does not fit
    // its field is logged and that field keeps its default.
    static SpriteMeta ReadSidecar(const std::filesystem::path& pngFile);
};

} // namespace Engine
