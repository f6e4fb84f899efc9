/*
 * Draws frames through the render pipeline onto one device, and follows the requested captures
 * until their files are saved. Create makes the device and hands it to the private constructor,
 * which attaches it to the pipeline; the destructor detaches it by the matching call. In a frame,
 * RequestDueScreenshots comes before the drawing, and ScreenshotsTaken reads the flags once the
 * run is over.
 */
#include "app/RunRenderer.h"

#include <sstream>

#include <SDL.h>

#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace Quillfen {
namespace {

// Frame steps add up with rounding error, so a capture is due this close below its time.
constexpr double CLOCK_TOLERANCE = 1e-9;

} // namespace

std::unique_ptr<RunRenderer> RunRenderer::Create(Engine::Window* window,
                                                 std::vector<ScreenshotRequest> screenshots,
                                                 std::string& error, int width, int height) {
    Engine::RegisterRenderTypes();
    auto device = window ? Engine::RenderDevice::ForWindowRenderer(window->Renderer())
                         : Engine::RenderDevice::CreateHeadless(width, height);
    if (!device) {
        error = std::string("cannot create the renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<RunRenderer>(
        new RunRenderer(std::move(device), window == nullptr, std::move(screenshots)));
}

RunRenderer::RunRenderer(std::unique_ptr<Engine::RenderDevice> device, bool headless,
                         std::vector<ScreenshotRequest> screenshots)
    : m_device(std::move(device)), m_headless(headless) {
    if (m_headless)
        Engine::RenderPipeline::Install(*m_device);
    else
        Engine::RenderPipeline::SetDevice(m_device.get());
    for (ScreenshotRequest& r : screenshots)
        m_captures.push_back({std::move(r)});
}

RunRenderer::~RunRenderer() {
    // Callbacks of open requests refer to m_captures, so the requests are cancelled before the
    // members are destroyed.
    Engine::Screenshot::CancelRequests();
    if (m_headless)
        Engine::RenderPipeline::Uninstall();
    else
        Engine::RenderPipeline::SetDevice(nullptr);
}

void RunRenderer::DrawFrame() {
    Engine::RenderPipeline::RenderFrame();
}

void RunRenderer::RequestDueScreenshots() {
    for (Capture& c : m_captures) {
        // With At = 0.5, a clock that has summed up to 0.4999999995 already counts as due, so
        // rounding does not push the capture to the next frame.
        if (c.Requested || Engine::Time::UnscaledTime() < c.Request.At - CLOCK_TOLERANCE)
            continue;
        c.Requested = true;
        // The callback holds a reference into m_captures. The vector is filled only in the
        // constructor and must not grow or shrink afterwards, or the reference would dangle.
        Engine::Screenshot::Request(c.Request.File, [&c](bool saved) { c.Saved = saved; });
    }
}

bool RunRenderer::ScreenshotsTaken(std::string& error) const {
    for (const Capture& c : m_captures) {
        if (c.Saved)
            continue;
        std::ostringstream why;
        if (c.Requested)
            why << "cannot write the screenshot " << c.Request.File;
        else
            why << "the run stopped before --at " << c.Request.At << " for the screenshot " << c.Request.File;
        error = why.str();
        return false;
    }
    return true;
}

} // namespace Quillfen
