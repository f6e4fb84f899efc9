#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace Engine {

class Node;
class RenderDevice;

// A control that left and right adjust while it has the focus (a slider's handle) instead of
// moving the focus away; held, the adjustment repeats like a move.
class FocusAdjustHandler {
  public:
    virtual ~FocusAdjustHandler() = default;
    // -1 for left, +1 for right.
    virtual void OnFocusAdjust(int direction) = 0;
};

// Keyboard and game controller use of the UI: one control at a time has the focus, a ring
// drawn over everything shows which, the direction actions move it to the nearest control
// that way, Next and Previous walk the controls in reading order (top to bottom, left to
// right, round at the ends), and Confirm presses it as a tap would. The controls are the
// buttons and toggles that a tap could work now: active, interactable, in a shown canvas,
// not faded out, and on screen or inside a scroll view (which scrolls to show the focused one).
//
// Focus stays inside the newest scope that is showing: a popup pushes its root when it
// opens, and the focus returns to where it was in the scope below when it closes. Without a
// scope the whole screen is the scope. On the screen alone, left and right may be claimed
// (the cat steers with them during play); inside a scope they move the focus, unless the
// focused control adjusts with them (FocusAdjustHandler).
//
// The ring shows once a navigation action is used and hides when the pointer is pressed,
// so mouse and touch players never see it. The first action after the pointer only shows
// the ring where the focus is; Back is not handled here. Runs once a frame after the
// pointer events, hooked in by the canvas registry. Main thread only.
class FocusNavigator {
  public:
    // A direction held this long starts moving the focus again every REPEAT_INTERVAL.
    static constexpr double REPEAT_DELAY = 0.4;
    static constexpr double REPEAT_INTERVAL = 0.12;
    // The ring: a dark warm band outside a bright one, so it reads on light and dark art alike.
    static constexpr Color RING_OUTER = Color::Hex(0x3B2216);
    static constexpr Color RING_INNER = Color::Hex(0xFFD23F);
    // Each band's width in pixels on this screen.
    static float RingBand();

    // One frame of navigation (frame loop only).
    static void Process();
    // Draws the ring around the focused control (render pipeline, above the canvases).
    static void DrawRing(RenderDevice& device);

    // A popup or panel that keeps the focus while it shows. `avoidAsDefault` (may be null) is
    // a control the focus does not start on unless it is the only one: a close button.
    // Pushing a scope already there makes it the newest.
    static void PushScope(Node* root, Node* avoidAsDefault = nullptr);
    static void RemoveScope(const Node* root);
    // The newest scope showing, or null for the whole screen.
    static Node* ActiveScope();

    // While claimed by anyone, left and right do not move the focus on the screen scope.
    static void ClaimHorizontal(const void* owner);
    static void ReleaseHorizontal(const void* owner);
    // While suspended nothing is navigated (a binding waits for its new key).
    static void SetSuspended(bool suspended);
    static bool Suspended();

    static Node* Focused();
    static bool RingVisible();
    // Moves the focus (and shows the ring when asked); a node that is not a control of the
    // active scope is refused.
    static bool Focus(Node* node, bool showRing = true);
    // The ring's rectangle in screen pixels while it shows.
    static std::optional<RectF> RingRect();
    // The controls of the active scope in reading order, replacing what `out` held.
    static void Controls(std::vector<Node*>& out);

    // Forgets every scope, the focus and the ring (a fresh engine).
    static void Reset();
};

} // namespace Engine
