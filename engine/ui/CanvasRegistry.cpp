#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"

namespace Engine {
namespace {

// Over every canvas.
constexpr int FOCUS_RING_ORDER = RenderPipeline::UI_ORDER + 100;

struct RegistryState {
    // Kept in drawing order: camera canvases (drawn with the world) before overlays, each by
    // sort order, then by when they were enabled.
    std::vector<Canvas*> Canvases;
    std::uint64_t NextSequence = 0;
    bool Hooked = false;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

bool DrawsBefore(const Canvas* a, const Canvas* b) {
    if (a->IsOverlay() != b->IsOverlay())
        return b->IsOverlay();
    if (a->SortOrder() != b->SortOrder())
        return a->SortOrder() < b->SortOrder();
    return a->EnableSequence() < b->EnableSequence();
}

// Sort orders and cameras may change at any time; sorting a handful of pointers in place
// each frame costs less than tracking every change.
void Sort() {
    std::sort(State().Canvases.begin(), State().Canvases.end(), DrawsBefore);
}

void Hook() {
    RegistryState& s = State();
    if (s.Hooked)
        return;
    s.Hooked = true;
    s.Canvases.reserve(16);
    FrameLoop::AddSystem(FramePhase::Update, &EventSystem::Process);
    FrameLoop::AddSystem(FramePhase::Update, &FocusNavigator::Process);
    FrameLoop::AddSystem(FramePhase::LateUpdate, &CanvasRegistry::LayoutAll);
    RenderPipeline::AddPass(RenderPipeline::UI_ORDER, &CanvasRegistry::DrawAll);
    RenderPipeline::AddPass(FOCUS_RING_ORDER, &FocusNavigator::DrawRing);
}

} // namespace

std::uint64_t CanvasRegistry::Add(Canvas* canvas) {
    Hook();
    State().Canvases.push_back(canvas);
    RenderPipeline::AddWorldItem(canvas);
    return ++State().NextSequence;
}

void CanvasRegistry::Remove(Canvas* canvas) {
    std::erase(State().Canvases, canvas);
    RenderPipeline::RemoveWorldItem(canvas);
}

const std::vector<Canvas*>& CanvasRegistry::Canvases() {
    return State().Canvases;
}

void CanvasRegistry::LayoutAll() {
    for (Canvas* canvas : State().Canvases)
        if (canvas->IsRootCanvas())
            canvas->UpdateLayout();
}

void CanvasRegistry::DrawAll(RenderDevice& device) {
    Sort();
    for (const Canvas* canvas : State().Canvases)
        if (canvas->IsOverlay())
            canvas->Draw(device);
}

void CanvasRegistry::RaycastAll(Vec2 screen, std::vector<RaycastHit>& hits, bool firstOnly) {
    // What is there now takes the pointer: a popup opened this frame, before the layout that
    // follows the frame's updates, can already be tapped.
    LayoutAll();
    Sort();
    const std::vector<Canvas*>& canvases = State().Canvases;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->IsShown())
            continue;
        if ((*it)->Raycast(screen, hits, firstOnly) && firstOnly)
            return;
    }
}

} // namespace Engine
