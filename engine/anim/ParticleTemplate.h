#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

// A value drawn uniformly from [Min, Max] for each particle.
struct ParticleRange {
    float Min = 0, Max = 0;

    float Pick() const;
    template <class V> void Reflect(V& v) {
        v("min", Min);
        v("max", Max);
    }
};

// What a particle effect emits, as its ".effect.json" file sets it (keys in quotes; absent
// keys keep the defaults below):
//
//     {"sprite": "Mewtune/Textures/Effects/fx_eat_kitchen", "maxParticles": 24,
//      "burst": 12, "rate": 0, "duration": 0.5, "loop": false,
//      "lifetime": {"min": 0.4, "max": 0.7}, "speed": {"min": 2, "max": 4},
//      "angle": {"min": 30, "max": 150}, "gravity": {"x": 0, "y": -9},
//      "size": {"min": 0.6, "max": 1}, "endSize": 0.2,
//      "rotation": {"min": 0, "max": 360}, "rotationSpeed": {"min": -180, "max": 180},
//      "startColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "endColor": {"a": 0},
//      "radius": 0.1, "sortingOrder": 20, "space": "world"}
//
// A play emits "burst" particles at once and "rate" a second for "duration" seconds; a
// looping effect starts over (burst included) each time its duration runs out. Angles are
// degrees counter-clockwise from +x; speeds, gravity and "radius" (particles start anywhere
// within that distance of the effect) are world units. "size" scales the sprite at birth and
// "endSize" is the factor it has reached when the particle dies; the colour runs from
// "startColor" to "endColor" likewise. In "world" space particles stay where they were
// emitted when the effect moves; in "local" space (the default) they move with it.
struct ParticleTemplate {
    static constexpr std::string_view FILE_EXTENSION = ".effect.json";
    // The most particles any effect may keep alive at once, whatever its file asks.
    static constexpr int MAX_PARTICLES_LIMIT = 1024;

    std::string Sprite;
    int MaxParticles = 32;
    int Burst = 0;
    float Rate = 0;
    float Duration = 1;
    bool Loop = false;
    ParticleRange Lifetime{1, 1};
    ParticleRange Speed{1, 1};
    ParticleRange Angle{0, 360};
    Vec2 Gravity{};
    ParticleRange Size{1, 1};
    float EndSize = 1;
    ParticleRange Rotation{0, 0};
    ParticleRange RotationSpeed{0, 0};
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    float Radius = 0;
    int SortingOrder = 0;
    std::string Space = "local";

    template <class V> void Reflect(V& v) {
        v("sprite", Sprite);
        v("maxParticles", MaxParticles);
        v("burst", Burst);
        v("rate", Rate);
        v("duration", Duration);
        v("loop", Loop);
        v("lifetime", Lifetime);
        v("speed", Speed);
        v("angle", Angle);
        v("gravity", Gravity);
        v("size", Size);
        v("endSize", EndSize);
        v("rotation", Rotation);
        v("rotationSpeed", RotationSpeed);
        v("startColor", StartColor);
        v("endColor", EndColor);
        v("radius", Radius);
        v("sortingOrder", SortingOrder);
        v("space", Space);
    }

    bool WorldSpace() const { return Space == "world"; }
    // Why the values cannot make an effect, or empty when they can.
    std::string Problem() const;

    // Null with the reason in `error` for a text that is not JSON, has a value of the wrong
    // type, or fails Problem().
    static std::shared_ptr<const ParticleTemplate> Parse(std::string_view text, std::string& error);
    // The loader Resources uses for effects.
    static std::shared_ptr<const ParticleTemplate> Load(const std::filesystem::path& file,
                                                        std::string_view path, std::string& error);
};

} // namespace Engine
