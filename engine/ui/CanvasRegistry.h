#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace Engine {

class RenderDevice;

// The canvases that are enabled now, and the frame work they share. When the first canvas
// is enabled the registry hooks itself into the frame: pointer events after the behaviours'
// Update (EventSystem), layout after their LateUpdate, and the UI pass of the render
// pipeline, which draws the overlays, and keyboard and controller focus after the pointer
// events (FocusNavigator), whose ring is drawn over the overlays. Every enabled canvas is also a world item
// of the pipeline, which draws the ones seen through a camera among the sprites. Only root canvases draw and
// take the pointer; the ones nested in another canvas's tree are part of it. Main thread only.
class CanvasRegistry {
  public:
    // Returns the canvas's enable sequence, which orders canvases of equal sort order.
    static std::uint64_t Add(Canvas* canvas);
    static void Remove(Canvas* canvas);

    // The enabled canvases, in drawing order as of the last draw or pointer test.
    static const std::vector<Canvas*>& Canvases();

    static void LayoutAll();
    // The overlay canvases.
    static void DrawAll(RenderDevice& device);
    // The raycast targets under the screen point across every shown canvas, laid out as
    // they are now, topmost first (overlays, then camera canvases); with `firstOnly` only the
    // topmost. The hits are appended to `hits`.
    static void RaycastAll(Vec2 screen, std::vector<RaycastHit>& hits, bool firstOnly = false);
};

} // namespace Engine
