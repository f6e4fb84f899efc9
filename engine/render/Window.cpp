#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/platform/Screen.h"

namespace Engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
}

} // namespace

Window::~Window() {
    Close();
}

bool Window::Open(const WindowSettings& settings, std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    m_window =
        SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.Width, settings.Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Any renderer SDL can offer, the software one included, so the window also opens on
    // machines without a GPU driver. Frame pacing comes from the frame clock, not vsync.
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_window || !m_renderer) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    m_id = SDL_GetWindowID(m_window);
    m_background = settings.Background;
    RefreshSize();
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0)
        Screen::SetRefreshRate(mode.refresh_rate);
    return true;
}

void Window::Close() {
    if (!m_window)
        return;
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    m_renderer = nullptr;
    m_window = nullptr;
    m_id = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
    if (!m_renderer)
        return;
    int pointWidth = 0, pointHeight = 0;
    SDL_GetWindowSize(m_window, &pointWidth, &pointHeight);
    SDL_GetRendererOutputSize(m_renderer, &m_pixelWidth, &m_pixelHeight);
    if (pointWidth > 0 && pointHeight > 0)
        m_pixelsPerPoint = {static_cast<float>(m_pixelWidth) / pointWidth,
                            static_cast<float>(m_pixelHeight) / pointHeight};
    Screen::SetSize(m_pixelWidth, m_pixelHeight);
}

void Window::Clear() {
    if (!m_renderer)
        return;
    SDL_SetRenderDrawColor(m_renderer, ToByte(m_background.r), ToByte(m_background.g), ToByte(m_background.b),
                           255);
    SDL_RenderClear(m_renderer);
}

void Window::Present() {
    if (m_renderer)
        SDL_RenderPresent(m_renderer);
}

} // namespace Engine
