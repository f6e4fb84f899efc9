#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class RectTransform;
class Scrollbar;

// What a scroll view does at the edges of its content.
enum class MovementType {
    // The content moves freely.
    Unrestricted,
    // Past an edge the content follows the finger less and less, and springs back when let go.
    Elastic,
    // The content stops at the edges.
    Clamped,
};

// A viewport onto content larger than it: dragging moves the content (along the enabled
// axes), and on release it glides on with its speed and slows down (inertia, by the
// deceleration rate: the share of speed left after one second). The content is a child of
// the viewport and is moved by its anchored position; the viewport is the scroll view's own
// node unless another is set, and usually carries a RectMask and an image (transparent if
// need be) so that drags on empty space reach the scroll view. Scrollbars, when set, show
// the position and move it. Time is unscaled, so scrolling works while the game is paused.
//
// The normalised position is 0 at the left and bottom and 1 at the right and top; content no
// larger than the viewport has no room to scroll. OnValueChanged hears the normalised
// position whenever the content moved or either rectangle changed size.
// Prefab fields: "content", "viewport" (node references), "horizontal", "vertical",
// "movementType" (0 unrestricted, 1 elastic, 2 clamped), "elasticity" (seconds to spring
// back), "inertia", "decelerationRate", "horizontalScrollbar", "verticalScrollbar" (node
// references).
class ScrollView final : public Behaviour, public DragHandler {
  public:
    template <class V> void Reflect(V& v) {
        v("content", m_content);
        v("viewport", m_viewport);
        v("horizontal", m_horizontal);
        v("vertical", m_vertical);
        v("movementType", m_movementType);
        v("elasticity", m_elasticity);
        v("inertia", m_inertia);
        v("decelerationRate", m_decelerationRate);
        v("horizontalScrollbar", m_horizontalScrollbar);
        v("verticalScrollbar", m_verticalScrollbar);
    }
    const char* TypeName() const override { return "ScrollView"; }

    RectTransform* Content() const;
    RectTransform* Viewport() const;
    void SetContent(Node* content) { m_content = content; }
    void SetViewport(Node* viewport) { m_viewport = viewport; }
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    MovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    bool Inertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    // Set while the view is enabled, they are connected when it is next enabled.
    void SetScrollbars(Node* horizontal, Node* vertical);

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);

    // Canvas units per second.
    Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 velocity) { m_velocity = velocity; }
    // Moves the content (along the enabled axes, as far as the movement type allows) the
    // least that brings a screen rectangle inside the viewport; one taller than the view
    // shows its top.
    void RevealScreenRect(const RectF& screen);
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    Signal<Vec2>& OnValueChanged() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    // A box in the viewport's local units.
    struct Bounds {
        Vec2 Min, Max;
        Vec2 Size() const { return Max - Min; }
        bool operator==(const Bounds&) const = default;
    };

    // Measures the viewport and the content in the viewport's units.
    void MeasureBounds(Bounds& view, Bounds& content) const;
    void UpdateBounds();
    // How far the content would have to move to be back inside its bounds after moving by
    // `delta`; zero on axes without restriction.
    Vec2 CalculateOffset(Vec2 delta) const;
    static float NormalizedOnAxis(const Bounds& view, const Bounds& content, int axis);
    void SetNormalizedOnAxis(int axis, float position);
    void SetContentPosition(Vec2 position);
    void UpdateScrollbars();
    Scrollbar* ScrollbarOn(const NodeRef& node) const;
    void ConnectScrollbars();
    void DisconnectScrollbars();

    NodeRef m_content;
    NodeRef m_viewport;
    bool m_horizontal = false;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    NodeRef m_horizontalScrollbar;
    NodeRef m_verticalScrollbar;
    Signal<Vec2> m_onValueChanged;

    Bounds m_viewBounds, m_contentBounds;
    Bounds m_prevViewBounds, m_prevContentBounds;
    Vec2 m_prevPosition;
    Vec2 m_velocity;
    bool m_dragging = false;
    int m_dragPointer = -1;
    Vec2 m_pointerStart;
    Vec2 m_contentStart;
    // The scrollbars connected while enabled, with their listener tokens.
    Scrollbar* m_connectedHorizontal = nullptr;
    Scrollbar* m_connectedVertical = nullptr;
    Signal<float>::Token m_horizontalToken = 0;
    Signal<float>::Token m_verticalToken = 0;
    // Newly connected scrollbars are shown the position even if nothing moved.
    bool m_scrollbarsStale = false;
};

} // namespace Engine
