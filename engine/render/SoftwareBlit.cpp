/*
 * Draws images and solid colours straight into the memory of a 32-bit ARGB surface. Image handles
 * upright rectangles, Turned handles parallelograms and Fill handles plain colour; each first cuts
 * its target to the clip and the frame, which keeps the writes inside the surface. Image then
 * picks a row loop specialised for channel order, tint and fade, which blends four pixels at a
 * time where SSE2 exists and one at a time otherwise. Frames or images in other pixel formats are
 * left undrawn.
 */
#include "engine/render/SoftwareBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {
namespace {

// Source pixels of a scaled row gathered at a time, on the stack.
constexpr int GATHER_PIXELS = 256;

// x × y / 255, rounded.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    // Adding t / 256 back before the shift makes it divide by 255 rather than 256: 255 × 255 gives
    // 65153, then 65407, then 255, so full intensity stays full.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet get a size of 0 instead of a negative one: spans 0 to 10 and 20
    // to 30 give x0 = 20, x1 = 10 and width 0. Callers test for that before drawing.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Source over: the pixel's colour by its alpha, what was there by the rest. Red and blue
// are blended together in one word, as SDL's own blitter does, in 1/256 steps.
inline std::uint32_t Over(std::uint32_t under, std::uint32_t pixel, std::uint32_t a) {
    // A darker pixel makes the difference wrap below zero; the masks drop the stray high bits, so
    // the sum still comes out right. Green 100 over 200 at alpha 128 gives 200 − 50 = 150. Alpha
    // 255 would fall one step short (255 over 0 gives 254), so callers store opaque pixels
    // directly.
    const std::uint32_t rb =
        ((under & 0xFF00FF) + (((pixel & 0xFF00FF) - (under & 0xFF00FF)) * a >> 8)) & 0xFF00FF;
    const std::uint32_t g = ((under & 0xFF00) + (((pixel & 0xFF00) - (under & 0xFF00)) * a >> 8)) & 0xFF00;
    const std::uint32_t ua = under >> 24;
    // The new alpha cannot pass 255, because the second term is at most 255 − a, so nothing is
    // lost in the shift to the top byte.
    return (a + (ua * (255 - a) >> 8)) << 24 | rb | g;
}

// One image pixel as ARGB with its alpha faded and its colour tinted.
template <bool SwapRedBlue, bool Tinted, bool Faded>
inline std::uint32_t Shade(std::uint32_t pixel, const BlitStyle& style, std::uint32_t& a) {
    // The faded alpha goes out through `a`; the returned word keeps the image's own alpha in its
    // top byte, so callers must mask that off and use `a`.
    a = pixel >> 24;
    // Alpha and green stay put while the outer colour bytes trade places: 0xFF112233 becomes
    // 0xFF332211.
    if constexpr (SwapRedBlue)
        pixel = (pixel & 0xFF00FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF);
    if constexpr (Tinted)
        pixel = (pixel & 0xFF000000) | Mul255(pixel >> 16 & 0xFF, style.R) << 16 |
                Mul255(pixel >> 8 & 0xFF, style.G) << 8 | Mul255(pixel & 0xFF, style.B);
    if constexpr (Faded)
        a = Mul255(a, style.A);
    return pixel;
}

#if defined(__SSE2__)
// (x × y + 127) / 255 in each 16-bit lane, for x × y ≤ 65025.
inline __m128i Mul255x8(__m128i x, __m128i y) {
    // The largest product, 65025, grows to 65153 here and 65407 in the next step, which still fits
    // an unsigned 16-bit lane. Larger inputs would wrap.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels of an unscaled, unmirrored row blended over the frame; returns how many
// pixels it drew, the rest being left to the one-pixel loop.
template <bool SwapRedBlue, bool Tinted, bool Faded>
int OverFour(const std::uint32_t* in, std::uint32_t* target, int count, const BlitStyle& style) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // The tint as B, G, R, 255 lanes, the frame's byte order.
    const __m128i tint = _mm_set_epi16(255, style.R, style.G, style.B, 255, style.R, style.G, style.B);
    const __m128i fade = _mm_set1_epi32(style.A);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i alpha = _mm_srli_epi32(s, 24);
        // Each 32-bit lane holds an alpha of at most 255 with its upper half zero, so the 16-bit
        // multiply works on it unchanged.
        if constexpr (Faded)
            alpha = Mul255x8(alpha, fade);
        // All sixteen mask bits set means all four alphas are 0, and the frame can stay untouched.
        // A group that is only partly transparent goes on to the blend, where alpha 0 gives back
        // the frame's value exactly.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
            continue;
        const bool allOpaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF;
        if (allOpaque && !SwapRedBlue && !Tinted) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_or_si128(s, opaque));
            continue;
        }
        // The image's alpha lane counts as 255, so the result's alpha is a + under × (1 − a).
        const __m128i source = _mm_or_si128(s, opaque);
        __m128i lo = _mm_unpacklo_epi8(source, zero), hi = _mm_unpackhi_epi8(source, zero);
        // Each register holds two pixels, one per half, so both halves need the shuffle. It swaps
        // lanes 0 and 2, red and blue, and must come before the tint, whose lanes are in the
        // frame's order.
        if constexpr (SwapRedBlue) {
            lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(3, 0, 1, 2)),
                                     _MM_SHUFFLE(3, 0, 1, 2));
            hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(3, 0, 1, 2)),
                                     _MM_SHUFFLE(3, 0, 1, 2));
        }
        // The alpha lane is 255 in both factors, so tinting leaves it at 255.
        if constexpr (Tinted) {
            lo = Mul255x8(lo, tint);
            hi = Mul255x8(hi, tint);
        }
        // Opaque pixels that needed a swap or a tint are finished now; the frame below them is
        // never read.
        if (allOpaque) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(lo, hi));
            continue;
        }
        // Copies each pixel's alpha into all four of its channel lanes: 0x00000080 becomes
        // 0x00800080, and the unpack then doubles that to 64 bits.
        const __m128i a16 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        // The two weights add up to 255, so the sum stays within 65025 and cannot overflow a lane.
        // With source 200, frame 100 and alpha 128, 25600 + 12700 = 38300, which comes out as 150.
        auto mix = [&](__m128i src, __m128i dst, __m128i a) {
            const __m128i t = _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, _mm_sub_epi16(full, a))),
                _mm_set1_epi16(128));
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_packus_epi16(mix(lo, dLo, aLo), mix(hi, dHi, aHi)));
    }
    // A multiple of four: for a count of 10 it is 8, and the caller blends the last two.
    return i;
}
#endif

