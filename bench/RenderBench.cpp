// Drawing a busy play field headless: 500 food-tile sprites on the 540 × 960 software
// renderer, in ten groups with mixed sorting orders, as the gameplay scene has them. Reports
// the cost of one frame's drawing and the heap allocations of a warm frame, which must be 0.
// Upright tiles are blitted; the turned variant turns three in four of them, which sends
// them through the software triangle path. The culled variant keeps every sprite off
// screen, so it measures the clear and the CPU side: gathering, sorting and transforming.
#include <benchmark/benchmark.h>

#include <memory>

#include <SDL.h>

#include "bench/AllocationTally.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

using namespace Engine;

constexpr int SPRITE_COUNT = 500;
constexpr int GROUP_COUNT = 10;

// A 100 × 80 tile with a soft alpha edge, so every sprite blends.
std::shared_ptr<const Sprite> TileSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 180, 120, 128));
    const SDL_Rect body{4, 4, 92, 72};
    SDL_FillRect(s, &body, SDL_MapRGBA(s->format, 250, 200, 140, 255));
    return Sprite::Create(Texture::FromSurface(s));
}

void DrawField(benchmark::State& state, Vec3 fieldOffset, bool turned) {
    FrameLoop::Reset();
    auto device = RenderDevice::CreateHeadless();
    if (!device) {
        state.SkipWithError("no headless renderer");
        return;
    }
    const auto sprite = TileSprite();
    Node* field = Node::Create("Field");
    field->SetLocalPosition(fieldOffset);
    for (int g = 0; g < GROUP_COUNT; ++g) {
        Node* group = Node::Create("Group", field);
        group->SetLocalPosition({-2.0f + 0.4f * (g % 3) * 5, -4.5f + g * 1.0f});
        for (int i = 0; i < SPRITE_COUNT / GROUP_COUNT; ++i) {
            Node* tile = Node::Create("Tile", group);
            tile->SetLocalPosition({0.1f * (i % 7), 0.3f * (i % 5)});
            if (turned)
                tile->SetLocalRotation(static_cast<float>(i % 4) * 5.0f);
            auto* r = tile->AddComponent<SpriteRenderer>();
            r->SetSprite(sprite);
            r->SetSortingOrder(-90 + (i % 3));
        }
    }
    RenderPipeline::SetDevice(device.get());
    for (int i = 0; i < 10; ++i)
        RenderPipeline::RenderFrame(); // warm-up: uploads and lists at size

    AllocationTally allocations;
    for (auto _ : state)
        allocations.Measure([&] {
            RenderPipeline::RenderFrame();
            device->Present();
        });
    state.counters["allocs_per_frame"] = allocations.PerFrame();
    state.counters["sprites"] = SPRITE_COUNT;
    RenderPipeline::SetDevice(nullptr);
    FrameLoop::Reset();
}

void BM_Render500Sprites(benchmark::State& state) {
    DrawField(state, {}, false);
}

void BM_Render500SpritesTurned(benchmark::State& state) {
    DrawField(state, {}, true);
}

void BM_Render500SpritesCulled(benchmark::State& state) {
    DrawField(state, {100, 0, 0}, false);
}

} // namespace

BENCHMARK(BM_Render500Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render500SpritesTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render500SpritesCulled)->Unit(benchmark::kMicrosecond);
