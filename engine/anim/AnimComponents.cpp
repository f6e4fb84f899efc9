/*
 * Connects the animation layer to the engine's two registries: file loaders for rigs and effects
 * go to Resources, component types to ComponentRegistry. Registering the components brings in the
 * resource kinds first, while code that only loads rigs or effects can ask for the kinds alone.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/ParticleTemplate.h"
#include "engine/anim/RigData.h"
#include "engine/anim/RigRenderer.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderTypes.h"

namespace Engine {

void RegisterAnimResources() {
    // Rigs and effects show sprites.
    RegisterRenderTypes();
    // Registering a kind again would forget what it loaded, so this runs once.
    static const bool registered = [] {
        Resources::RegisterLoader<RigData>("rig", {std::string(RigData::FILE_EXTENSION)}, &RigData::Load);
        Resources::RegisterLoader<ParticleTemplate>("effect", {std::string(ParticleTemplate::FILE_EXTENSION)},
                                                    &ParticleTemplate::Load);
        return true;
    }();
    (void)registered;
}

void RegisterAnimComponents() {
    RegisterAnimResources();
    // Unlike the loaders, these registrations sit behind no guard and run again on each call.
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<RigRenderer>("RigRenderer");
    ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
}

} // namespace Engine