// Draws the rows; `SwapRedBlue` reads ABGR images into the ARGB frame.
template <bool SwapRedBlue, bool Tinted, bool Faded>
void Rows(const SDL_Surface& image, SDL_Rect from, SDL_Surface& frame, SDL_Rect to, SDL_Rect visible,
          const BlitStyle& style) {
    const bool unscaled = from.w == to.w && from.h == to.h;
    // Source positions in 16.16, sampled at each target pixel's centre.
    const std::int64_t stepX = (static_cast<std::int64_t>(from.w) << 16) / to.w;
    // Starts from the first visible pixel but measures from the target's own left edge, so
    // clipping hides columns without shifting the ones that remain.
    const std::int64_t startX =
        (static_cast<std::int64_t>(2 * (visible.x - to.x) + 1) * from.w << 16) / (2 * to.w);
    const auto* imagePixels = static_cast<const std::uint8_t*>(image.pixels);
    auto* framePixels = static_cast<std::uint8_t*>(frame.pixels);

    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        // Worked out afresh for each row by the same centre rule: 2 source rows over 4 target rows
        // give 0, 0, 1, 1.
        int row =
            unscaled ? y - to.y
                     : static_cast<int>(
                           (static_cast<std::int64_t>(2 * (y - to.y) + 1) * from.h << 16) / (2 * to.h) >> 16);
        row = std::clamp(row, 0, from.h - 1);
        // Mirrors within the source region, not the whole image: row 0 of a region 10 high reads
        // row 9.
        if (style.FlipY)
            row = from.h - 1 - row;
        // The pitch counts bytes and may include padding, so the row offset is added to a byte
        // pointer before the cast; from.x then counts pixels.
        const auto* source = reinterpret_cast<const std::uint32_t*>(
                                 imagePixels + static_cast<std::ptrdiff_t>(from.y + row) * image.pitch) +
                             from.x;
        auto* target =
            reinterpret_cast<std::uint32_t*>(framePixels + static_cast<std::ptrdiff_t>(y) * frame.pitch) +
            visible.x;
        const int count = visible.w;

        if (unscaled && !style.FlipX) {
            const std::uint32_t* in = source + (visible.x - to.x);
            // The common case, an opaque image as it is: whole rows copied.
            if (style.Copy && !SwapRedBlue && !Tinted && !Faded) {
                std::memcpy(target, in, static_cast<std::size_t>(count) * 4);
                continue;
            }
            int i = 0;
#if defined(__SSE2__)
            // OverFour only blends, so copying, which overwrites the frame's alpha as well, is
            // left to the loop below.
            if (!style.Copy)
                i = OverFour<SwapRedBlue, Tinted, Faded>(in, target, count, style);
#endif
            for (; i < count; ++i) {
                std::uint32_t a;
                const std::uint32_t pixel = Shade<SwapRedBlue, Tinted, Faded>(in[i], style, a);
                // When copying, even a transparent pixel replaces the frame's; when blending,
                // alpha 0 leaves the frame as it is.
                if (style.Copy || a == 255)
                    target[i] = (pixel & 0xFFFFFF) | a << 24;
                else if (a != 0)
                    target[i] = Over(target[i], pixel, a);
            }
            continue;
        }
        // Declared outside the run loop so that each run continues where the last one stopped.
        std::int64_t position = startX;
        // Scaled or mirrored: the row's source pixels are gathered a run at a time and blended
        // as an unscaled row is.
        for (int begin = 0; begin < count; begin += GATHER_PIXELS) {
            // A row of 600 pixels takes runs of 256, 256 and 88, so the stack buffer never
            // overflows.
            const int run = std::min(GATHER_PIXELS, count - begin);
            std::uint32_t gathered[GATHER_PIXELS];
            for (int i = 0; i < run; ++i) {
                // The upper limit keeps the column inside the region. Mirroring comes after it, so
                // column 0 of 4 becomes 3 and the result is still in range.
                int column = unscaled ? visible.x - to.x + begin + i
                                      : std::min(static_cast<int>(position >> 16), from.w - 1);
                position += stepX;
                if (style.FlipX)
                    column = from.w - 1 - column;
                gathered[i] = source[column];
            }
            std::uint32_t* out = target + begin;
            int i = 0;
#if defined(__SSE2__)
            if (!style.Copy)
                i = OverFour<SwapRedBlue, Tinted, Faded>(gathered, out, run, style);
#endif
            for (; i < run; ++i) {
                std::uint32_t a;
                const std::uint32_t pixel = Shade<SwapRedBlue, Tinted, Faded>(gathered[i], style, a);
                if (style.Copy || a == 255)
                    out[i] = (pixel & 0xFFFFFF) | a << 24;
                else if (a != 0)
                    out[i] = Over(out[i], pixel, a);
            }
        }
    }
}

