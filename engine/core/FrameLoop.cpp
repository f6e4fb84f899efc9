/*
 * Runs the game one frame at a time over a single shared LoopState. Step advances time, gathers
 * input, runs posted work, then takes the live behaviours through Start, Update and LateUpdate,
 * with routines and the systems of each phase in between, before rendering. Node destruction is
 * put off to the end of the frame, on both sides of scene processing, so that nodes queued for it
 * survive the walks. Run repeats Step with deltas from a clock, and RealClock does the pacing by
 * sleeping.
 */
#include "engine/core/FrameLoop.h"

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/FrameQueue.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

struct LoopState {
    std::array<Signal<>, static_cast<std::size_t>(FramePhase::Count)> systems;
    // Serials rather than pointers: a node that is already gone by the time of the flush is simply
    // not found.
    std::vector<std::uint64_t> pendingDestroy;
    std::vector<std::uint64_t> destroying;
    bool inFrame = false;
    bool paused = false;
    bool quit = false;
    FrameLoop::StepSource stepSource;
    FrameLoop::PauseObserver pauseObserver;
    std::uint64_t lastAllocations = 0;
    double lastUpdateMs = 0;
    double lastRenderMs = 0;
    LoopState() {
        pendingDestroy.reserve(256);
        destroying.reserve(256);
    }
};

LoopState& State() {
    static LoopState state;
    return state;
}

double NowSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RunSystems(FramePhase phase) {
    State().systems[static_cast<std::size_t>(phase)].Emit();
}

// Walks the live behaviours present at the start of the walk; ones enabled meanwhile wait
// for the next frame, ones disabled meanwhile are skipped.
template <class F> void ForEachLiveBehaviour(F&& f) {
    // Behaviours added during the walk go past this count, and removed ones become null without
    // moving the rest, so the index stays good until Compact.
    const std::size_t count = BehaviourRegistry::Size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = BehaviourRegistry::At(i);
        if (b && b->IsActiveAndEnabled())
            f(b);
    }
}

void FlushDestroys() {
    auto& s = State();
    // Destroying a node may queue further nodes. They land in pendingDestroy, not in the list
    // being iterated, and the loop goes round until none are left.
    while (!s.pendingDestroy.empty()) {
        s.destroying.swap(s.pendingDestroy);
        for (std::uint64_t serial : s.destroying)
            if (Node* n = Node::FromSerial(serial))
                Node::DestroyImmediate(n);
        s.destroying.clear();
    }
}

} // namespace

class FrameLoopAccess {
  public:
    static void Start(Behaviour* b) { b->RunStartIfNeeded(); }
    static void Update(Behaviour* b) { b->Update(); }
    static void LateUpdate(Behaviour* b) { b->LateUpdate(); }
    static void Pause(Behaviour* b, bool paused) { b->OnApplicationPause(paused); }
};

void FrameLoop::Step(double unscaledDelta) {
    auto& s = State();
    const std::uint64_t allocsBefore = AllocCounter::Total();
    const auto frameStart = Clock::now();
    s.inFrame = true;

    // Time moves first, so everything later in the frame sees the new step.
    Time::Advance(s.stepSource ? s.stepSource(unscaledDelta) : unscaledDelta);
    RunSystems(FramePhase::Input);
    // Comes after the Input systems, so events they inject count in this same frame.
    Input::BeginFrame();
    FrameQueue::Drain();

    ForEachLiveBehaviour([](Behaviour* b) {
        // Start and Update run back to back for each behaviour, so a later one's Start comes after
        // an earlier one's Update. Start may switch its behaviour off, hence the second check
        // before Update.
        FrameLoopAccess::Start(b);
        if (b->IsActiveAndEnabled())
            FrameLoopAccess::Update(b);
    });
    RoutineScheduler::Tick(RoutineScheduler::Phase::Update);
    RunSystems(FramePhase::Update);
    ForEachLiveBehaviour([](Behaviour* b) { FrameLoopAccess::LateUpdate(b); });
    RunSystems(FramePhase::LateUpdate);
    // Holes are closed only once both walks are over, as moving entries during a walk would make
    // it skip some.
    BehaviourRegistry::Compact();
    s.lastUpdateMs = MsSince(frameStart);

    const auto renderStart = Clock::now();
    RunSystems(FramePhase::Render);
    s.lastRenderMs = MsSince(renderStart);

    RoutineScheduler::Tick(RoutineScheduler::Phase::EndOfFrame);
    FlushDestroys();
    s.inFrame = false;
    // Runs outside the frame proper, with InFrame already false. The flush after it takes the
    // nodes that scene changes queued, so they do not linger into the next frame.
    SceneManager::ProcessFrame();
    FlushDestroys();
    BehaviourRegistry::Compact();
    s.lastAllocations = AllocCounter::Total() - allocsBefore;
}

