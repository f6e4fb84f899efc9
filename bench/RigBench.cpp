// A steady frame of animated rigs: 24 cat-sized rigs (eleven parts, three deep) that loop an
// idle, and every few loops play a short animation once and go back to the idle from its
// completion notice, as the cat does when it eats. Reports the cost of one frame and the
// heap allocations made per frame, which must be 0: poses, part nodes and queues are made
// with the rig.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationTally.h"
#include "engine/anim/RigData.h"
#include "engine/anim/RigFile.h"
#include "engine/anim/RigRenderer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"

namespace {

using namespace Engine;

constexpr int RIG_COUNT = 24;

constexpr const char* RIG = R"({
  "parts": [
    {"name": "tail", "parent": "body", "x": 70, "y": 20, "image": "tail"},
    {"name": "body", "image": "body"},
    {"name": "paw_l", "parent": "body", "x": -40, "y": 30, "image": "paw"},
    {"name": "paw_r", "parent": "body", "x": 40, "y": 30, "image": "paw"},
    {"name": "head", "parent": "body", "y": 140, "image": "head"},
    {"name": "ear_l", "parent": "head", "x": -60, "y": 150, "image": "ear"},
    {"name": "ear_r", "parent": "head", "x": 60, "y": 150, "image": "ear"},
    {"name": "eye_l", "parent": "head", "x": -50, "y": 95, "image": "eye"},
    {"name": "eye_r", "parent": "head", "x": 50, "y": 95, "image": "eye"},
    {"name": "mouth", "parent": "head", "y": 50, "image": "mouth"},
    {"name": "tears", "parent": "head", "y": 70}
  ],
  "images": {"tail": "", "body": "", "paw": "", "head": "", "ear": "", "eye": "", "eye_shut": "",
             "mouth": "", "mouth_open": ""},
  "animations": {
    "idle": {"duration": 1.2, "parts": {
      "head": {"rotate": [{"t": 0, "angle": -3, "curve": "InOutSine"}, {"t": 0.6, "angle": 3, "curve": "InOutSine"},
                          {"t": 1.2, "angle": -3}]},
      "body": {"scale": [{"t": 0, "x": 1, "y": 1}, {"t": 0.6, "x": 1.03, "y": 0.97}, {"t": 1.2, "x": 1, "y": 1}]},
      "tail": {"rotate": [{"t": 0, "angle": 0}, {"t": 0.6, "angle": 15}, {"t": 1.2, "angle": 0}]},
      "eye_l": {"image": [{"t": 0, "image": "eye"}, {"t": 1.0, "image": "eye_shut"}, {"t": 1.1, "image": "eye"}]},
      "eye_r": {"image": [{"t": 0, "image": "eye"}, {"t": 1.0, "image": "eye_shut"}, {"t": 1.1, "image": "eye"}]}}},
    "eat": {"duration": 0.4, "parts": {
      "head": {"move": [{"t": 0, "y": 0}, {"t": 0.2, "y": -12, "curve": "OutBack"}, {"t": 0.4, "y": 0}]},
      "mouth": {"image": [{"t": 0, "image": "mouth_open"}, {"t": 0.3, "image": "mouth"}]},
      "tears": {"color": [{"t": 0, "color": {"a": 0}}, {"t": 0.4, "color": {"a": 1}}]}}}
  }
})";

void BM_RigFrame(benchmark::State& state) {
    FrameLoop::Reset();
    std::string error;
    std::shared_ptr<const RigData> rig = RigFile::Read(RIG, error);
    if (!rig) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<RigRenderer*> rigs;
    for (int i = 0; i < RIG_COUNT; ++i) {
        auto* renderer = Node::Create("Cat")->AddComponent<RigRenderer>();
        renderer->SetRig(rig);
        renderer->SetAnimation("idle", true);
        // Every third idle loop a short eat, then back to the idle when it completes.
        renderer->Completed().Connect([renderer, loops = i](const std::string& name) mutable {
            if (name == "eat")
                renderer->SetAnimation("idle", true);
            else if (++loops % 3 == 0)
                renderer->SetAnimation("eat", false);
        });
        rigs.push_back(renderer);
    }
    for (int i = 0; i < 240; ++i)
        FrameLoop::Step(1.0 / 60); // warm-up: every animation played

    AllocationTally allocations;
    for (auto _ : state)
        allocations.Measure([] { FrameLoop::Step(1.0 / 60); });
    state.counters["allocs_per_frame"] = allocations.PerFrame();
    state.counters["update_ms"] = benchmark::Counter(FrameLoop::LastUpdateMs());
    FrameLoop::Reset();
}

BENCHMARK(BM_RigFrame)->Unit(benchmark::kMicrosecond);

} // namespace