template <bool SwapRedBlue>
void RowsFor(const SDL_Surface& image, SDL_Rect from, SDL_Surface& frame, SDL_Rect to, SDL_Rect visible,
             const BlitStyle& style) {
    // Decided once per image, so the row loops are compiled without the steps they do not need and
    // test none of this per pixel.
    const bool tinted = style.R != 255 || style.G != 255 || style.B != 255;
    const bool faded = style.A != 255;
    if (tinted && faded)
        Rows<SwapRedBlue, true, true>(image, from, frame, to, visible, style);
    else if (tinted)
        Rows<SwapRedBlue, true, false>(image, from, frame, to, visible, style);
    else if (faded)
        Rows<SwapRedBlue, false, true>(image, from, frame, to, visible, style);
    else
        Rows<SwapRedBlue, false, false>(image, from, frame, to, visible, style);
}

} // namespace

void SoftwareBlit::Image(const SDL_Surface& image, SDL_Rect from, SDL_Surface& frame, SDL_Rect to,
                         SDL_Rect clip, const BlitStyle& style) {
    // Also guards the divisions by the target's width and height in Rows.
    if (frame.format->format != SDL_PIXELFORMAT_ARGB8888 || from.w <= 0 || from.h <= 0 || to.w <= 0 ||
        to.h <= 0)
        return;
    // Keeps reads inside the image's memory.
    from = Intersect(from, {0, 0, image.w, image.h});
    // Only `visible` is cut down; `to` is passed on whole because the scale and the sampling
    // positions are measured from it.
    const SDL_Rect visible = Intersect(Intersect(to, clip), {0, 0, frame.w, frame.h});
    if (from.w <= 0 || from.h <= 0 || visible.w <= 0 || visible.h <= 0)
        return;
    if (image.format->format == SDL_PIXELFORMAT_ARGB8888)
        RowsFor<false>(image, from, frame, to, visible, style);
    else if (image.format->format == SDL_PIXELFORMAT_ABGR8888)
        RowsFor<true>(image, from, frame, to, visible, style);
}

