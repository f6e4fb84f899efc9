#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace Engine {
class RenderDevice;
class Window;
} // namespace Engine

namespace Quillfen {

// Registers the render types for prefabs and resources, then draws a run's frames through
// the engine's render pipeline: into the window's renderer or, headless, into a software
// renderer of the default size (540 × 960) that draws and presents every frame itself. It
// takes the --screenshot captures, each from the first frame drawn at or after its game
// time (the unscaled frame clock, as --seconds counts it).
class RunRenderer {
  public:
    // With a window the caller makes the window's frame drawer call DrawFrame. Null, with
    // the reason in `error`, when no renderer can be made.
    // Headless, the software renderer is `width` × `height` (0: the default size).
    static std::unique_ptr<RunRenderer> Create(Engine::Window* window,
                                               std::vector<ScreenshotRequest> screenshots, std::string& error,
                                               int width = 0, int height = 0);
    ~RunRenderer();
    RunRenderer(const RunRenderer&) = delete;
    RunRenderer& operator=(const RunRenderer&) = delete;

    // One frame's drawing between the window's clear and present.
    static void DrawFrame();
    // Once per frame before drawing: asks for the captures whose time has come.
    void RequestDueScreenshots();
    // At the end of the run: false, with the reason, when a capture could not be written or
    // the run stopped before its time.
    bool ScreenshotsTaken(std::string& error) const;

  private:
    struct Capture {
        ScreenshotRequest Request;
        bool Requested = false;
        bool Saved = false;
    };
    RunRenderer(std::unique_ptr<Engine::RenderDevice> device, bool headless,
                std::vector<ScreenshotRequest> screenshots);

    std::unique_ptr<Engine::RenderDevice> m_device;
    bool m_headless;
    std::vector<Capture> m_captures;
};

} // namespace Quillfen
