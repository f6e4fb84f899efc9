/*
 * Keeps the lanes in view by deriving the camera size and layer scales from the screen's shape.
 * Awake records the scene's camera size and layer scales once, and Fit always starts from those
 * records, so repeated fits never compound. Update calls Fit again when the screen's width or
 * height differs from the last one fitted.
 */
#include "game/gameplay/CameraFitsLanes.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace Quillfen::Purrvale::Mewtune {

float CameraFitsLanes::FittedSize(float sceneSize, float halfWidth, float aspect) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(aspect > 0) || !std::isfinite(aspect) || !(halfWidth > 0))
        return sceneSize;
    // With a scene size of 5 and a half width of 3, an aspect of 0.5 needs 3 / 0.5 = 6, so the
    // size grows to 6; an aspect of 0.75 needs only 4, so 5 stays.
    return std::max(sceneSize, halfWidth / aspect);
}

void CameraFitsLanes::Awake() {
    Engine::Camera* camera = GetNode()->GetComponent<Engine::Camera>();
    if (!camera || !(camera->OrthographicSize > 0))
        return;
    m_sceneSize = camera->OrthographicSize;
    auto remember = [](const std::vector<Engine::NodeRef>& layers, std::vector<Engine::Vec3>& scales) {
        scales.clear();
        for (const Engine::NodeRef& layer : layers) {
            const Engine::Node* node = layer.Get();
            // An empty reference still takes a slot, since Fit pairs layers and scales by index.
            scales.push_back(node ? node->LocalScale() : Engine::Vec3::One());
        }
    };
    remember(m_worldLayers, m_worldLayerScales);
    remember(m_canvasLayers, m_canvasLayerScales);
    Fit();
}

void CameraFitsLanes::Update() {
    if (Engine::Screen::Width() != m_fittedWidth || Engine::Screen::Height() != m_fittedHeight)
        Fit();
}

void CameraFitsLanes::Fit() {
    Engine::Camera* camera = GetNode()->GetComponent<Engine::Camera>();
    if (!camera || !(m_sceneSize > 0))
        return;
    m_fittedWidth = Engine::Screen::Width();
    m_fittedHeight = Engine::Screen::Height();
    camera->OrthographicSize = FittedSize(m_sceneSize, m_halfWidthToShow, camera->Aspect());
    m_zoom = camera->OrthographicSize / m_sceneSize;
    float cover = m_zoom;
    if (m_worldLayersHalfWidth > 0)
        cover = std::max(cover, camera->HalfWidth() / m_worldLayersHalfWidth);
    auto scale = [](const std::vector<Engine::NodeRef>& layers, const std::vector<Engine::Vec3>& scales,
                    float factor) {
        for (std::size_t i = 0; i < layers.size() && i < scales.size(); ++i)
            if (Engine::Node* node = layers[i].Get())
                node->SetLocalScale({scales[i].x * factor, scales[i].y * factor, scales[i].z});
    };
    scale(m_worldLayers, m_worldLayerScales, cover);
    scale(m_canvasLayers, m_canvasLayerScales, 1 / m_zoom);
}

} // namespace Quillfen::Purrvale::Mewtune
