#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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
    // Drawn in the display's own pixels where the system scales windows, and images scaled
    // smoothly, so text and art stay sharp on a high-density screen.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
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
    m_viewport = PortraitViewport(m_pixelWidth, m_pixelHeight);
    const SDL_Rect viewport{m_viewport.X, m_viewport.Y, m_viewport.Width, m_viewport.Height};
    SDL_RenderSetViewport(m_renderer, &viewport);
    Screen::SetSize(m_viewport.Width, m_viewport.Height);
}

ScreenRect Window::PortraitViewport(int width, int height) {
    if (width <= 0 || height <= 0)
        return {0, 0, std::max(width, 0), std::max(height, 0)};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > WIDEST_ASPECT) {
        const int w = std::max(1, static_cast<int>(std::lround(height * WIDEST_ASPECT)));
        return {(width - w) / 2, 0, w, height};
    }
    if (aspect < TALLEST_ASPECT) {
        const int h = std::max(1, static_cast<int>(std::lround(width / TALLEST_ASPECT)));
        return {0, (height - h) / 2, width, h};
    }
    return {0, 0, width, height};
}

void Window::ToggleFullscreen() {
    if (!m_window)
        return;
    SDL_SetWindowFullscreen(m_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshSize();
}

bool Window::IsFullscreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::Clear() {
    if (!m_renderer)
        return;
    // The whole window, bars included; the game's frame then covers its viewport.
    SDL_SetRenderDrawColor(m_renderer, ToByte(m_background.r), ToByte(m_background.g), ToByte(m_background.b),
                           255);
    SDL_RenderClear(m_renderer);
}

void Window::Present() {
    if (m_renderer)
        SDL_RenderPresent(m_renderer);
}

} // namespace Engine
