#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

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
// aware, with an SDL renderer covering all of its pixels. Opening it starts SDL's video
// subsystem and closing it stops it again, so a run without a window never touches video.
// Main thread only.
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
    Color m_background;
};

} // namespace Engine
