#pragma once
#include <cstdint>
#include <memory>

struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

// An image in memory. The pixels stay on the CPU side and are uploaded to a render device
// the first time that device draws them, so images can be loaded before any renderer
// exists (headless tools and tests) and survive a renderer being replaced.
class Texture {
  public:
    // Takes ownership of the surface; null when the surface is null or empty.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);

    // For an image that changes often: the pixels to draw a new image of at least `width` ×
    // `height` into, RGBA32 and all transparent. They stay the same pixels while they are that
    // large, and become larger ones only when not, so redrawing allocates nothing once the
    // image has been as large; the next draw updates the upload in place. The image may be
    // larger than asked: draw the part wanted as a region. Null, with the image unchanged,
    // when larger pixels cannot be made.
    SDL_Surface* Redraw(int width, int height);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

  private:
    friend class RenderDevice;
    explicit Texture(SDL_Surface* surface);

    SDL_Surface* m_surface;
    int m_width;
    int m_height;
    // The upload, valid while the device with that serial is alive.
    mutable SDL_Texture* m_upload = nullptr;
    mutable std::uint64_t m_uploadDevice = 0;
    // The pixels were redrawn since the upload was made or updated.
    mutable bool m_uploadStale = false;
};

} // namespace Engine
