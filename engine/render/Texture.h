#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

// An image in memory. The pixels stay on the CPU side until a render device draws them, so
// images can be loaded before any renderer exists (headless tools and tests) and survive a
// renderer being replaced. An image read from a file keeps one decoded copy only: its pixels
// go once a device holds its upload, and are read from the file again should another device
// need them.
class Texture {
  public:
    // Takes ownership of the surface; null when the surface is null or empty.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // The same for pixels decoded from `file`, which they can be decoded from again.
    static std::shared_ptr<Texture> FromFile(SDL_Surface* surface, std::string file);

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
    // Every pixel is fully opaque, so a draw at full alpha may copy rather than blend.
    bool IsOpaque() const { return m_opaque; }
    // The decoded pixels are still held on the CPU side.
    bool HoldsPixels() const { return m_surface != nullptr; }

  private:
    friend class RenderDevice;
    Texture(SDL_Surface* surface, std::string file);

    // Null once a device holds the upload of a file's pixels.
    mutable SDL_Surface* m_surface;
    // The file the pixels came from; empty for made pixels, which are never let go.
    std::string m_file;
    int m_width;
    int m_height;
    bool m_opaque = false;
    // The upload copies the pixels rather than blending them.
    mutable bool m_uploadCopies = false;
    // The upload, valid while the device with that serial is alive.
    mutable SDL_Texture* m_upload = nullptr;
    mutable std::uint64_t m_uploadDevice = 0;
    // The pixels were redrawn since the upload was made or updated.
    mutable bool m_uploadStale = false;
};

} // namespace Engine
