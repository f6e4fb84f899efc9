#include "game/gameplay/CameraFitsLanes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace Quillfen::Purrvale::Mewtune {

float CameraFitsLanes::FittedSize(float sceneSize, float halfWidth, float aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect) || !(halfWidth > 0))
        return sceneSize;
    return std::max(sceneSize, halfWidth / aspect);
}

void CameraFitsLanes::Awake() {
    Engine::Camera* camera = GetNode()->GetComponent<Engine::Camera>();
    if (!camera || !(camera->OrthographicSize > 0))
        return;
    const float sceneSize = camera->OrthographicSize;
    camera->OrthographicSize = FittedSize(sceneSize, m_halfWidthToShow, camera->Aspect());
    m_zoom = camera->OrthographicSize / sceneSize;
    float cover = m_zoom;
    if (m_worldLayersHalfWidth > 0)
        cover = std::max(cover, camera->HalfWidth() / m_worldLayersHalfWidth);
    auto scale = [](const std::vector<Engine::NodeRef>& layers, float factor) {
        for (const Engine::NodeRef& layer : layers) {
            if (Engine::Node* node = layer.Get()) {
                const Engine::Vec3 s = node->LocalScale();
                node->SetLocalScale({s.x * factor, s.y * factor, s.z});
            }
        }
    };
    if (cover != 1)
        scale(m_worldLayers, cover);
    if (m_zoom != 1)
        scale(m_canvasLayers, 1 / m_zoom);
}

} // namespace Quillfen::Purrvale::Mewtune
