#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Engine {

class ComponentLoadContext;
class Node;
class RenderDevice;
class SpriteRenderer;

// A particle effect on its node, from a template (".effect.json"; see ParticleTemplate). It
// makes the pool's sprite nodes with the template, as children of its node, and each frame,
// after every Update and the tweens, moves the simulation on and puts every living particle
// on a node; so playing, emitting and dying allocate nothing.
//
// Prefab fields: "effect" (resource path), "playOnEnable", "unscaledTime" (goes on while the
// game's time scale is 0), "canvas" (left out of the world's sprite pass; the UI element that
// shows it draws it in the canvas's pass through Draw). Turning the node off clears the particles and stops
// emission. An effect whose template does not load is logged once and never plays.
class ParticleEffect final : public Behaviour {
  public:
    template <class V> void Reflect(V& v) {
        v("effect", m_effectPath);
        v("playOnEnable", m_playOnEnable);
        v("unscaledTime", m_unscaledTime);
        v("canvas", m_inCanvas);
    }
    const char* TypeName() const override { return "ParticleEffect"; }
    void OnPrefabLoaded(ComponentLoadContext& context);

    // Uses another template (null: none), remaking the pool; what was playing is cleared.
    void SetTemplate(std::shared_ptr<const ParticleTemplate> effect);
    const std::shared_ptr<const ParticleTemplate>& Template() const { return m_emitter.Template(); }

    // Starts emitting from the beginning, burst first. Nothing happens while the node is off.
    void Play();
    // Stops emitting; living particles finish their lives.
    void Stop() { m_emitter.Stop(); }
    // Removes every particle at once.
    void Clear();
    // True while emitting or while any particle lives.
    bool IsPlaying() const { return m_emitter.IsPlaying(); }
    int AliveCount() const { return m_emitter.AliveCount(); }
    const ParticleEmitter& Emitter() const { return m_emitter; }

    bool InCanvas() const { return m_inCanvas; }
    // Draws the living particles, `effectToScreen` taking the effect's own space (its node's
    // local units) to screen pixels, as RigRenderer::Draw does. Only canvas effects need it.
    void Draw(RenderDevice& device, const Affine2& effectToScreen) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct ParticleView {
        Node* ParticleNode;
        SpriteRenderer* Renderer;
        bool Shown;
    };

    void BuildParticleNodes();
    void ApplyToNodes();

    std::string m_effectPath;
    bool m_playOnEnable = false;
    bool m_unscaledTime = false;
    bool m_inCanvas = false;

    std::shared_ptr<const ParticleTemplate> m_prefabTemplate; // loaded with the prefab, used from Awake on
    ParticleEmitter m_emitter;
    std::shared_ptr<const Sprite> m_sprite;
    std::vector<ParticleView> m_views; // one per pool slot
};

} // namespace Engine
