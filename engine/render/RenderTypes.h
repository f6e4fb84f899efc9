#pragma once

namespace Engine {

// Makes the render library's types loadable: the components prefab files may name
// ("SpriteRenderer", "Camera") and sprites as a resource kind (".png" with its sidecar).
// The app calls it at start-up, tests before they load prefabs or sprites by path; it may
// run more than once.
void RegisterRenderTypes();

} // namespace Engine
