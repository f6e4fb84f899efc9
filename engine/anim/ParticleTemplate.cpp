/*
 * Reads a particle template from a file and refuses one that the simulation could not run. Load
 * passes the file's text to Parse, which fills a template and returns it only if Problem finds
 * nothing wrong. A failure at any stage gives null with the reason in the error string.
 */
#include "engine/anim/ParticleTemplate.h"

#include "engine/anim/StrictJson.h"
#include "engine/core/Random.h"
#include "engine/io/WholeFile.h"

namespace Engine {

float ParticleRange::Pick() const {
    return Random::Range(Min, Max);
}

std::string ParticleTemplate::Problem() const {
    // Each particle costs an emitter slot and a sprite node, made up front.
    if (MaxParticles < 1 || MaxParticles > MAX_PARTICLES_LIMIT)
        return "maxParticles must be from 1 to " + std::to_string(MAX_PARTICLES_LIMIT);
    if (Burst < 0 || Rate < 0)
        return "burst and rate cannot be negative";
    // Zero is allowed for a single play: the burst comes, and the first update ends emission.
    if (Duration < 0)
        return "duration cannot be negative";
    if (Loop && Duration <= 0)
        return "a looping effect needs a duration above 0";
    // Progress divides by the lifetime. Written as a negation, the test refuses NaN too.
    if (!(Lifetime.Min > 0))
        return "lifetime must be above 0";
    const std::pair<const char*, const ParticleRange*> ranges[] = {
        {"lifetime", &Lifetime}, {"speed", &Speed},       {"angle", &Angle},
        {"size", &Size},         {"rotation", &Rotation}, {"rotationSpeed", &RotationSpeed}};
    for (const auto& [name, range] : ranges)
        if (range->Min > range->Max)
            return std::string(name) + ": min is above max";
    if (Space != "world" && Space != "local")
        return "space must be \"world\" or \"local\"";
    return {};
}

std::shared_ptr<const ParticleTemplate> ParticleTemplate::Parse(std::string_view text, std::string& error) {
    auto effect = std::make_shared<ParticleTemplate>();
    if (!ReadStrictJson(text, *effect, "an effect file", error))
        return nullptr;
    // An empty problem means success, and also clears whatever the caller's string held.
    error = effect->Problem();
    if (!error.empty())
        return nullptr;
    return effect;
}

std::shared_ptr<const ParticleTemplate> ParticleTemplate::Load(const std::filesystem::path& file,
                                                               std::string_view, std::string& error) {
    std::string text;
    if (!WholeFile::Read(file, text, error))
        return nullptr;
    return Parse(text, error);
}

} // namespace Engine
