/*
 * Turns a PNG and its optional sidecar into an immutable, shared sprite. Load picks a density
 * variant from the screen's scale, measures it against the reference image and hands texture, meta
 * and scale to Create, which sanitises the meta before the private constructor stores it. Region,
 * border and pixels per unit stay in reference pixels, so the size getters ignore density, and
 * only TextureRegion and TextureBorder multiply by the stored scale.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/platform/Screen.h"
#include "engine/render/TextureCache.h"

namespace Engine {
namespace {

// The width and height a PNG file's header gives, without decoding it: a variant's scale
// is measured against the reference image's exact size, which rounding at render time
// would otherwise blur by a pixel.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type (8 bytes), then
    // width at offset 16 and height at 20, both big-endian. A shorter file fails the read.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != SIGNATURE[i])
            return false;
    auto big32 = [&](int at) {
        // The casts come before the shifts because a byte promotes to signed int, which a top byte
        // of 0x80 or more would overflow when shifted by 24.
        return static_cast<std::uint32_t>(header[at]) << 24 |
               static_cast<std::uint32_t>(header[at + 1]) << 16 |
               static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    const std::uint32_t w = big32(16), h = big32(20);
    // Zero would become a divisor in Load, and the upper limit keeps both values well inside int.
    if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const SpriteMeta& meta,
                                             Vec2 textureScale) {
    if (!texture)
        return nullptr;
    // Written as !(x > 0) so that NaN is rejected along with zero and negatives; the size is
    // divided by this scale below.
    if (!(textureScale.x > 0) || !(textureScale.y > 0) || !std::isfinite(textureScale.x) ||
        !std::isfinite(textureScale.y))
        textureScale = {1, 1};
    // Recovers the reference size from the texture: a 33-pixel variant of a 65-pixel image has
    // scale 33/65, and 33 / (33/65) rounds back to 65. The minimum of 1 keeps the whole-image
    // region from being empty.
    const int width = std::max(1, static_cast<int>(std::lround(texture->Width() / textureScale.x)));
    const int height = std::max(1, static_cast<int>(std::lround(texture->Height() / textureScale.y)));
    const SpriteMeta sanitised = meta.Sanitised(width, height);
    return std::shared_ptr<const Sprite>(new Sprite(std::move(texture), sanitised, textureScale));
}

std::shared_ptr<const Sprite> Sprite::Load(const std::filesystem::path& file, std::string_view,
                                           std::string& error) {
    const SpriteMeta meta = SpriteMeta::ReadSidecar(file);
    const float density = DensityFor(ScreenScale());
    if (density != 1.0f) {
        const std::filesystem::path variant = DensityFile(file, density);
        std::error_code ec;
        int width = 0, height = 0;
        if (std::filesystem::is_regular_file(variant, ec) && PngSize(file, width, height)) {
            // A variant's load error is dropped, so `error` only ever speaks of the reference
            // image.
            std::string ignored;
            if (std::shared_ptr<Texture> texture = TextureCache::Load(variant, &ignored)) {
                // Measured from the real sizes instead of taken from `density`, since an odd width
                // does not halve exactly. Computed before the texture is moved away.
                const Vec2 scale{static_cast<float>(texture->Width()) / static_cast<float>(width),
                                 static_cast<float>(texture->Height()) / static_cast<float>(height)};
                return Create(std::move(texture), meta, scale);
            }
        }
    }
    // The reference image serves every screen when it has no variant or the variant is broken.
    std::shared_ptr<Texture> texture = TextureCache::Load(file, &error);
    return texture ? Create(std::move(texture), meta) : nullptr;
}

float Sprite::ScreenScale() {
    return std::min(static_cast<float>(Screen::Width()) / Screen::DEFAULT_WIDTH,
                    static_cast<float>(Screen::Height()) / Screen::DEFAULT_HEIGHT);
}

float Sprite::DensityFor(float scale) {
    if (!(scale > 0) || !std::isfinite(scale))
        return 1.0f;
    float best = 1.0f;
    // Distance in logarithms compares ratios: at scale 0.667, density 1 is 0.405 away and 0.5 only
    // 0.288, so 0.5 wins. A tie keeps the earlier candidate, starting with the reference.
    float bestDistance = std::abs(std::log(scale));
    for (float density : ART_DENSITIES) {
        const float distance = std::abs(std::log(scale / density));
        if (distance < bestDistance) {
            best = density;
            bestDistance = distance;
        }
    }
    return best;
}

std::filesystem::path Sprite::DensityFile(const std::filesystem::path& file, float density) {
    if (density == 1.0f)
        return file;
    char suffix[32];
    // %g drops trailing zeros, so 0.5 gives "@0.5x".
    std::snprintf(suffix, sizeof suffix, "@%gx", static_cast<double>(density));
    std::filesystem::path variant = file;
    variant.replace_filename(file.stem().string() + suffix + file.extension().string());
    return variant;
}

// The meta must already be sanitised: Region() dereferences the optional region, and Size()
// divides by pixels per unit.
Sprite::Sprite(std::shared_ptr<Texture> texture, const SpriteMeta& sanitisedMeta, Vec2 textureScale)
    : m_texture(std::move(texture)), m_meta(sanitisedMeta), m_textureScale(textureScale) {}

RectF Sprite::TextureRegion() const {
    const RectInt r = Region();
    return {r.X * m_textureScale.x, r.Y * m_textureScale.y, r.W * m_textureScale.x, r.H * m_textureScale.y};
}

SpriteBorder Sprite::TextureBorder() const {
    const SpriteBorder& b = m_meta.Border;
    return {b.Left * m_textureScale.x, b.Top * m_textureScale.y, b.Right * m_textureScale.x,
            b.Bottom * m_textureScale.y};
}

Vec2 Sprite::Size() const {
    const RectInt r = Region();
    return {r.W / m_meta.PixelsPerUnit, r.H / m_meta.PixelsPerUnit};
}

RectF Sprite::LocalRect() const {
    const Vec2 size = Size();
    // A pivot of (0.5, 0) on a 2 by 3 sprite gives {-1, 0, 2, 3}: centred across, standing on the
    // node's position.
    return {-m_meta.Pivot.x * size.x, -m_meta.Pivot.y * size.y, size.x, size.y};
}

} // namespace Engine
