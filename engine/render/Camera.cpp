#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"

namespace Engine {
namespace {

// Enabled cameras in the order they became so.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Camera* FirstIn(const Scene* scene) {
    if (!scene)
        return nullptr;
    for (Camera* c : LiveCameras())
        if (c->GetNode()->GetScene() == scene)
            return c;
    return nullptr;
}

// A broken size (from a prefab, a tween gone wrong) must not make the view singular.
float UsableSize(float size) {
    return std::isfinite(size) && size > 0 ? size : Camera::DEFAULT_ORTHOGRAPHIC_SIZE;
}

} // namespace

Camera& Camera::Main() {
    if (Camera* c = FirstIn(SceneManager::ActiveScene()))
        return *c;
    if (Camera* c = FirstIn(SceneManager::KeepAliveScene()))
        return *c;
    // Never destroyed: it stands in for as long as the process runs, with no exit-time order.
    static Camera* const fallback = new Camera();
    return *fallback;
}

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
}

Vec2 Camera::Position() const {
    return GetNode() ? GetNode()->WorldPosition().XY() : Vec2{};
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

float Camera::PixelsPerUnit() const {
    return static_cast<float>(Screen::Height()) / (2 * UsableSize(OrthographicSize));
}

Affine2 Camera::WorldToScreenMatrix() const {
    const float s = PixelsPerUnit();
    const Vec2 p = Position();
    return {s, 0, 0, -s, Screen::Width() * 0.5f - p.x * s, Screen::Height() * 0.5f + p.y * s};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenMatrix().Apply(world.XY());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return Vec3(WorldToScreenMatrix().Inverse().Apply(screen));
}

} // namespace Engine
