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

    // Takes ownership of `surface` (neither null nor empty) in place of the current pixels,
    // which are freed; the next draw uploads the new ones. Lets an image that changes often
    // keep its one Texture.
    void Replace(SDL_Surface* surface);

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
};

} // namespace Engine
