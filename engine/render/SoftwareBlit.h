#pragma once
#include <cstdint>

#include <SDL_rect.h>

struct SDL_Surface;

namespace Engine {

// How one image region is drawn into a 32-bit frame.
struct BlitStyle {
    // Multiplies the image's colour and alpha, 255 leaving them as they are.
    std::uint8_t R = 255, G = 255, B = 255, A = 255;
    // Writes the pixels as they are instead of blending them over the frame: for opaque
    // images at full alpha, where both give the same pixels.
    bool Copy = false;
    bool FlipX = false;
    bool FlipY = false;
};

// The headless frame's own drawing of upright images and rectangles, straight into its
// pixels. SDL's software renderer does the same work through per-surface blit maps, which
// it frees and makes again (with a heap allocation) whenever an image's tint, fade, scaling
// or mirroring changes, and through temporary surfaces for mirrored images and scaled ones
// that cross the frame's edge; these never allocate. Sampling is nearest when scaled;
// blending is source over, as SDL's blend mode does it.
class SoftwareBlit {
  public:
    // Draws `from` of `image` (ARGB8888 or ABGR8888) onto `to` of `frame` (ARGB8888), scaled
    // to fit, only where `clip` allows. Does nothing for other formats or empty rectangles.
    static void Image(const SDL_Surface& image, SDL_Rect from, SDL_Surface& frame, SDL_Rect to, SDL_Rect clip,
                      const BlitStyle& style);
    // Draws a turned image: the parallelogram with corners `origin`, `origin + across` and
    // `origin + up` (frame pixels) shows the image from texture point `uvOrigin` (pixels of
    // `image`) along `uvAcross` and `uvUp`, nearest sampled, within `clip`.
    static void Turned(const SDL_Surface& image, SDL_Surface& frame, SDL_FPoint origin, SDL_FPoint across,
                       SDL_FPoint up, SDL_FPoint uvOrigin, SDL_FPoint uvAcross, SDL_FPoint uvUp,
                       SDL_Rect clip, const BlitStyle& style);
    // Fills `to` with the colour, blended by its alpha, within `clip`.
    static void Fill(SDL_Surface& frame, SDL_Rect to, SDL_Rect clip, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, std::uint8_t a);
};

} // namespace Engine
