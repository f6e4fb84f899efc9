/*
 * Reads a sprite's placement from its JSON sidecar and makes it fit an image. The two steps are
 * separate because ReadSidecar does not know the image's size: what it returns is unchecked until
 * Sanitised has run.
 */
#include "engine/render/SpriteMeta.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

float NonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Shrinks two opposite borders in proportion so together they fit in `size`.
void FitPair(float& a, float& b, int size) {
    // Borders of 60 and 40 in a size of 50 become 30 and 20. A zero sum returns early, before the
    // division.
    const float sum = a + b;
    if (sum <= size || sum <= 0)
        return;
    a *= size / sum;
    b *= size / sum;
}

} // namespace

SpriteMeta SpriteMeta::Sanitised(int imageWidth, int imageHeight) const {
    SpriteMeta m = *this;
    if (!std::isfinite(m.PixelsPerUnit) || m.PixelsPerUnit <= 0)
        m.PixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    if (!std::isfinite(m.Pivot.x) || !std::isfinite(m.Pivot.y))
        m.Pivot = {0.5f, 0.5f};

    const RectInt whole{0, 0, imageWidth, imageHeight};
    const RectInt asked = m.Region.value_or(whole);
    // 64-bit sums, so a huge width in a sidecar cannot overflow.
    const std::int64_t x0 = std::clamp<std::int64_t>(asked.X, 0, imageWidth);
    const std::int64_t y0 = std::clamp<std::int64_t>(asked.Y, 0, imageHeight);
    // Both edges are clamped, then subtracted: x -10 with width 30 on a 64-pixel image gives edges
    // 0 and 20, so a width of 20. A negative width leaves x1 at or below x0 and falls back to the
    // whole image.
    const std::int64_t x1 = std::clamp<std::int64_t>(std::int64_t(asked.X) + asked.W, 0, imageWidth);
    const std::int64_t y1 = std::clamp<std::int64_t>(std::int64_t(asked.Y) + asked.H, 0, imageHeight);
    m.Region = x1 > x0 && y1 > y0 ? RectInt{int(x0), int(y0), int(x1 - x0), int(y1 - y0)} : whole;

    SpriteBorder& b = m.Border;
    b = {NonNegative(b.Left), NonNegative(b.Top), NonNegative(b.Right), NonNegative(b.Bottom)};
    // Must follow the region's clipping, since the borders have to fit the clipped size, not the
    // one asked for.
    FitPair(b.Left, b.Right, m.Region->W);
    FitPair(b.Top, b.Bottom, m.Region->H);
    return m;
}

SpriteMeta SpriteMeta::ReadSidecar(const std::filesystem::path& pngFile) {
    std::filesystem::path file = pngFile;
    file += ".json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};

    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // The stream's state tells whether the file opened; reading through rdbuf() does not change
    // it.
    std::optional<Json> json = in ? ParseJson(text.str(), &error) : std::nullopt;
    if (!json) {
        Log::Error("ignoring the sprite sidecar " + file.string() + ": " + (in ? error : "cannot read it"));
        return {};
    }
    JsonReadOptions options;
    options.OnMismatch = [&file](std::string_view path, std::string_view expected) {
        Log::Error("sprite sidecar " + file.string() + ": '" + std::string(path) + "' needs " +
                   std::string(expected) + "; keeping the default");
    };
    SpriteMeta meta;
    if (!FromJsonValue(*json, meta, options)) {
        Log::Error("ignoring the sprite sidecar " + file.string() + ": not a JSON object");
        return {};
    }
    return meta;
}

} // namespace Engine
