/*
 * Draws the rig and then the particle effect on its node, so the effect lies over the rig.
 */
#include "engine/ui/AnimationGraphic.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/RigRenderer.h"
#include "engine/core/Node.h"

namespace Engine {

void AnimationGraphic::Draw(RenderDevice& device, const GraphicDrawContext& context) {
    // The unit scale applies first: at 100, a point 2 units out lands 200 canvas units out.
    const Affine2 toScreen = context.ToScreen * Affine2{m_unitScale, 0, 0, m_unitScale, 0, 0};
    if (const auto* rig = GetNode()->GetComponent<RigRenderer>(); rig && rig->InCanvas())
        rig->Draw(device, toScreen);
    if (const auto* effect = GetNode()->GetComponent<ParticleEffect>(); effect && effect->InCanvas())
        effect->Draw(device, toScreen);
}

} // namespace Engine
