#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// Turns the frame's touches (Engine::Input) into pointer events on the UI: press, release,
// click and drag, each sent to the topmost raycast target under the pointer (see
// PointerEvents.h for who receives what). Pointers are independent of each other. It runs
// once a frame after the behaviours' Update, hooked in by the first canvas; the pointer
// tests below may be asked at any time and see the rectangles where they are at that moment.
// Main thread only.
class EventSystem {
  public:
    // How far in screen pixels a pointer moves from where it went down before a drag begins.
    static constexpr float DRAG_THRESHOLD = 10;

    // One frame of pointer events (frame loop only).
    static void Process();

    // Whether the pointer touches the screen this frame over a raycast target of any canvas.
    static bool IsPointerOverUI(int pointerId);
    // The raycast targets under a screen point, topmost first, replacing what `hits` held.
    static void RaycastAll(Vec2 screen, std::vector<RaycastHit>& hits);
};

} // namespace Engine
