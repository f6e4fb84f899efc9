#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace Engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Node;
class RectMask;

// Where a UI rectangle lies: the transform from its local units to canvas units (origin at
// the canvas's bottom-left corner, y up) and the rectangle in local units, around the pivot.
struct RectFrame {
    Affine2 ToCanvas;
    RectF Rect;
};

// The rectangle of a UI node, laid out against its parent's rectangle:
// - the anchors (min and max, fractions of the parent's rectangle) mark an area of the
//   parent; equal anchors mark a point, 0…1 on both axes the whole parent;
// - the size delta is how much larger than that area this rectangle is, so with equal
//   anchors it is simply the size;
// - the pivot (a fraction of this rectangle, from its bottom-left corner) is the point that
//   sits at the anchored position, measured from the anchor reference point (the point of
//   the anchor area at the pivot's fraction);
// - the offsets are the distances of this rectangle's corners from the anchor area's
//   corners, another way of setting the anchored position and size delta together.
//
// All values are in canvas units (1080 across at the reference), y up. The node keeps its
// own local position, rotation and scale: the local position is the pivot relative to the
// parent's pivot and follows the anchored position, so tweens that move, scale or turn a UI
// node work as on any node. When something else moves the node (a tween, a re-parent that
// keeps the world position), that move becomes the new anchored position; a re-parent that
// keeps the local position keeps the anchored position. A rectangle that wakes inside a
// canvas places its node by its anchored position at once.
//
// The canvas lays every rectangle out before each frame is drawn and keeps the result
// (Frame); the queries below compute from the canvas down at the moment they are asked, so
// they see changes made earlier in the same frame. Prefab fields: "anchorMin", "anchorMax",
// "pivot", "anchoredPosition", "sizeDelta".
class RectTransform final : public Behaviour {
  public:
    template <class V> void Reflect(V& v) {
        v("anchorMin", m_anchorMin);
        v("anchorMax", m_anchorMax);
        v("pivot", m_pivot);
        v("anchoredPosition", m_anchoredPosition);
        v("sizeDelta", m_sizeDelta);
    }
    const char* TypeName() const override { return "RectTransform"; }

    // The node's rectangle, added when it has none (graphics, masks and groups need one).
    static RectTransform& Require(Node& node);

    Vec2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vec2 anchor) { m_anchorMin = anchor; }
    Vec2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vec2 anchor) { m_anchorMax = anchor; }
    void SetAnchors(Vec2 min, Vec2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    Vec2 Pivot() const { return m_pivot; }
    void SetPivot(Vec2 pivot) { m_pivot = pivot; }
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta) { m_sizeDelta = sizeDelta; }
    // The corners' distances from the anchor area: bottom-left, top-right.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 offset);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 offset);
    // Sets the size delta that gives the rectangle this size with the current anchors.
    void SetSize(Vec2 size);

    // The rectangle in local units around the pivot. Empty when the node is in no canvas.
    RectF Rect() const;
    // The upright box around the rectangle in canvas units, and in screen pixels (origin
    // top left, y down). Empty when the node is in no canvas.
    RectF CanvasRect() const;
    RectF ScreenRect() const;
    // The screen point in this rectangle's local units (as Rect is measured); nothing when
    // the node is in no canvas or is scaled flat.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    // Laid out now against the rectangles above; nothing when the node is in no canvas.
    std::optional<RectFrame> ComputeFrame() const;
    // The outermost canvas above (or on) the node, or null.
    Canvas* GetCanvas() const;

    // The frame of any node inside a canvas; a node without a rectangle fills its parent's.
    static std::optional<RectFrame> FrameOf(const Node& node);
    // The frame of a node without a rectangle: its parent's rectangle, moved by the node's
    // own transform.
    static RectFrame ContainerFrame(const RectFrame& parent, const Node& node);

    // The frame of the last layout, for drawing and pointer tests.
    const RectFrame& Frame() const { return m_frame; }
    // Lays the rectangle out against its parent's frame and keeps the result.
    const RectFrame& Resolve(const RectFrame& parent);

    // The node's UI parts, registered by themselves when they wake.
    Graphic* GetGraphic() const { return m_graphic; }
    CanvasGroup* GetGroup() const { return m_group; }
    RectMask* GetMask() const { return m_mask; }

  protected:
    void Awake() override;

  private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class RectMask;

    RectFrame Compute(const RectFrame& parent) const;
    // Keeps the node's local position at the anchor reference plus the anchored position,
    // taking over a move made by anyone else first.
    void SyncPosition(Vec2 reference) const;

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    mutable Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100, 100};

    // The anchor reference and the local position last written to the node.
    mutable Vec2 m_reference;
    mutable Vec2 m_placedAt;
    mutable std::uint64_t m_placedParent = 0;
    mutable bool m_placed = false;

    RectFrame m_frame;
    Graphic* m_graphic = nullptr;
    CanvasGroup* m_group = nullptr;
    RectMask* m_mask = nullptr;
};

} // namespace Engine
