#include "engine/render/Texture.h"

#include <algorithm>

#include <SDL.h>

#include "engine/render/RenderDevice.h"

namespace Engine {

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(surface));
}

Texture::Texture(SDL_Surface* surface) : m_surface(surface), m_width(surface->w), m_height(surface->h) {}

SDL_Surface* Texture::Redraw(int width, int height) {
    if (m_surface->format->format == SDL_PIXELFORMAT_RGBA32 && width <= m_width && height <= m_height) {
        SDL_FillRect(m_surface, nullptr, 0);
        m_uploadStale = true;
        return m_surface;
    }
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
    SDL_FreeSurface(m_surface);
}

} // namespace Engine