void SoftwareBlit::Turned(const SDL_Surface& image, SDL_Surface& frame, SDL_FPoint origin, SDL_FPoint across,
                          SDL_FPoint up, SDL_FPoint uvOrigin, SDL_FPoint uvAcross, SDL_FPoint uvUp,
                          SDL_Rect clip, const BlitStyle& style) {
    // Only the colour and alpha of `style` are used here. A mirrored image has to come from uv
    // vectors that run backwards.
    const Uint32 format = image.format->format;
    if (frame.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888))
        return;
    // The signed area of the parallelogram. Zero means its edges are parallel or one has no
    // length, so no inverse exists; NaN and infinity are turned away too.
    const float det = across.x * up.y - across.y * up.x;
    if (det == 0 || !std::isfinite(det))
        return;
    // The extremes of all four corners give an upright box around the shape. The box only limits
    // which pixels are tried; the test on s and t decides which are drawn.
    const float minX = std::min({origin.x, origin.x + across.x, origin.x + up.x, origin.x + across.x + up.x});
    const float maxX = std::max({origin.x, origin.x + across.x, origin.x + up.x, origin.x + across.x + up.x});
    const float minY = std::min({origin.y, origin.y + across.y, origin.y + up.y, origin.y + across.y + up.y});
    const float maxY = std::max({origin.y, origin.y + across.y, origin.y + up.y, origin.y + across.y + up.y});
    const SDL_Rect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                       static_cast<int>(std::ceil(maxX) - std::floor(minX)),
                       static_cast<int>(std::ceil(maxY) - std::floor(minY))};
    const SDL_Rect visible = Intersect(Intersect(box, clip), {0, 0, frame.w, frame.h});
    if (visible.w <= 0 || visible.h <= 0)
        return;
    // Where a frame pixel's centre lies along the two edges, from 0 to 1 inside.
    const float sx = up.y / det, sy = -up.x / det, tx = -across.y / det, ty = across.x / det;
    const bool swap = format == SDL_PIXELFORMAT_ABGR8888;
    const auto* imagePixels = static_cast<const std::uint8_t*>(image.pixels);
    auto* framePixels = static_cast<std::uint8_t*>(frame.pixels);
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        auto* target =
            reinterpret_cast<std::uint32_t*>(framePixels + static_cast<std::ptrdiff_t>(y) * frame.pitch);
        const float dy = y + 0.5f - origin.y;
        for (int x = visible.x; x < visible.x + visible.w; ++x) {
            const float dx = x + 0.5f - origin.x;
            // Undoes the two edge vectors. With across (10, 0) and up (0, −20), det is −200, and
            // an offset of (5, −10) gives s = 0.5 and t = 0.5, the middle.
            const float s = dx * sx + dy * sy, t = dx * tx + dy * ty;
            // Half open: a centre on the starting edge is drawn and one on the far edge is not.
            if (s < 0 || s >= 1 || t < 0 || t >= 1)
                continue;
            // The uv vectors are in image pixels: from 0 across 64, s = 0.999 reads column 63. The
            // clamp keeps rounding or an oversized region from reading outside the image.
            const int u =
                std::clamp(static_cast<int>(uvOrigin.x + s * uvAcross.x + t * uvUp.x), 0, image.w - 1);
            const int v =
                std::clamp(static_cast<int>(uvOrigin.y + s * uvAcross.y + t * uvUp.y), 0, image.h - 1);
            std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(
                imagePixels + static_cast<std::ptrdiff_t>(v) * image.pitch)[u];
            if (swap)
                pixel = (pixel & 0xFF00FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF);
            std::uint32_t a = Mul255(pixel >> 24, style.A);
            if (a == 0)
                continue;
            // The top byte is left empty: the opaque case fills it in below, and Over takes alpha
            // from its own argument.
            pixel = Mul255(pixel >> 16 & 0xFF, style.R) << 16 | Mul255(pixel >> 8 & 0xFF, style.G) << 8 |
                    Mul255(pixel & 0xFF, style.B);
            target[x] = a == 255 ? (pixel | 0xFF000000u) : Over(target[x], pixel, a);
        }
    }
}

void SoftwareBlit::Fill(SDL_Surface& frame, SDL_Rect to, SDL_Rect clip, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b, std::uint8_t a) {
    if (frame.format->format != SDL_PIXELFORMAT_ARGB8888 || a == 0)
        return;
    const SDL_Rect visible = Intersect(Intersect(to, clip), {0, 0, frame.w, frame.h});
    if (visible.w <= 0 || visible.h <= 0)
        return;
    // Nothing below an opaque fill shows through, so SDL can overwrite the area. The colour is
    // packed by hand as ARGB, which the format check above guarantees.
    if (a == 255) {
        SDL_FillRect(&frame, &visible, 0xFFu << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
        return;
    }
    auto* pixels = static_cast<std::uint8_t*>(frame.pixels);
    // Carries no alpha; it is handed to Over separately and lies between 1 and 254 by this point.
    const std::uint32_t colour = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch);
        for (int x = visible.x; x < visible.x + visible.w; ++x)
            row[x] = Over(row[x], colour, a);
    }
}

} // namespace Engine
