/*
 * Shows an emitter's particle pool through sprite nodes, one node per slot, matched by index.
 * SetTemplate resets the emitter and rebuilds the nodes together, which keeps the two the same
 * size. Play, Clear and LateUpdate each change the simulation first and then call ApplyToNodes,
 * which copies the living particles' placement and colour to their nodes.
 */
#include "engine/anim/ParticleEffect.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

void ParticleEffect::OnPrefabLoaded(ComponentLoadContext& context) {
    m_prefabTemplate = context.Load<ParticleTemplate>(m_effectPath, "effect");
}

void ParticleEffect::Awake() {
    // A template set from code before Awake wins over the one the prefab names.
    if (Template())
        return;
    if (!m_prefabTemplate && !m_effectPath.empty()) {
        RegisterAnimTypes();
        m_prefabTemplate = Resources::Load<ParticleTemplate>(m_effectPath);
    }
    SetTemplate(std::move(m_prefabTemplate));
}

void ParticleEffect::OnEnable() {
    if (m_playOnEnable)
        Play();
}

void ParticleEffect::OnDisable() {
    // Clear alone leaves emission on, so without this the effect would resume emitting when the
    // node is turned on again.
    m_emitter.Stop();
    Clear();
}

void ParticleEffect::SetTemplate(std::shared_ptr<const ParticleTemplate> effect) {
    RegisterAnimTypes();
    for (const ParticleView& view : m_views) {
        view.ParticleNode->SetActive(false);
        Node::Destroy(view.ParticleNode);
    }
    m_views.clear();
    // Has to come before the sprite and the nodes: Template() reads the emitter's template, and
    // the node count comes from its pool.
    m_emitter.Reset(std::move(effect));
    m_sprite =
        Template() && !Template()->Sprite.empty() ? Resources::Load<Sprite>(Template()->Sprite) : nullptr;
    BuildParticleNodes();
}

void ParticleEffect::BuildParticleNodes() {
    if (!Template())
        return;
    m_views.reserve(m_emitter.Particles().size());
    for (std::size_t i = 0; i < m_emitter.Particles().size(); ++i) {
        Node* node = Node::Create("Particle", GetNode());
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->SetSprite(m_sprite);
        renderer->SetSortingOrder(Template()->SortingOrder);
        // Starts off to agree with Shown = false, since ApplyToNodes touches the switch only when
        // the two states differ.
        renderer->SetEnabled(false);
        m_views.push_back({node, renderer, false});
    }
}

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled())
        return;
    m_emitter.Play(GetNode()->WorldMatrix());
    ApplyToNodes();
}

void ParticleEffect::Clear() {
    m_emitter.Clear();
    ApplyToNodes();
}

void ParticleEffect::LateUpdate() {
    // Tested before the update, so the frame in which the last particle dies still reaches
    // ApplyToNodes and hides it.
    if (!m_emitter.IsPlaying())
        return;
    const double delta = m_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    m_emitter.Update(static_cast<float>(delta), GetNode()->WorldMatrix());
    ApplyToNodes();
}

void ParticleEffect::ApplyToNodes() {
    if (!Template())
        return;
    const ParticleTemplate& t = *Template();
    // World-space particles are placed relative to where the effect's node is now.
    const bool world = t.WorldSpace();
    const Affine2 effectToWorld = world ? GetNode()->WorldMatrix() : Affine2{};
    const Affine2 worldToEffect = effectToWorld.Inverse();
    const float effectRotation = effectToWorld.RotationDeg();
    const Vec2 effectScale = effectToWorld.Scale();

    const auto particles = m_emitter.Particles();
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        const Particle& p = particles[i];
        ParticleView& view = m_views[i];
        if (view.Shown != p.Alive) {
            view.Shown = p.Alive;
            // In a canvas the renderer stays off while Shown still follows the particle, because
            // Draw goes by Shown.
            view.Renderer->SetEnabled(p.Alive && !m_inCanvas);
        }
        if (!p.Alive)
            continue;
        const float progress = p.Progress();
        // EndSize is a factor on the starting size: StartSize 2 with EndSize 0.5 is 1.5 halfway
        // through life.
        const float size = p.StartSize * Lerp(1.0f, t.EndSize, progress);
        const Vec2 position = world ? worldToEffect.Apply(p.Position) : p.Position;
        view.ParticleNode->SetLocalPosition({position.x, position.y, 0});
        view.ParticleNode->SetLocalRotation(p.Rotation - effectRotation);
        // Dividing by the node's scale cancels what the child inherits: size 1.5 under a scale of
        // 2 becomes 0.75 locally. A scale of 0 or less is not divided by.
        view.ParticleNode->SetLocalScale({effectScale.x > 0 ? size / effectScale.x : size,
                                          effectScale.y > 0 ? size / effectScale.y : size, 1});
        view.Renderer->SetColor(Lerp(t.StartColor, t.EndColor, progress));
    }
}

void ParticleEffect::Draw(RenderDevice& device, const Affine2& effectToScreen) const {
    if (!IsActiveAndEnabled())
        return;
    // As for rigs: the particle renderers place themselves by their world transform.
    const Affine2 worldToScreen = effectToScreen * GetNode()->WorldMatrix().Inverse();
    for (const ParticleView& view : m_views)
        if (view.Shown)
            view.Renderer->Draw(device, worldToScreen);
}

} // namespace Engine
