#pragma once
#include <cstdint>
#include <functional>

namespace Engine {

class RenderDevice;
class WorldDrawItem;

// The frame's drawing: clear to the main camera's background, then the passes by order
// (equal orders in the order they were added), then the requested screenshots. The world's
// sprites, and the world items among them, are the pass at WORLD_ORDER, drawn with the main
// camera; overlay canvases come after, at UI_ORDER.
//
// Headless (and in tests) the pipeline installs its own Render system, which also presents.
// In a window the window clears and presents, and its frame drawer calls RenderFrame.
class RenderPipeline {
  public:
    static constexpr int WORLD_ORDER = 0;
    static constexpr int UI_ORDER = 1000;

    using Pass = std::function<void(RenderDevice&)>;
    using PassToken = std::uint64_t;

    // Draws and presents every frame into `device`, which must outlive the installation.
    // Installing again switches the device; the frame loop system is added once.
    static void Install(RenderDevice& device);
    // Removes the system and forgets the device.
    static void Uninstall();
    // Draws into `device` (null: nothing) when someone else calls RenderFrame and presents.
    static void SetDevice(RenderDevice* device);
    static RenderDevice* Device();

    static PassToken AddPass(int order, Pass pass);
    static void RemovePass(PassToken token);

    // Items the world pass draws among the sprites (see WorldDrawItem), until removed; an item
    // must be removed before it goes. Adding one that is there already changes nothing.
    static void AddWorldItem(const WorldDrawItem* item);
    static void RemoveWorldItem(const WorldDrawItem* item);

    // One frame's drawing into the device, not presented. Nothing without a device.
    static void RenderFrame();
};

} // namespace Engine
