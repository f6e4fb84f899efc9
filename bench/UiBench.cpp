// A full UI screen headless: the widget gallery (sliced panel, buttons, toggles, bars, icons,
// stars, texts at several sizes, a masked scroll view with its list, a faded group) on the
// 540 × 960 software renderer. Reports the cost of one frame and the heap allocations of a
// warm frame, which must be 0: texts are rendered once, and layout, drawing and pointer
// tests reuse what they have. The draw variant measures only the UI pass and the clear; the
// frame variant the whole frame loop with layout; the scrolling variant drags the list every
// frame, so pointer events, scrolling and the moving rows are in it too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationTally.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace {

using namespace Engine;

constexpr double DT = 1.0 / 60;
constexpr int WARM_UP_FRAMES = 10;

// The gallery's roots in the active scene; false when the scene file does not load.
bool OpenGallery(benchmark::State& state) {
    RegisterRenderTypes();
    RegisterUiTypes();
    Resources::SetRoot(PURRVALE_ASSETS_DIR);
    std::string error;
    auto file = Resources::Load<SceneFile>("Scenes/Gallery", &error);
    auto roots = file ? SceneFile::InstantiateDetached(*file, &error) : std::vector<std::unique_ptr<Node>>{};
    if (roots.empty()) {
        state.SkipWithError(("cannot open the gallery: " + error).c_str());
        return false;
    }
    for (auto& root : roots)
        Node::AttachRoot(std::move(root), *SceneManager::ActiveScene());
    return true;
}

enum class Work { Draw, Frame, Scroll };

void RunScreen(benchmark::State& state, Work work) {
    FrameLoop::Reset();
    auto device = RenderDevice::CreateHeadless();
    if (!device) {
        state.SkipWithError("no headless renderer");
        return;
    }
    RenderPipeline::Install(*device);
    if (!OpenGallery(state)) {
        RenderPipeline::Uninstall();
        return;
    }
    const RectF list =
        SceneManager::FindNode("Canvas/Panel/Scroll")->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 grab{list.X + list.W / 2, list.Y + list.H * 0.8f};
    // Up and down the list by 60 pixels, a pixel a frame.
    auto dragStep = [&grab](std::int64_t frame) {
        const std::int64_t phase = frame % 120;
        const float offset = static_cast<float>(phase < 60 ? phase : 120 - phase);
        Input::InjectPointerMove(0, grab - Vec2{0, offset});
    };
    if (work == Work::Scroll)
        Input::InjectPointerDown(0, grab);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        if (work == Work::Scroll)
            dragStep(i);
        FrameLoop::Step(DT);
    }

    AllocationTally allocations;
    for (auto _ : state) {
        if (work == Work::Scroll)
            dragStep(WARM_UP_FRAMES + allocations.Frames());
        allocations.Measure([&] {
            if (work == Work::Draw) {
                RenderPipeline::RenderFrame();
                device->Present();
            } else {
                FrameLoop::Step(DT);
            }
        });
    }
    state.counters["allocs_per_frame"] = allocations.PerFrame();
    RenderPipeline::Uninstall();
    FrameLoop::Reset();
}

void BM_UiScreenDraw(benchmark::State& state) {
    RunScreen(state, Work::Draw);
}

void BM_UiScreenFrame(benchmark::State& state) {
    RunScreen(state, Work::Frame);
}

void BM_UiScreenScrolling(benchmark::State& state) {
    RunScreen(state, Work::Scroll);
}

} // namespace

BENCHMARK(BM_UiScreenDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiScreenScrolling)->Unit(benchmark::kMillisecond);
