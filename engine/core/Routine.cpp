#include "engine/core/Routine.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    // No exception may leave a routine; one that does ends that routine only.
    Log::Error("a routine ended with an exception");
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    Handle child = Release();
    parent.promise().waitKind = WaitKind::Child;
    parent.promise().child = child;
    child.promise().parent = parent;
    return child; // the child's first step runs at once
}

namespace detail {
void TimedWait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.waitKind = kind;
    p.waitFrame = Time::FrameCount();
    p.waitUntilTime =
        (kind == Routine::WaitKind::Scaled ? Time::TimeSinceStart() : Time::UnscaledTime()) + seconds;
}
void FrameWait::await_suspend(Routine::Handle h) const {
    h.promise().waitKind = kind;
    h.promise().waitFrame = Time::FrameCount();
}
void PredicateWait::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.waitFrame = Time::FrameCount();
    p.predicate = std::move(predicate);
}
} // namespace detail

namespace {

// Float steps summed over many frames drift by tiny amounts; a wait counts as over when
// it is within this margin, so a 0.5 s wait at 1/60 s steps ends on frame 30, not 31.
constexpr double TIME_EPSILON = 1e-7;

struct Entry {
    std::uint64_t id;
    Routine::Handle root;
    const Behaviour* owner;
    bool dead = false;
    bool running = false;
};

struct SchedulerState {
    std::vector<Entry> entries;
    std::uint64_t nextId = 0;
    SchedulerState() { entries.reserve(256); }
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

Routine::Handle Deepest(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

void DestroyChain(Routine::Handle root) {
    // Children are owned by their parents' waits, deepest first.
    Routine::Handle h = Deepest(root);
    while (h) {
        Routine::Handle parent = h.promise().parent;
        if (parent)
            parent.promise().child = {};
        h.destroy();
        h = parent;
    }
}

bool WaitIsOver(Routine::promise_type& p, RoutineScheduler::Phase phase) {
    using K = Routine::WaitKind;
    std::int64_t frame = Time::FrameCount();
    if (p.waitKind == K::EndOfFrame)
        return phase == RoutineScheduler::Phase::EndOfFrame;
    if (phase != RoutineScheduler::Phase::Update || frame <= p.waitFrame)
        return false;
    switch (p.waitKind) {
    case K::None:
    case K::NextFrame:
        return true;
    case K::Scaled:
        return Time::TimeSinceStart() + TIME_EPSILON >= p.waitUntilTime;
    case K::Realtime:
        return Time::UnscaledTime() + TIME_EPSILON >= p.waitUntilTime;
    case K::Until:
        return !p.predicate || p.predicate();
    case K::While:
        return !p.predicate || !p.predicate();
    default:
        return false;
    }
}

// Resumes `h`, then, while the innermost routine has finished, hands control back to its
// parent. Returns true when the whole routine has finished.
bool ResumeAndSettle(Routine::Handle root, Routine::Handle h) {
    h.promise().waitKind = Routine::WaitKind::None;
    h.promise().predicate = nullptr;
    h.resume();
    for (;;) {
        Routine::Handle deepest = Deepest(root);
        if (!deepest.done())
            return false;
        if (deepest == root)
            return true;
        Routine::Handle parent = deepest.promise().parent;
        parent.promise().child = {};
        parent.promise().waitKind = Routine::WaitKind::None;
        deepest.destroy();
        parent.resume();
    }
}

// Runs one step of entry `index`; the entry vector may grow while it runs.
void Step(std::size_t index, Routine::Handle h) {
    auto& s = State();
    s.entries[index].running = true;
    bool finished = ResumeAndSettle(s.entries[index].root, h);
    Entry& e = s.entries[index];
    e.running = false;
    if (finished || e.dead) {
        DestroyChain(e.root);
        e.root = {};
        e.dead = true;
    }
}

Entry* Find(std::uint64_t id) {
    for (auto& e : State().entries)
        if (e.id == id && !e.dead)
            return &e;
    return nullptr;
}

void Kill(Entry& e) {
    e.dead = true;
    if (!e.running && e.root) {
        DestroyChain(e.root);
        e.root = {};
    }
}

} // namespace

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    if (!routine.Valid())
        return {};
    auto& s = State();
    Entry entry{++s.nextId, routine.Release(), owner};
    s.entries.push_back(entry);
    RoutineHandle handle{entry.id};
    Step(s.entries.size() - 1, entry.root);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    if (Entry* e = Find(handle.Id))
        Kill(*e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : State().entries)
        if (e.owner == owner && !e.dead)
            Kill(e);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    return handle && Find(handle.Id) != nullptr;
}

std::size_t RoutineScheduler::Count() {
    std::size_t n = 0;
    for (auto& e : State().entries)
        n += e.dead ? 0 : 1;
    return n;
}

void RoutineScheduler::Tick(Phase phase) {
    auto& s = State();
    // Routines started during the tick already ran their first step; they wait for the next tick.
    const std::size_t count = s.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (s.entries[i].dead || s.entries[i].running)
            continue;
        Routine::Handle h = Deepest(s.entries[i].root);
        if (WaitIsOver(h.promise(), phase))
            Step(i, h);
    }
    std::erase_if(s.entries, [](const Entry& e) { return e.dead && !e.running; });
}

void RoutineScheduler::Reset() {
    auto& s = State();
    for (auto& e : s.entries)
        if (e.root)
            DestroyChain(e.root);
    s.entries.clear();
}

} // namespace Engine
