#pragma once
#include "engine/core/Math.h"

namespace Engine {

// One pointer as the event system reports it to handlers. Positions are screen pixels
// (origin top left, y down), as touches arrive.
struct PointerEventData {
    int PointerId = 0;
    Vec2 Position;
    // Movement since the last event of this pointer.
    Vec2 Delta;
    Vec2 PressPosition;
    // A drag begins once the pointer has moved the drag threshold from where it went down;
    // a handler that wants every movement at once clears this when the drag may start.
    bool UseDragThreshold = true;
    bool Dragging = false;
};

// The parts of pointer handling a component can take on. The event system sends each
// event to the first node that has an enabled component taking it, starting at the node
// whose graphic the pointer hit and going up through its parents, so a button receives
// presses on the text inside it; every such component on that node hears it.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

// The pointer that went down on this handler went up again, wherever it is now.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

// The pointer went down and up on this handler, and did not start a drag elsewhere between.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

// Drags: the pointer went down on this handler and moved. A drag taken by another handler
// than the press (a scroll view around a button) cancels the press, so no click follows.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    // The pointer went down on this handler: a drag may follow.
    virtual void OnInitializePotentialDrag(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& event) = 0;
    virtual void OnDrag(PointerEventData& event) = 0;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

} // namespace Engine
