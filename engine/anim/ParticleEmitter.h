#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/anim/ParticleTemplate.h"
#include "engine/core/Math.h"

namespace Engine {

// One particle in its effect's simulation space: the effect's own node space for a "local"
// effect, world space for a "world" one.
struct Particle {
    bool Alive = false;
    Vec2 Position{};
    Vec2 Velocity{};
    float Rotation = 0;
    float Spin = 0;
    float Age = 0;
    float Lifetime = 1;
    float StartSize = 1;

    // How far through its life it is, 0 at birth and 1 at death.
    float Progress() const { return Age / Lifetime; }
};

// The simulation of a particle effect: emission by burst and rate, motion and ageing. Its
// particles sit in a fixed pool of the template's maxParticles slots made with the template,
// so playing allocates nothing; when every slot is taken, further particles are not emitted.
// Every random value comes from Engine::Random, so a seeded run emits the same particles.
class ParticleEmitter {
  public:
    // Empties the pool and sizes it for `effect` (null: no particles, nothing emits).
    void Reset(std::shared_ptr<const ParticleTemplate> effect);
    const std::shared_ptr<const ParticleTemplate>& Template() const { return m_template; }

    // Starts emitting from the beginning; the burst comes at once. `emitterToWorld` places the
    // effect's node, which a world-space effect emits from.
    void Play(const Affine2& emitterToWorld);
    // Stops emitting; the living particles play out.
    void Stop() { m_emitting = false; }
    // Removes every particle; emission, if on, goes on.
    void Clear();

    // Ages and moves the particles by `delta` seconds, then emits what falls due.
    void Update(float delta, const Affine2& emitterToWorld);

    bool IsEmitting() const { return m_emitting; }
    // Emitting, or any particle still alive.
    bool IsPlaying() const { return m_emitting || m_alive > 0; }
    int AliveCount() const { return m_alive; }
    // Every slot of the pool, living or not, in a fixed order.
    std::span<const Particle> Particles() const { return m_particles; }

  private:
    void Emit(int count, const Affine2& emitterToWorld);

    std::shared_ptr<const ParticleTemplate> m_template;
    bool m_worldSpace = false;
    std::vector<Particle> m_particles;
    int m_alive = 0;
    bool m_emitting = false;
    float m_cycleTime = 0;
    float m_rateDebt = 0; // particles the rate owes, carried between frames
};

} // namespace Engine
