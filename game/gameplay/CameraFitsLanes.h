#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale::Mewtune {

// Widens the gameplay camera on narrow screens so the whole cat (cheek, whiskers, tail) stays
// in view in the outer lanes. The scene's orthographic size is the least the camera shows;
// where the screen is too narrow for `m_halfWidthToShow` world units either side of the
// middle, the size grows until they fit. The view is then zoomed out around the middle by
// Zoom() = new size / scene size, so the world layers that must fill the screen (the
// background) grow by it (or more, where the screen is wider than they are), and screen-space layers that
// draw world places (the lane guides of a height-matched canvas) shrink by it to stay on their lanes.
//
// The fit follows the screen: when its size changes (a window resized or put full screen
// mid-song) the camera, the world layers and the canvas layers are fitted again from their
// scene values in the same frame, before anything is drawn.
//
// On the camera's node, next to the Camera. Prefab fields: "m_halfWidthToShow" and
// "m_worldLayersHalfWidth" (world units), "m_worldLayers" and "m_canvasLayers" (@references).
class CameraFitsLanes final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "CameraFitsLanes";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_halfWidthToShow", m_halfWidthToShow);
        v("m_worldLayersHalfWidth", m_worldLayersHalfWidth);
        v("m_worldLayers", m_worldLayers);
        v("m_canvasLayers", m_canvasLayers);
    }

    // The orthographic size that shows `halfWidth` world units either side of the middle at
    // `aspect` (width / height), and never less than `sceneSize`.
    static float FittedSize(float sceneSize, float halfWidth, float aspect);

    // How far the view is zoomed out: 1 when the scene's size already fits.
    float Zoom() const { return m_zoom; }
    // Fits the camera and the layers to the screen as it is now.
    void Fit();

  protected:
    void Awake() override;
    void Update() override;

  private:
    float m_halfWidthToShow = 0;
    // How far the world layers reach either side of the middle at their scene scale; on a
    // screen wider than that (a tablet) they grow until they cover it. 0: never.
    float m_worldLayersHalfWidth = 0;
    std::vector<Engine::NodeRef> m_worldLayers;
    std::vector<Engine::NodeRef> m_canvasLayers;
    float m_zoom = 1;
    // The scene's values, which every fit starts from.
    float m_sceneSize = 0;
    std::vector<Engine::Vec3> m_worldLayerScales;
    std::vector<Engine::Vec3> m_canvasLayerScales;
    // The screen the last fit was made for.
    int m_fittedWidth = 0;
    int m_fittedHeight = 0;
};

} // namespace Quillfen::Purrvale::Mewtune
