#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Graphic;
class Node;
class RenderDevice;

// One pointer test's hit: the graphic that took it.
struct RaycastHit {
    Graphic* Target = nullptr;
};

// A screen-space canvas: the root of a UI tree, laid out for a reference resolution and
// scaled to the screen. The scale fits the reference width to the screen width (match 0),
// its height to the screen height (match 1), or blends the two on a logarithmic scale in
// between, so 0.5 is their geometric mean; the canvas is the screen's size over that scale
// in canvas units. Canvases draw after the world, by sort order (higher on top; equal
// orders in the order they were enabled), each its tree in hierarchy order: a node's
// graphic, then its children, first child first. A canvas inside another canvas's tree is
// an ordinary rectangle of the outer one. Prefab fields: "referenceResolution",
// "matchWidthOrHeight", "sortOrder".
class Canvas final : public Behaviour {
public:
    static constexpr Vec2 REFERENCE_RESOLUTION{1080, 1920};

    template <class V>
    void Reflect(V& v) {
        v("referenceResolution", m_referenceResolution);
        v("matchWidthOrHeight", m_matchWidthOrHeight);
        v("sortOrder", m_sortOrder);
    }
    const char* TypeName() const override { return "Canvas"; }

    // Screen pixels per canvas unit for a screen of that size.
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
    // The outermost canvas on or above the node, or null.
    static Canvas* RootOf(const Node& node);

    Vec2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vec2 resolution) { m_referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = Clamp01(match); }
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

    // For the current screen size (Screen).
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 Size() const;
    // Canvas units (origin bottom left, y up) to screen pixels (origin top left, y down).
    Affine2 CanvasToScreen() const;
    // The frame of the canvas's own rectangle: the whole screen, pivot in the centre.
    RectFrame RootFrame() const;
    bool IsRootCanvas() const;

    // Lays out every rectangle of the tree (the active ones; inactive ones lay out when
    // asked), keeping each one's frame for drawing and pointer tests.
    void UpdateLayout();
    void Draw(RenderDevice& device) const;
    // Adds the raycast targets under the screen point, topmost first; with `firstOnly`
    // stops at the topmost. Returns whether anything was hit.
    bool Raycast(Vec2 screen, std::vector<RaycastHit>& hits, bool firstOnly) const;

    // The order canvases were enabled in, which breaks ties of sort order.
    std::uint64_t EnableSequence() const { return m_enableSequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct DrawState {
        Affine2 CanvasToScreen;
        float PixelsPerUnit;
    };
    void DrawNode(RenderDevice& device, const DrawState& state, const Node& node, float alpha) const;
    bool RaycastNode(const Affine2& canvasToScreen, const Node& node, Vec2 screen, std::vector<RaycastHit>& hits,
                     bool firstOnly) const;

    Vec2 m_referenceResolution = REFERENCE_RESOLUTION;
    float m_matchWidthOrHeight = 0;
    int m_sortOrder = 0;
    RectTransform* m_rect = nullptr;
    std::uint64_t m_enableSequence = 0;
};

} // namespace Engine
