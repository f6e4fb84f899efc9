#pragma once
#include <cstdint>
#include <functional>

namespace Engine {

class RenderDevice;

// The frame's drawing, run by the frame loop's Render phase once installed: clear to the
// main camera's background, then the passes by order (equal orders in the order they were
// added), then pending screenshots, then present. The world's sprites are the pass at
// WORLD_ORDER; UI canvases come after at UI_ORDER.
class RenderPipeline {
public:
    static constexpr int WORLD_ORDER = 0;
    static constexpr int UI_ORDER = 1000;

    using Pass = std::function<void(RenderDevice&)>;
    using PassToken = std::uint64_t;

    // Draws every frame into `device`, which must outlive the installation. Installing
    // again switches the device.
    static void Install(RenderDevice& device);
    static void Uninstall();
    // The installed device, or null.
    static RenderDevice* Device();

    static PassToken AddPass(int order, Pass pass);
    static void RemovePass(PassToken token);

    // One frame's drawing; the frame loop calls it, and tools may call it directly.
    static void RenderFrame();
};

} // namespace Engine
