/*
 * Owns an SDL surface together with its size, source file and opacity, and keeps these in step
 * with the copy RenderDevice uploads. Redraw turns a texture into a blank canvas that grows but
 * never shrinks.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include <SDL.h>

#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {

// Whether no pixel of the surface lets anything behind it show through.
bool AllOpaque(SDL_Surface* surface) {
    // False also covers surfaces that are not examined, such as paletted or locked ones, so true
    // is the only firm answer. Four-byte pixels with alpha are tested one by one, stopping at the
    // first that is not full.
    const SDL_PixelFormat* format = surface->format;
    if (SDL_HasColorKey(surface))
        return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(format->format) && format->Amask == 0 && !format->palette)
        return true;
    if (format->BytesPerPixel != 4 || format->Amask == 0 || SDL_MUSTLOCK(surface))
        return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & format->Amask) != format->Amask)
                return false;
    }
    return true;
}

} // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    return FromFile(surface, {});
}

// Takes ownership of the surface even on failure: an empty one is freed here, so the caller must
// not free it in either case.
std::shared_ptr<Texture> Texture::FromFile(SDL_Surface* surface, std::string file) {
    if (!surface)
        return nullptr;
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(surface, std::move(file)));
}

Texture::Texture(SDL_Surface* surface, std::string file)
    : m_surface(surface), m_file(std::move(file)), m_width(surface->w), m_height(surface->h),
      m_opaque(AllOpaque(surface)) {}

// Returns a cleared surface of at least the given size, still owned by the texture, or null when
// allocation fails. Pointers from earlier calls may dangle after a call that replaces the surface.
SDL_Surface* Texture::Redraw(int width, int height) {
    // Drawn pixels have no file to come back from, so they are kept from now on.
    m_file.clear();
    m_opaque = false;
    if (!m_surface) {
        SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(
            0, std::max(width, m_width), std::max(height, m_height), 32, SDL_PIXELFORMAT_RGBA32);
        if (!fresh)
            return nullptr;
        RenderDevice::ReleaseUpload(*this);
        m_surface = fresh;
        m_width = m_surface->w;
        m_height = m_surface->h;
        return m_surface;
    }
    // Reuse needs the exact format as well as enough room. The upload is kept and only marked
    // stale, whereas the other branches release it because the surface is new.
    if (m_surface->format->format == SDL_PIXELFORMAT_RGBA32 && width <= m_width && height <= m_height) {
        SDL_FillRect(m_surface, nullptr, 0);
        m_uploadStale = true;
        return m_surface;
    }
    // Each axis takes the larger value: 80 by 60 asked of a 100 by 50 texture gives 100 by 60.
    // Allocating before freeing leaves the old surface in place on failure.
    SDL_Surface* larger = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(width, m_width), std::max(height, m_height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!larger)
        return nullptr;
    RenderDevice::ReleaseUpload(*this);
    SDL_FreeSurface(m_surface);
    m_surface = larger;
    m_width = larger->w;
    m_height = larger->h;
    return m_surface;
}

Texture::~Texture() {
    RenderDevice::ReleaseUpload(*this);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

} // namespace Engine
