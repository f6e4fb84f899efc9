#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/WorldDrawItem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Camera;
class Graphic;
class RenderDevice;

// One pointer test's hit: the graphic that took it.
struct RaycastHit {
    Graphic* Target = nullptr;
};

// A canvas: the root of a UI tree, laid out for a reference resolution and scaled to the
// screen. The scale fits the reference width to the screen width (match 0), its height to
// the screen height (match 1), or blends the two on a logarithmic scale in between, so 0.5
// is their geometric mean; the canvas is the screen's size over that scale in canvas units.
// Each canvas draws its tree in hierarchy order: a node's graphic, then its children, first
// child first. A canvas inside another canvas's tree is an ordinary rectangle of the outer one.
//
// Where a root canvas sits among everything else depends on its world camera:
// - Without one it is an overlay: overlays draw after the whole world, by sort order (higher
//   on top; equal orders in the order they were enabled), so they are over everything else.
// - With one it is seen through that camera. It lays out over the camera's visible area,
//   which for our orthographic cameras is the whole screen, so its size and scale are the
//   same as an overlay's. It draws inside the world pass, its sort order weighed against the
//   sprites' sorting order: over the sprites of lower and equal order, under those of higher
//   order. Camera canvases of equal order draw in the order they were enabled. It draws, and
//   takes the pointer, only while that camera is active and enabled.
// - When the camera's node is destroyed, or the camera is on no node (the stand-in main
//   camera of a scene without one), the canvas is an overlay again.
// The pointer goes the reverse way: overlays first, topmost first, then the camera canvases
// from the front back. Sprites never take it.
//
// Prefab fields: "referenceResolution", "matchWidthOrHeight", "sortOrder". The world camera
// is set in code.
class Canvas final : public Behaviour, public WorldDrawItem {
  public:
    static constexpr Vec2 REFERENCE_RESOLUTION{1080, 1920};

    template <class V> void Reflect(V& v) {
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

    // The camera the canvas is seen through; null makes it an overlay.
    void SetWorldCamera(Camera* camera);
    // Null while it is an overlay, including after its camera's node was destroyed.
    Camera* WorldCamera() const;
    // A root canvas without a world camera.
    bool IsOverlay() const;
    // A root canvas that is drawn this frame and takes the pointer: an overlay, or seen
    // through a camera that is active and enabled.
    bool IsShown() const;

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
    // The world pass's view of a camera canvas.
    bool DrawsInWorld() const override;
    int WorldSortingOrder() const override { return m_sortOrder; }
    void DrawInWorld(RenderDevice& device) const override { Draw(device); }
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
    // Renders the labels under `node` that are hidden now, so showing one later in play
    // (a praise, a popup's text) makes no pixels then.
    static void PrepareHidden(const Node& node, const RectFrame& frame, float pixelsPerUnit, bool hidden);
    bool RaycastNode(const Affine2& canvasToScreen, const Node& node, Vec2 screen,
                     std::vector<RaycastHit>& hits, bool firstOnly) const;

    Vec2 m_referenceResolution = REFERENCE_RESOLUTION;
    float m_matchWidthOrHeight = 0;
    int m_sortOrder = 0;
    RectTransform* m_rect = nullptr;
    std::uint64_t m_enableSequence = 0;
    // The scale the hidden labels were last prepared at (0: not yet).
    mutable float m_preparedScale = 0;
    mutable std::uint64_t m_draws = 0;
    // A camera lives as long as its node, so the node's reference tells whether the pointer
    // may still be used.
    Camera* m_worldCamera = nullptr;
    NodeRef m_worldCameraNode;
};

} // namespace Engine
