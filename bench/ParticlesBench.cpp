// A steady frame of busy effects: 24 looping effects of 48 particles each that burst, emit
// at a rate, fall and fade, and are replayed every half second as eat effects are. Reports
// the cost of one frame and the heap allocations made per frame, which must be 0: every
// particle and its sprite node comes from the pool made with the template.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationTally.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/ParticleTemplate.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace {

using namespace Engine;

constexpr int EFFECT_COUNT = 24;
constexpr int FRAMES_PER_REPLAY = 30;

constexpr const char* EFFECT = R"({
    "maxParticles": 48, "burst": 12, "rate": 40, "duration": 0.5, "loop": true,
    "lifetime": {"min": 0.4, "max": 1.2}, "speed": {"min": 1, "max": 4}, "angle": {"min": 20, "max": 160},
    "gravity": {"x": 0, "y": -6}, "size": {"min": 0.5, "max": 1}, "endSize": 0.2,
    "rotationSpeed": {"min": -180, "max": 180}, "endColor": {"a": 0}, "radius": 0.2, "space": "world"})";

void BM_ParticleFrame(benchmark::State& state) {
    FrameLoop::Reset();
    Random::Seed(1);
    std::string error;
    auto effect = ParticleTemplate::Parse(EFFECT, error);
    if (!effect) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<ParticleEffect*> effects;
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        Node* node = Node::Create("Effect");
        node->SetLocalPosition({static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 1.5f, 0});
        auto* fx = node->AddComponent<ParticleEffect>();
        fx->SetTemplate(effect);
        fx->Play();
        effects.push_back(fx);
    }
    for (int i = 0; i < 120; ++i)
        FrameLoop::Step(1.0 / 60); // warm-up: every pool slot used

    AllocationTally allocations;
    for (auto _ : state) {
        if (allocations.Frames() % FRAMES_PER_REPLAY == 0)
            for (ParticleEffect* fx : effects)
                fx->Play();
        allocations.Measure([] { FrameLoop::Step(1.0 / 60); });
    }
    int alive = 0;
    for (ParticleEffect* fx : effects)
        alive += fx->AliveCount();
    state.counters["allocs_per_frame"] = allocations.PerFrame();
    state.counters["particles"] = benchmark::Counter(alive);
    state.counters["update_ms"] = benchmark::Counter(FrameLoop::LastUpdateMs());
    FrameLoop::Reset();
}

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
