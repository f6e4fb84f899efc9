// A steady engine frame of a busy play field: 1,000 nodes with a small behaviour each and
// 500 running tweens (endless moves, a kept punch restarted whenever it ends, and scale
// steps that start a fresh tween from their on-complete). Reports the cost of one frame and
// the heap allocations made per frame, which must be 0 in steady play.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationTally.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace {

using namespace Engine;

constexpr int NODE_COUNT = 1000;
constexpr int TWEENS_PER_KIND = 500 / 3;

// The kind of per-frame work a tile or an effect does: read and write its transform.
struct Spinner : Behaviour {
    void Update() override {
        Node* node = GetNode();
        node->SetLocalRotation(node->LocalRotation() + 30.0f * static_cast<float>(Time::DeltaTime()));
    }
};

// Scales a node up and down for ever, one fresh tween per step, as popups and pickups do.
struct Pulser {
    Node* Target = nullptr;
    bool Up = false;
    void Step() {
        Up = !Up;
        Tween::Scale(Target, Up ? 1.2f : 1.0f, 0.3f).SetEase(Ease::InOutSine).OnComplete([this] { Step(); });
    }
};

void BM_EngineFrame(benchmark::State& state) {
    FrameLoop::Reset();
    TweenManager::KillAll();
    TweenManager::Reserve(1024);

    Node* field = Node::Create("Field");
    std::vector<Node*> nodes;
    nodes.reserve(NODE_COUNT);
    for (int i = 0; i < NODE_COUNT; ++i) {
        Node* node = Node::Create("Tile", field);
        node->AddComponent<Spinner>();
        nodes.push_back(node);
    }

    for (int i = 0; i < TWEENS_PER_KIND; ++i)
        Tween::LocalMoveY(nodes[i], 3.0f, 0.5f + 0.01f * (i % 10)).SetLoops(-1, LoopType::Yoyo);
    std::vector<Tween> punches(TWEENS_PER_KIND);
    for (int i = 0; i < TWEENS_PER_KIND; ++i) {
        Tween& punch = punches[i];
        punch = Tween::PunchScale(nodes[TWEENS_PER_KIND + i], {0.1f, 0.1f, 0}, 0.2f + 0.01f * (i % 7))
                    .SetAutoKill(false)
                    .OnComplete([&punch] { punch.Restart(); });
    }
    std::vector<Pulser> pulsers(500 - 2 * TWEENS_PER_KIND);
    for (std::size_t i = 0; i < pulsers.size(); ++i) {
        pulsers[i].Target = nodes[2 * TWEENS_PER_KIND + i];
        pulsers[i].Step();
    }

    for (int i = 0; i < 120; ++i)
        FrameLoop::Step(1.0 / 60); // warm-up: every list at its working size

    AllocationTally allocations;
    for (auto _ : state)
        allocations.Measure([] { FrameLoop::Step(1.0 / 60); });
    state.counters["allocs_per_frame"] = allocations.PerFrame();
    state.counters["tweens"] = benchmark::Counter(static_cast<double>(TweenManager::ActiveCount()));
    state.counters["update_ms"] = benchmark::Counter(FrameLoop::LastUpdateMs());

    TweenManager::KillAll();
    FrameLoop::Reset();
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