void FrameLoop::Run(FrameClock& clock, const std::function<bool()>& stop) {
    // Clears any earlier request, so only a quit asked for during this run ends it. The stop test
    // comes before each step, so Run may step no frame at all.
    State().quit = false;
    while (!State().quit && !(stop && stop()))
        Step(clock.NextDelta());
}

bool FrameLoop::InFrame() {
    return State().inFrame;
}

FrameLoop::SystemToken FrameLoop::AddSystem(FramePhase phase, std::function<void()> system) {
    return State().systems[static_cast<std::size_t>(phase)].Connect(std::move(system));
}

void FrameLoop::RemoveSystem(FramePhase phase, SystemToken token) {
    State().systems[static_cast<std::size_t>(phase)].Disconnect(token);
}

void FrameLoop::SetStepSource(StepSource source) {
    State().stepSource = std::move(source);
}

void FrameLoop::SetApplicationPaused(bool paused) {
    State().paused = paused;
    ForEachLiveBehaviour([paused](Behaviour* b) { FrameLoopAccess::Pause(b, paused); });
    if (State().pauseObserver)
        State().pauseObserver(paused);
}

void FrameLoop::SetPauseObserver(PauseObserver observer) {
    State().pauseObserver = std::move(observer);
}

bool FrameLoop::ApplicationPaused() {
    return State().paused;
}
void FrameLoop::RequestQuit() {
    State().quit = true;
}
bool FrameLoop::QuitRequested() {
    return State().quit;
}
std::uint64_t FrameLoop::LastFrameAllocations() {
    return State().lastAllocations;
}
double FrameLoop::LastUpdateMs() {
    return State().lastUpdateMs;
}
double FrameLoop::LastRenderMs() {
    return State().lastRenderMs;
}

void FrameLoop::QueueDestroy(std::uint64_t nodeSerial) {
    State().pendingDestroy.push_back(nodeSerial);
}

void FrameLoop::Reset() {
    auto& s = State();
    // Scenes go first, so destroys queued while they are torn down are dropped by the clear below.
    // Systems added with AddSystem stay connected.
    SceneManager::Reset();
    s.pendingDestroy.clear();
    RoutineScheduler::Reset();
    BehaviourRegistry::Compact();
    FrameQueue::Clear();
    Input::Reset();
    Time::Reset();
    s.paused = s.quit = s.inFrame = false;
    s.stepSource = {};
    s.pauseObserver = {};
}

// Sleeps until the frame is due, then sets the next due time. At 50 frames per second the period
// is 20 ms: if a frame due at 1.000 s runs at 1.005 s, the next is due at 1.020 s, which absorbs
// the delay. If it runs at 1.050 s, more than a period late, the next is due at 1.070 s.
double RealClock::NextDelta() {
    const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
    const double period = 1.0 / fps;
    double now = NowSeconds();
    // The first call has no earlier frame to measure from, so it reports one full period without
    // sleeping.
    if (m_last < 0) {
        m_last = now;
        m_nextFrame = now + period;
        return period;
    }
    if (now < m_nextFrame) {
        std::this_thread::sleep_for(std::chrono::duration<double>(m_nextFrame - now));
        now = NowSeconds();
    }
    // Keep a steady cadence; after a long stall start counting again from now.
    m_nextFrame = now - m_nextFrame > period ? now + period : m_nextFrame + period;
    double delta = now - m_last;
    m_last = now;
    // m_last already holds the real time, so what the cap cuts off is lost and not made up later:
    // a stall of 0.5 s gives 0.1 and the other 0.4 s never reach the game.
    return delta > MAX_STEP ? MAX_STEP : delta;
}

} // namespace Engine
