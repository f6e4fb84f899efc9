#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/platform/Screen.h"

namespace Engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
}

// Whether GL on this display could only run in software: an X server with no direct
// rendering (a virtual one such as Xvfb, or a machine without a GPU driver), or software GL
// asked for. Mesa would then draw with llvmpipe, after mapping LLVM (over 50 MB resident)
// and starting a thread per core, what SDL's own software renderer draws as well. A
// renderer named in SDL_RENDER_DRIVER is the user's choice and is left to SDL.
bool OnlySoftwareGl(SDL_Window* window) {
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && *driver)
        return false;
    if (const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        software && *software && std::strcmp(software, "0") != 0)
        return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL has loaded Xlib already; asked for by name so the game does not link it itself.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    bool direct = !query;
    // Mesa's hardware drivers render directly through DRI3 or DRI2; NVIDIA's through its own.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query && query(info.info.x11.display, extension, &opcode, &event, &error))
            direct = true;
    }
    dlclose(xlib);
    return !direct;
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
    // machines without a GPU driver; there SDL's software renderer is taken straight away
    // rather than GL in software. Frame pacing comes from the frame clock, not vsync.
    if (m_window && OnlySoftwareGl(m_window)) {
        // The software renderer draws into the window's surface, which SDL would otherwise
        // present through a GL texture: the X server's shared memory shows it directly.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_window && !m_renderer)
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
