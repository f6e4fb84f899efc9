/*
 * Works out where a rectangle lies by climbing from its node to the root canvas and laying out
 * each rectangle on the way back down. The queries share that path through ComputeFrame and
 * FrameOf, while Resolve runs the same Compute on a given parent frame and stores the result.
 * Compute goes through SyncPosition, so even a const query may move nodes: it first takes over a
 * move made from outside, then puts the node back in step with its anchors. Outside a canvas there
 * is no frame, and a query moves nothing.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMath.h"

namespace Engine {

RectTransform& RectTransform::Require(Node& node) {
    if (RectTransform* existing = node.GetComponent<RectTransform>())
        return *existing;
    return *node.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    // Placed now, so that a move of the node made before the first layout counts as a move.
    ComputeFrame();
}

Vec2 RectTransform::AnchoredPosition() const {
    const Vec2 local = GetNode() ? GetNode()->LocalPosition().XY() : m_placedAt;
    // A node that is no longer where it was last placed has been moved by something else; the move
    // is reported here and stored by the next SyncPosition.
    return m_placed && local != m_placedAt ? local - m_reference : m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    m_anchoredPosition = position;
    // Before the first layout there is no reference to place against, so the value waits for
    // SyncPosition to place the node.
    if (!m_placed || !GetNode())
        return;
    m_placedAt = m_reference + position;
    const Vec3 local = GetNode()->LocalPosition();
    GetNode()->SetLocalPosition({m_placedAt.x, m_placedAt.y, local.z});
}

Vec2 RectTransform::OffsetMin() const {
    const Vec2 position = AnchoredPosition();
    return {position.x - m_sizeDelta.x * m_pivot.x, position.y - m_sizeDelta.y * m_pivot.y};
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    const Vec2 change = offset - OffsetMin();
    const Vec2 position = AnchoredPosition();
    // The top-right corner stays put: with pivot 0.5, size 100 and position 0, a new offset of -30
    // is a change of 20 and gives size 80 and position 10, so the corners lie at -30 and 50.
    m_sizeDelta -= change;
    SetAnchoredPosition({position.x + change.x * (1 - m_pivot.x), position.y + change.y * (1 - m_pivot.y)});
}

Vec2 RectTransform::OffsetMax() const {
    const Vec2 position = AnchoredPosition();
    return {position.x + m_sizeDelta.x * (1 - m_pivot.x), position.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 change = offset - OffsetMax();
    const Vec2 position = AnchoredPosition();
    m_sizeDelta += change;
    SetAnchoredPosition({position.x + change.x * m_pivot.x, position.y + change.y * m_pivot.y});
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parentSize;
    if (const Node* parent = GetNode() ? GetNode()->Parent() : nullptr)
        if (std::optional<RectFrame> frame = FrameOf(*parent))
            parentSize = {frame->Rect.W, frame->Rect.H};
    // Stretched anchors already give part of the size: anchors 0 to 1 in a parent 1000 wide need a
    // delta of -700 for a width of 300, which holds until the parent's size changes.
    m_sizeDelta = {size.x - (m_anchorMax.x - m_anchorMin.x) * parentSize.x,
                   size.y - (m_anchorMax.y - m_anchorMin.y) * parentSize.y};
}

RectF RectTransform::Rect() const {
    const std::optional<RectFrame> frame = ComputeFrame();
    return frame ? frame->Rect : RectF{};
}

RectF RectTransform::CanvasRect() const {
    const std::optional<RectFrame> frame = ComputeFrame();
    return frame ? TransformedBounds(frame->ToCanvas, frame->Rect) : RectF{};
}

RectF RectTransform::ScreenRect() const {
    const std::optional<RectFrame> frame = ComputeFrame();
    const Canvas* canvas = GetCanvas();
    if (!frame || !canvas)
        return {};
    return TransformedBounds(canvas->CanvasToScreen() * frame->ToCanvas, frame->Rect);
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    const std::optional<RectFrame> frame = ComputeFrame();
    const Canvas* canvas = GetCanvas();
    if (!frame || !canvas)
        return std::nullopt;
    // Engine:: picks the free function; the bare name would find this method.
    return Engine::ScreenToLocal(canvas->CanvasToScreen() * frame->ToCanvas, screen);
}

std::optional<RectFrame> RectTransform::ComputeFrame() const {
    return GetNode() ? FrameOf(*GetNode()) : std::nullopt;
}

Canvas* RectTransform::GetCanvas() const {
    return GetNode() ? Canvas::RootOf(*GetNode()) : nullptr;
}

std::optional<RectFrame> RectTransform::FrameOf(const Node& node) {
    if (const Canvas* canvas = node.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootFrame();
    const Node* parent = node.Parent();
    if (!parent)
        return std::nullopt;
    const std::optional<RectFrame> parentFrame = FrameOf(*parent);
    if (!parentFrame)
        return std::nullopt;
    if (const RectTransform* rect = node.GetComponent<RectTransform>())
        return rect->Compute(*parentFrame);
    return ContainerFrame(*parentFrame, node);
}

RectFrame RectTransform::ContainerFrame(const RectFrame& parent, const Node& node) {
    return {parent.ToCanvas * node.LocalMatrix(), parent.Rect};
}

const RectFrame& RectTransform::Resolve(const RectFrame& parent) {
    m_frame = Compute(parent);
    return m_frame;
}

RectFrame RectTransform::Compute(const RectFrame& parent) const {
    const RectF& area = parent.Rect;
    const Vec2 areaMin{area.X + area.W * m_anchorMin.x, area.Y + area.H * m_anchorMin.y};
    const Vec2 areaMax{area.X + area.W * m_anchorMax.x, area.Y + area.H * m_anchorMax.y};
    const Vec2 size = areaMax - areaMin + m_sizeDelta;
    // Must run before LocalMatrix is read below, since it may move the node.
    SyncPosition({Lerp(areaMin.x, areaMax.x, m_pivot.x), Lerp(areaMin.y, areaMax.y, m_pivot.y)});
    return {parent.ToCanvas * GetNode()->LocalMatrix(),
            {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y}};
}

// With reference 100 and anchored x 30 the node sits at 130; a tween to 150 makes the anchored x
// 50, and if the same parent's reference is now 120 the node goes to 170. On the first call the
// node's own position is ignored and the anchored one wins.
void RectTransform::SyncPosition(Vec2 reference) const {
    Node* node = GetNode();
    const Vec3 local = node->LocalPosition();
    const std::uint64_t parent = node->Parent() ? node->Parent()->Serial() : 0;
    // A move is measured from the reference it was made against: the new parent's after a
    // re-parent that kept the world position, the old one's otherwise. A re-parent that kept
    // the local position keeps the anchored position, as it was.
    if (m_placed && local.XY() != m_placedAt)
        m_anchoredPosition = local.XY() - (parent != m_placedParent ? reference : m_reference);
    m_placedParent = parent;
    m_reference = reference;
    m_placedAt = reference + m_anchoredPosition;
    m_placed = true;
    if (local.XY() != m_placedAt)
        node->SetLocalPosition({m_placedAt.x, m_placedAt.y, local.z});
}

} // namespace Engine
