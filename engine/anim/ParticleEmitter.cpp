/*
 * Simulates particles in a fixed array of slots that dead particles leave free for new ones. Reset
 * sizes the array, Play starts a cycle with a burst, and Update ages and moves the living before
 * it emits, so a slot freed in a frame can be filled in that same frame. The alive count must
 * change with every Alive flag, as IsPlaying relies on it.
 */
#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Motion.h"
#include "engine/core/Random.h"

namespace Engine {

void ParticleEmitter::Reset(std::shared_ptr<const ParticleTemplate> effect) {
    m_template = std::move(effect);
    m_worldSpace = m_template && m_template->WorldSpace();
    m_particles.assign(m_template ? static_cast<std::size_t>(m_template->MaxParticles) : 0, {});
    m_alive = 0;
    m_emitting = false;
}

// Living particles stay when an effect is played again, and they take slots from the new burst.
void ParticleEmitter::Play(const Affine2& emitterToWorld) {
    if (!m_template)
        return;
    m_emitting = true;
    m_cycleTime = 0;
    m_rateDebt = 0;
    Emit(Motion::Particles(m_template->Burst), emitterToWorld);
}

void ParticleEmitter::Clear() {
    for (Particle& p : m_particles)
        p.Alive = false;
    m_alive = 0;
}

void ParticleEmitter::Update(float delta, const Affine2& emitterToWorld) {
    if (!m_template)
        return;
    const ParticleTemplate& t = *m_template;
    for (Particle& p : m_particles) {
        if (!p.Alive)
            continue;
        p.Age += delta;
        if (p.Age >= p.Lifetime) {
            p.Alive = false;
            --m_alive;
            continue;
        }
        // Velocity changes before position, so a step already moves with the gravity gained in it.
        p.Velocity += t.Gravity * delta;
        p.Position += p.Velocity * delta;
        p.Rotation += p.Spin * delta;
    }
    if (!m_emitting)
        return;

    // A single play emits at its rate only until its duration has run out.
    const float emitting = t.Loop ? delta : std::clamp(t.Duration - m_cycleTime, 0.0f, delta);
    m_rateDebt += Motion::ParticleRate(t.Rate) * emitting;
    // Only whole particles are emitted and the fraction is carried: 2.5 owed emits 2 and keeps
    // 0.5. The debt is paid even when the pool is full, so refused particles are not made up
    // later.
    const int due = static_cast<int>(m_rateDebt);
    m_rateDebt -= static_cast<float>(due);
    Emit(due, emitterToWorld);

    m_cycleTime += delta;
    if (m_cycleTime < t.Duration)
        return;
    if (t.Loop) {
        // Keeps the overshoot so that cycles do not drift: 1.1 s into a 1 s cycle continues at
        // 0.1. A frame spanning several cycles still gives one burst.
        m_cycleTime = std::fmod(m_cycleTime, t.Duration);
        Emit(Motion::Particles(t.Burst), emitterToWorld);
    } else {
        m_emitting = false;
    }
}

void ParticleEmitter::Emit(int count, const Affine2& emitterToWorld) {
    const ParticleTemplate& t = *m_template;
    for (Particle& p : m_particles) {
        if (count <= 0)
            break;
        if (p.Alive)
            continue;
        --count;
        ++m_alive;
        // Drawn in a fixed order, so a seeded run repeats exactly.
        const float spawnAngle = Random::Range(0.0f, 360.0f) * DEG2RAD;
        // The square root spreads particles evenly over the disc: a value of 0.25 lands at half
        // the radius, which encloses a quarter of the area.
        const float spawnDistance = t.Radius * std::sqrt(Random::Value());
        const float angle = t.Angle.Pick() * DEG2RAD;
        const float speed = t.Speed.Pick();
        p.Alive = true;
        p.Age = 0;
        p.Lifetime = t.Lifetime.Pick();
        p.StartSize = t.Size.Pick();
        p.Rotation = t.Rotation.Pick();
        p.Spin = t.RotationSpeed.Pick();
        p.Position = {std::cos(spawnAngle) * spawnDistance, std::sin(spawnAngle) * spawnDistance};
        p.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        if (m_worldSpace) {
            // Emitted along the effect's own directions, then left to the world.
            p.Position = emitterToWorld.Apply(p.Position);
            // Velocity is turned but not scaled, so the node's scale affects where particles start
            // and not their speed.
            const float turn = emitterToWorld.RotationDeg() * DEG2RAD;
            const float c = std::cos(turn), s = std::sin(turn);
            p.Velocity = {c * p.Velocity.x - s * p.Velocity.y, s * p.Velocity.x + c * p.Velocity.y};
            p.Rotation += emitterToWorld.RotationDeg();
        }
    }
}

} // namespace Engine
