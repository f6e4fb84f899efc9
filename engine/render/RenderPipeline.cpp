/*
 * Keeps one shared list of drawing passes, sorted by order, and runs it against the current
 * device. RenderFrame clears the frame, walks the passes, sweeps out those removed meanwhile and
 * only then lets Screenshot read the result; presenting is left to the caller. The list, the
 * device and the world items live in static state without locks, so calls must not overlap between
 * threads.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteDrawList.h"

namespace Engine {
namespace {

struct PassEntry {
    int Order;
    RenderPipeline::PassToken Token; // 0 once removed
    RenderPipeline::Pass Run;
};

struct PipelineState {
    RenderDevice* Device = nullptr;
    std::optional<FrameLoop::SystemToken> System;
    std::vector<PassEntry> Passes;
    RenderPipeline::PassToken NextToken = 0;
    bool Drawing = false;
    SpriteDrawList World;
    // In the order they were added.
    std::vector<const WorldDrawItem*> WorldItems;
};

PipelineState& State() {
    static PipelineState state;
    return state;
}

// The world pass is always there, registered on first use.
PipelineState& Pipeline() {
    static bool withWorld = [] {
        RenderPipeline::AddPass(RenderPipeline::WORLD_ORDER, [](RenderDevice& device) {
            State().World.Draw(device, Camera::Main(), State().WorldItems);
        });
        return true;
    }();
    (void)withWorld;
    return State();
}

} // namespace

void RenderPipeline::Install(RenderDevice& device) {
    auto& s = Pipeline();
    s.Device = &device;
    if (s.System)
        return;
    // The system looks the device up in the shared state each frame instead of capturing it, so a
    // later Install or SetDevice takes effect without registering again.
    s.System = FrameLoop::AddSystem(FramePhase::Render, [] {
        if (!State().Device)
            return;
        RenderFrame();
        State().Device->Present();
    });
}

void RenderPipeline::Uninstall() {
    auto& s = State();
    if (s.System)
        FrameLoop::RemoveSystem(FramePhase::Render, *s.System);
    // An empty token is what lets a later Install add the system again.
    s.System.reset();
    s.Device = nullptr;
}

void RenderPipeline::SetDevice(RenderDevice* device) {
    Pipeline().Device = device;
}

RenderDevice* RenderPipeline::Device() {
    return State().Device;
}

RenderPipeline::PassToken RenderPipeline::AddPass(int order, Pass pass) {
    // Uses State(), not Pipeline(): Pipeline()'s one-time initialiser calls AddPass, and going
    // back through it would re-enter that initialisation.
    auto& s = State();
    // The upper bound lies past equal orders: with passes at 0 and 1000, another 0 goes in at
    // index 1.
    auto at = std::upper_bound(s.Passes.begin(), s.Passes.end(), order,
                               [](int o, const PassEntry& e) { return o < e.Order; });
    // Tokens start at 1, which leaves 0 free to mark a removed pass.
    const PassToken token = ++s.NextToken;
    s.Passes.insert(at, {order, token, std::move(pass)});
    return token;
}

void RenderPipeline::RemovePass(PassToken token) {
    auto& s = State();
    for (PassEntry& e : s.Passes)
        if (e.Token == token)
            e.Token = 0;
    // A pass may remove itself or another while the frame is drawn; the hole closes after.
    if (!s.Drawing)
        std::erase_if(s.Passes, [](const PassEntry& e) { return e.Token == 0; });
}

void RenderPipeline::AddWorldItem(const WorldDrawItem* item) {
    auto& items = State().WorldItems;
    if (item && std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
}

void RenderPipeline::RemoveWorldItem(const WorldDrawItem* item) {
    std::erase(State().WorldItems, item);
}

void RenderPipeline::RenderFrame() {
    auto& s = Pipeline();
    if (!s.Device)
        return;
    RenderDevice& device = *s.Device;
    device.BeginFrame(Camera::Main().BackgroundColor);
    s.Drawing = true;
    // A pass removed by an earlier one this frame already has token 0 and is skipped.
    for (std::size_t i = 0; i < s.Passes.size(); ++i)
        if (s.Passes[i].Token != 0 && s.Passes[i].Run)
            s.Passes[i].Run(device);
    s.Drawing = false;
    std::erase_if(s.Passes, [](const PassEntry& e) { return e.Token == 0; });
    Screenshot::SaveRequested(device);
}

} // namespace Engine
