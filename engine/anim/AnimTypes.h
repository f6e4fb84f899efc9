#pragma once

namespace Engine {

// Makes the animation library's types loadable: the components prefab files may name
// ("Animator", "RigRenderer", "ParticleEffect"), rigs ("<path>.rig.json", RigData) and
// particle effects ("<path>.effect.json", ParticleTemplate) as resource kinds, and the
// render library's types, since rigs and effects show sprites. The app calls it at start-up;
// the components that load rigs and effects call it themselves, so no start-up order can
// miss it. It may run more than once.
void RegisterAnimTypes();

} // namespace Engine
