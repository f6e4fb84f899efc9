#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include "engine/core/Math.h"
#include "engine/render/FramePixels.h"
#include "engine/render/ImageMesh.h"
#include "engine/render/Quad.h"
#include "engine/render/Rect.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class Texture;

// Draws textured and solid quads through an SDL renderer, in a window or headless on a
// software surface; both take the same calls. Coordinates are the renderer's output pixels
// (origin top left, y down), the same pixels Screen reports and touches arrive in. Every
// draw blends by alpha and is clipped by the innermost clip rectangle. Main thread only.
class RenderDevice {
  public:
    static constexpr int HEADLESS_WIDTH = 540;
    static constexpr int HEADLESS_HEIGHT = 960;

    // Draws with the window's renderer, which the window owns and presents; the device must
    // go before the window closes. Null when the renderer is null.
    static std::unique_ptr<RenderDevice> ForWindowRenderer(SDL_Renderer* renderer);
    // A software renderer on an RGBA surface; needs no video driver. Reports its size to
    // Screen. A size of 0 or less takes the default. Null (and an error logged) on failure.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width = HEADLESS_WIDTH,
                                                        int height = HEADLESS_HEIGHT);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The drawing area in pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Starts a frame: follows the output's size, drops any clip left over and clears to
    // `background`.
    void BeginFrame(Color background);
    // Shows the frame. A window's frame cannot be read back after this.
    void Present();

    void DrawQuad(const Quad& quad);
    // Nine-slice: the sprite border (texture pixels) keeps its size, `borderScale` local
    // units per texture pixel; the middle stretches.
    void DrawSliced(const Quad& quad, const SpriteBorder& border, float borderScale);
    void DrawFilled(const Quad& quad, FillMethod method, FillOrigin origin, float amount,
                    bool clockwise = true);
    // Any mesh built in the quad's local space, drawn with the quad's image, region, tint and flips.
    void DrawMesh(const Quad& quad, const ImageMesh& mesh);
    // A solid rectangle in screen pixels.
    void FillRect(const RectF& screenRect, Color color);

    // Rectangular masks: each clip is intersected with the one around it.
    void PushClip(const RectF& screenRect);
    void PopClip();
    int ClipDepth() const { return static_cast<int>(m_clips.size()); }

    // The pixels drawn so far this frame. False (and `out` emptied) when the renderer
    // cannot read back.
    bool ReadPixels(FramePixels& out) const;

  private:
    friend class Texture;
    // A texture is going away: frees its upload if the device that holds it still lives.
    static void ReleaseUpload(const Texture& texture);

    RenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);

    void RefreshSize();
    void ApplyClip();
    SDL_Texture* Upload(const Texture& texture);
    // The headless frame draws upright quads itself, from the image's own pixels.
    void DrawUprightHeadless(const Quad& quad, float left, float top, float right, float bottom,
                             float texLeft, float texTop, float texRight, float texBottom, SDL_Color color);
    // The image's pixels in a format the headless frame draws from; null when they are gone.
    static const SDL_Surface* HeadlessPixels(const Texture& texture);
    SDL_Rect ClipBounds() const;
    // The innermost clip leaves nothing to draw on.
    bool ClipIsEmpty() const { return !m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0); }

    std::uint64_t m_serial;
    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface;
    // SDL draws in software: in the headless frame, or in a window without a GPU driver.
    bool m_software = false;
    // The quad being drawn is one piece of a sliced image.
    bool m_piecesMeet = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<SDL_Rect> m_clips;
    ImageMesh m_mesh;
};

} // namespace Engine
