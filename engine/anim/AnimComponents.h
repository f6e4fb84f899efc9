#pragma once

namespace Engine {

// Teaches Resources the animation layer's kinds: rigs ("<path>.rig.json", RigData) and
// particle effects ("<path>.effect.json", ParticleTemplate), and the sprites they show. Only
// the first call registers; the components that load these kinds call it themselves, so no
// start-up order can miss it.
void RegisterAnimResources();

// Registers the animation layer's component types for prefab files ("Animator",
// "RigRenderer", "ParticleEffect") and its resource kinds. Running it again changes nothing.
void RegisterAnimComponents();

} // namespace Engine
