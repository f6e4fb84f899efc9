#include "engine/anim/TweenManager.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/anim/TweenSlot.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// Frame steps summed up drift by a hair; a tween that is this close to its end has ended.
constexpr double TIME_EPSILON = 1e-6;
// Timeline room each slot gets when the pool makes it, so that building a sequence of this
// many steps on any slot allocates nothing, even the first time that slot holds one.
constexpr std::size_t SEQUENCE_CHILDREN_RESERVED = 8;

struct ActiveEntry {
    TweenSlot* Slot;
    std::uint32_t Generation;
};

struct ManagerState {
    std::deque<TweenSlot> slots; // a deque keeps every slot at its address while the pool grows
    std::vector<TweenSlot*> free;
    std::vector<TweenSlot*> pendingFree;
    std::vector<ActiveEntry> active;
    int callbackDepth = 0;
    bool installed = false;
};

// Never destroyed: nodes may still be torn down, and tell us so, while the process exits.
ManagerState& State() {
    static ManagerState& state = *new ManagerState;
    return state;
}

bool IsLiveTopLevel(const ActiveEntry& e) {
    return e.Slot->Generation == e.Generation && e.Slot->Alive && !e.Slot->Nested;
}

void FreeSlot(TweenSlot& slot) {
    slot.Clear();
    State().free.push_back(&slot);
}

} // namespace

// Everything that may run a tween's callbacks runs inside this scope. A slot ended meanwhile
// is freed only when the outermost scope closes, so a callback never sees its own slot, or
// the function object it is running from, reused under it.
class TweenManager::CallbackScope {
  public:
    CallbackScope() { ++State().callbackDepth; }
    ~CallbackScope() {
        auto& s = State();
        if (--s.callbackDepth > 0)
            return;
        std::erase_if(s.active, [](const ActiveEntry& e) { return !IsLiveTopLevel(e); });
        for (TweenSlot* slot : s.pendingFree)
            FreeSlot(*slot);
        s.pendingFree.clear();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

TweenSlot& TweenManager::Acquire(TweenKind kind, float duration, const void* target, Node* node) {
    auto& s = State();
    if (!s.installed) {
        s.installed = true;
        FrameLoop::AddSystem(FramePhase::Update, [] { Update(); });
        Node::OnDestroyed().Connect([](Node* n) { OnNodeDestroyed(n); });
    }
    if (s.free.empty())
        Reserve(std::max<std::size_t>(32, s.slots.size() * 2));
    TweenSlot* slot = s.free.back();
    s.free.pop_back();
    slot->Begin(kind, duration, target, node);
    s.active.push_back({slot, slot->Generation});
    return *slot;
}

void TweenManager::Reserve(std::size_t slots) {
    auto& s = State();
    while (s.slots.size() < slots) {
        TweenSlot& slot = s.slots.emplace_back();
        slot.Children.reserve(SEQUENCE_CHILDREN_RESERVED);
        s.free.push_back(&slot);
    }
    // Sized up front so that ending and restarting tweens never grows these lists.
    s.free.reserve(s.slots.size());
    s.pendingFree.reserve(s.slots.size());
    s.active.reserve(s.slots.size() * 2);
}

void TweenManager::Release(TweenSlot& slot) {
    if (!slot.Alive)
        return;
    slot.Alive = false;
    ++slot.Generation;
    for (const TweenSlot::Entry& e : slot.Children)
        Release(*e.Child);
    if (State().callbackDepth > 0)
        State().pendingFree.push_back(&slot);
    else
        FreeSlot(slot);
}

void TweenManager::Finish(TweenSlot& slot) {
    const std::uint32_t generation = slot.Generation;
    slot.Completed = true;
    slot.Playing = false;
    if (slot.OnComplete) {
        slot.OnComplete();
        if (slot.Generation != generation)
            return;
    }
    // An on-complete callback may have restarted the tween; then it lives on.
    if (slot.AutoKill && slot.Completed)
        Release(slot);
}

void TweenManager::CompleteSlot(TweenSlot& slot) {
    if (!slot.Alive || slot.Nested || slot.Completed)
        return;
    CallbackScope scope;
    // An endless tween completes at the end of the loop it is in.
    if (slot.Loops < 0)
        slot.Loops = slot.LoopIndex + 1;
    if (slot.Goto(slot.FullDuration()))
        Finish(slot);
}

void TweenManager::RestartSlot(TweenSlot& slot) {
    CallbackScope scope;
    slot.Rewind();
    slot.Completed = false;
    slot.Playing = true;
    slot.CreatedFrame = Time::FrameCount();
}

void TweenManager::Update() {
    auto& s = State();
    CallbackScope scope;
    const std::int64_t frame = Time::FrameCount();
    const double scaled = Time::DeltaTime();
    const double unscaled = Time::UnscaledDeltaTime();
    // Tweens started during this walk are appended behind it and begin next frame.
    for (std::size_t i = 0, n = s.active.size(); i < n; ++i) {
        const ActiveEntry entry = s.active[i];
        TweenSlot& slot = *entry.Slot;
        if (!IsLiveTopLevel(entry) || !slot.Playing || slot.CreatedFrame == frame)
            continue;
        const double full = slot.FullDuration();
        double to = slot.Elapsed + (slot.Unscaled ? unscaled : scaled);
        if (to + TIME_EPSILON >= full)
            to = full;
        if (slot.Goto(to) && to >= full)
            Finish(slot);
    }
}

void TweenManager::OnNodeDestroyed(Node* node) {
    for (TweenSlot& slot : State().slots) {
        if (!slot.Alive || (slot.Target != node && slot.TargetNode != node))
            continue;
        if (slot.Nested)
            slot.TargetLost = true;
        else
            Release(slot);
    }
}

void TweenManager::Kill(const void* target, bool complete) {
    auto& s = State();
    CallbackScope scope;
    for (std::size_t i = 0, n = s.active.size(); i < n; ++i) {
        const ActiveEntry entry = s.active[i];
        if (!IsLiveTopLevel(entry) || entry.Slot->Target != target)
            continue;
        if (complete)
            CompleteSlot(*entry.Slot);
        if (entry.Slot->Generation == entry.Generation)
            Release(*entry.Slot);
    }
}

void TweenManager::Complete(const void* target) {
    auto& s = State();
    CallbackScope scope;
    for (std::size_t i = 0, n = s.active.size(); i < n; ++i) {
        const ActiveEntry entry = s.active[i];
        if (IsLiveTopLevel(entry) && entry.Slot->Target == target)
            CompleteSlot(*entry.Slot);
    }
}

bool TweenManager::IsTweening(const void* target) {
    return std::any_of(State().active.begin(), State().active.end(), [target](const ActiveEntry& e) {
        return IsLiveTopLevel(e) && e.Slot->Target == target;
    });
}

void TweenManager::KillAll() {
    CallbackScope scope;
    for (TweenSlot& slot : State().slots)
        if (slot.Alive && !slot.Nested)
            Release(slot);
}

std::size_t TweenManager::ActiveCount() {
    return static_cast<std::size_t>(
        std::count_if(State().active.begin(), State().active.end(), IsLiveTopLevel));
}

std::size_t TweenManager::PoolSize() {
    return State().slots.size();
}

} // namespace Engine
