#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/RenderDevice.h"

namespace Engine {

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(surface));
}

Texture::Texture(SDL_Surface* surface) : m_surface(surface), m_width(surface->w), m_height(surface->h) {}

void Texture::Replace(SDL_Surface* surface) {
    RenderDevice::ReleaseUpload(*this);
    SDL_FreeSurface(m_surface);
    m_surface = surface;
    m_width = surface->w;
    m_height = surface->h;
}

Texture::~Texture() {
    RenderDevice::ReleaseUpload(*this);
    SDL_FreeSurface(m_surface);
}

} // namespace Engine
