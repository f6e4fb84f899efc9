#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Screen.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

struct WindowSettings {
    std::string Title = "Purrvale";
    // In window points; on a high-DPI display the window has more pixels than points.
    int Width = 540;
    int Height = 960;
    // What every frame starts from before anything is drawn on it.
    Color Background = Color::Hex(0xFCE3C8);
};

// The desktop window the game runs in, shaped like a phone held upright: resizable, high-DPI
// aware (it draws in the display's own pixels), with an SDL renderer covering all of them.
// However it is resized, the game keeps a portrait picture: the screen the game sees is the
// largest rectangle of the window from 9:21 to 3:4 (the shapes the game lays out for),
// centred, with bars of the background colour at the sides (or above and below a very tall
// window). Opening it starts SDL's video subsystem and closing it stops it again, so a run
// without a window never touches video. Main thread only.
class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and reports its pixel size and refresh rate to Screen. On failure
    // says why in `error` and leaves nothing open.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool IsOpen() const { return m_window != nullptr; }

    SDL_Window* Handle() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    std::uint32_t Id() const { return m_id; }

    // The drawable size in pixels: the screen size the game sees.
    int PixelWidth() const { return m_pixelWidth; }
    int PixelHeight() const { return m_pixelHeight; }
    // Pixels per window point on each axis; mouse positions arrive in points.
    Vec2 PixelsPerPoint() const { return m_pixelsPerPoint; }
    // The game's screen inside the drawable, in pixels: what Screen reports, and where the
    // renderer draws.
    ScreenRect Viewport() const { return m_viewport; }
    // The portrait screen a drawable of that size shows.
    static ScreenRect PortraitViewport(int width, int height);
    static constexpr float WIDEST_ASPECT = 3.0f / 4.0f;
    static constexpr float TALLEST_ASPECT = 9.0f / 21.0f;

    // Full screen on the window's display, or back to the window (F11).
    void ToggleFullscreen();
    bool IsFullscreen() const;

    // Re-reads the sizes after the window changed size and reports them to Screen.
    void RefreshSize();

    // A frame is drawn between these two: Clear fills it with the background colour,
    // Present shows it.
    void Clear();
    void Present();

  private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::uint32_t m_id = 0;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    Vec2 m_pixelsPerPoint{1, 1};
    ScreenRect m_viewport;
    Color m_background;
};

} // namespace Engine
