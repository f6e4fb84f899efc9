/*
 * Registers the render types, the animation components and the loaders for rig and effect files in
 * one pass. The whole pass is the initialiser of a function-local static, so later calls fall
 * straight through.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/ParticleTemplate.h"
#include "engine/anim/RigData.h"
#include "engine/anim/RigRenderer.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderTypes.h"

namespace Engine {

void RegisterAnimTypes() {
    // Registering a loader again forgets what it loaded, so only the first call does it all.
    static const bool registered = [] {
        RegisterRenderTypes();
        ComponentRegistry::Register<Animator>("Animator");
        ComponentRegistry::Register<RigRenderer>("RigRenderer");
        ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
        Resources::RegisterLoader<RigData>("rig", {std::string(RigData::FILE_EXTENSION)}, &RigData::Load);
        Resources::RegisterLoader<ParticleTemplate>("effect", {std::string(ParticleTemplate::FILE_EXTENSION)},
                                                    &ParticleTemplate::Load);
        // The value carries no result; it only gives the static something to hold, and the
        // language runs its initialiser once even when threads call together.
        return true;
    }();
    (void)registered;
}

} // namespace Engine
