/*
 * Lays a UI tree out, draws it and finds what lies under a screen point. The layout pass stores a
 * frame in each active rectangle, and drawing and pointer tests read those frames rather than
 * working them out, so layout has to run before either and again once sizes or the tree change.
 * Drawing walks parents before children; the pointer test walks the exact reverse. Scale, size and
 * root frame are computed from the current screen size on each call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// A parent's frame is resolved before its children's, which build on it. A child without a
// rectangle still hands a container frame down, so rectangles below it are laid out too. An
// inactive child is skipped with its whole subtree.
void LayoutChildren(const Node& node, const RectFrame& frame) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.Child(i);
        if (!child.ActiveSelf())
            continue;
        RectTransform* rect = child.GetComponent<RectTransform>();
        LayoutChildren(child, rect ? rect->Resolve(frame) : RectTransform::ContainerFrame(frame, child));
    }
}

} // namespace

// A size of zero or less gives 1, which keeps the logarithms finite and the scale safe to divide
// by. For a 2160 × 1920 screen, a 1080 × 1920 reference and match 0.5, the logarithms are 1 and 0,
// their blend is 0.5, and the scale is about 1.41.
float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    const float widthLog = std::log2(screen.x / reference.x);
    const float heightLog = std::log2(screen.y / reference.y);
    return std::exp2(Lerp(widthLog, heightLog, Clamp01(matchWidthOrHeight)));
}

// Walks on to the top of the tree instead of stopping at the first canvas, so a nested canvas
// yields the outer one.
Canvas* Canvas::RootOf(const Node& node) {
    Canvas* outermost = nullptr;
    for (const Node* n = &node; n; n = n->Parent())
        if (Canvas* canvas = n->GetComponent<Canvas>())
            outermost = canvas;
    return outermost;
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({float(Screen::Width()), float(Screen::Height())}, m_referenceResolution,
                          m_matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return {Screen::Width() / scale, Screen::Height() / scale};
}

Affine2 Canvas::CanvasToScreen() const {
    const float scale = ScaleFactor();
    // The negative scale turns y over: at scale 0.5 on a screen 960 pixels high, canvas y 0 lands
    // at 960 and y 1920 at 0.
    return {scale, 0, 0, -scale, 0, float(Screen::Height())};
}

RectFrame Canvas::RootFrame() const {
    const Vec2 size = Size();
    Affine2 toCanvas;
    // The rectangle is centred on its own origin, so it is moved by half its size: for 1080 × 1920
    // the corner at (-540, -960) lands on (0, 0).
    toCanvas.tx = size.x / 2;
    toCanvas.ty = size.y / 2;
    return {toCanvas, {-size.x / 2, -size.y / 2, size.x, size.y}};
}

bool Canvas::IsRootCanvas() const {
    return GetNode() && RootOf(*GetNode()) == this;
}

void Canvas::SetWorldCamera(Camera* camera) {
    // A camera on no node counts as none, so the pointer and the node reference are set or cleared
    // together.
    Node* node = camera ? camera->GetNode() : nullptr;
    m_worldCamera = node ? camera : nullptr;
    m_worldCameraNode = node;
}

Camera* Canvas::WorldCamera() const {
    return m_worldCameraNode ? m_worldCamera : nullptr;
}

bool Canvas::IsOverlay() const {
    return IsRootCanvas() && !WorldCamera();
}

bool Canvas::DrawsInWorld() const {
    const Camera* camera = WorldCamera();
    return camera && camera->IsActiveAndEnabled() && IsRootCanvas();
}

bool Canvas::IsShown() const {
    return IsOverlay() || DrawsInWorld();
}

void Canvas::Awake() {
    m_rect = &RectTransform::Require(*GetNode());
}

void Canvas::OnEnable() {
    m_enableSequence = CanvasRegistry::Add(this);
}

void Canvas::OnDisable() {
    CanvasRegistry::Remove(this);
}

void Canvas::UpdateLayout() {
    // The root's frame comes from the screen, whatever its own rectangle says. Needs the rectangle
    // fetched in Awake.
    m_rect->m_frame = RootFrame();
    LayoutChildren(*GetNode(), m_rect->m_frame);
}

void Canvas::Draw(RenderDevice& device) const {
    const DrawState state{CanvasToScreen(), ScaleFactor()};
    // From the second draw on, so the first frame shows as soon as it can.
    if (state.PixelsPerUnit != m_preparedScale && m_draws > 0) {
        // Remembered so that the walk over hidden labels runs once per scale, not on every draw.
        m_preparedScale = state.PixelsPerUnit;
        PrepareHidden(*GetNode(), m_rect->Frame(), state.PixelsPerUnit, false);
    }
    ++m_draws;
    DrawNode(device, state, *GetNode(), 1.0f);
}

void Canvas::PrepareHidden(const Node& node, const RectFrame& frame, float pixelsPerUnit, bool hidden) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.Child(i);
        // Hiding is inherited: an active child of an inactive node counts as hidden, and its frame
        // has to be resolved here.
        const bool childHidden = hidden || !child.ActiveSelf();
        RectTransform* rect = child.GetComponent<RectTransform>();
        // Laid out here as the canvas would lay it out if it were shown; the layout skips hidden
        // nodes, and lays a node out again when it is shown.
        const RectFrame childFrame =
            !childHidden ? (rect ? rect->Frame() : RectTransform::ContainerFrame(frame, child))
            : rect       ? rect->Resolve(frame)
                         : RectTransform::ContainerFrame(frame, child);
        // A node never shown has not woken, so its label is found as a component.
        if (childHidden && rect)
            if (Text* text = child.GetComponent<Text>())
                text->Prepare(childFrame.Rect, pixelsPerUnit);
        PrepareHidden(child, childFrame, pixelsPerUnit, childHidden);
    }
}

// Alpha multiplies down the tree, so a group at 0.5 inside another at 0.5 draws at 0.25. It is
// passed by value, which keeps one branch's fade from its siblings.
void Canvas::DrawNode(RenderDevice& device, const DrawState& state, const Node& node, float alpha) const {
    bool clipped = false;
    if (const RectTransform* rect = node.GetComponent<RectTransform>()) {
        if (const CanvasGroup* group = rect->GetGroup(); group && group->IsActiveAndEnabled())
            alpha *= group->Alpha();
        // Nothing under a fully transparent group can show.
        if (alpha <= 0)
            return;
        const RectFrame& frame = rect->Frame();
        const Affine2 toScreen = state.CanvasToScreen * frame.ToCanvas;
        if (Graphic* graphic = rect->GetGraphic(); graphic && graphic->IsActiveAndEnabled())
            graphic->Draw(device, {toScreen, frame.Rect, alpha, state.PixelsPerUnit});
        if (const RectMask* mask = rect->GetMask(); mask && mask->IsActiveAndEnabled()) {
            // Pushed after the node's own graphic is drawn, so the mask clips the children only.
            // The flag pairs this push with the pop after the last child.
            device.PushClip(TransformedBounds(toScreen, frame.Rect));
            clipped = true;
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (const Node* child = node.Child(i); child->ActiveInHierarchy())
            DrawNode(device, state, *child, alpha);
    if (clipped)
        device.PopClip();
}

bool Canvas::Raycast(Vec2 screen, std::vector<RaycastHit>& hits, bool firstOnly) const {
    // Hits are appended to what the caller already holds, so only growth counts as a hit here.
    const std::size_t before = hits.size();
    RaycastNode(CanvasToScreen(), *GetNode(), screen, hits, firstOnly);
    return hits.size() > before;
}

// Walks the tree in reverse drawing order, so hits come topmost first. Returns true to stop.
bool Canvas::RaycastNode(const Affine2& canvasToScreen, const Node& node, Vec2 screen,
                         std::vector<RaycastHit>& hits, bool firstOnly) const {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    Affine2 toScreen;
    if (rect) {
        // A group that lets the pointer through takes its whole subtree out of the test, as does a
        // mask the point lies outside.
        if (const CanvasGroup* group = rect->GetGroup();
            group && group->IsActiveAndEnabled() && !group->BlocksRaycasts())
            return false;
        toScreen = canvasToScreen * rect->Frame().ToCanvas;
        if (const RectMask* mask = rect->GetMask();
            mask && mask->IsActiveAndEnabled() &&
            !Contains(TransformedBounds(toScreen, rect->Frame().Rect), screen))
            return false;
    }
    // Children draw over their parent and later ones over earlier ones, so the last child is asked
    // first and the node's own graphic after them all.
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
        const Node* child = node.Child(i);
        if (child->ActiveInHierarchy() && RaycastNode(canvasToScreen, *child, screen, hits, firstOnly))
            return true;
    }
    if (!rect)
        return false;
    Graphic* graphic = rect->GetGraphic();
    if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget())
        return false;
    if (!HitsRect(toScreen, rect->Frame().Rect, screen))
        return false;
    hits.push_back({graphic});
    // With `firstOnly` this true passes up through every level and ends the walk; otherwise the
    // walk goes on collecting the graphics underneath.
    return firstOnly;
}

} // namespace Engine
