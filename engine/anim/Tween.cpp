/*
 * Creates tweens and lets callers adjust them through a handle made of a slot pointer and a
 * generation. Factories acquire a slot from TweenManager and fill in the fields their kind needs.
 * Setters look the slot up again on each call and do nothing once it no longer matches, while
 * pausing, playing, restarting, completing and killing also require that the tween is not nested
 * in a sequence.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenSlot.h"

namespace Engine {

Tween::Tween(TweenSlot& slot) : m_slot(&slot), m_generation(slot.Generation) {}

// The generation tells this handle's tween from a later one in the same slot: a handle made at
// generation 3 finds nothing once the slot is at 4, even if the slot is alive.
TweenSlot* Tween::Slot() const {
    return m_slot && m_slot->Alive && m_slot->Generation == m_generation ? m_slot : nullptr;
}

TweenSlot* Tween::TopLevelSlot() const {
    TweenSlot* slot = Slot();
    return slot && !slot->Nested ? slot : nullptr;
}

// The node is passed both as the target and as the node to animate. A null node gives an empty
// handle, on which chained setters do nothing.
Tween Tween::StartOn(Node* node, TweenKind kind, float duration) {
    if (!node)
        return {};
    return Tween(TweenManager::Acquire(kind, duration, node, node));
}

Tween Tween::MoveOn(Node* node, Vec3 to, float duration, Space space, int axis) {
    Tween tween = StartOn(node, TweenKind::Move, duration);
    if (TweenSlot* slot = tween.Slot()) {
        slot->To = to;
        slot->PositionSpace = space;
        slot->Axis = static_cast<std::int8_t>(axis);
    }
    return tween;
}

Tween Tween::PunchOn(Node* node, TweenKind kind, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween tween = StartOn(node, kind, duration);
    if (TweenSlot* slot = tween.Slot()) {
        // For a punch, To holds the offset from the resting value, not a value to end at.
        slot->To = punch;
        slot->Vibrato = vibrato;
        slot->Elasticity = elasticity;
    }
    return tween;
}

Tween Tween::Move(Node* node, Vec3 to, float duration) {
    return MoveOn(node, to, duration, Space::World, TweenSlot::ALL_AXES);
}
// Axis 0 picks x, so the 0 given for y is only a filler and not a destination.
Tween Tween::MoveX(Node* node, float x, float duration) {
    return MoveOn(node, {x, 0}, duration, Space::World, 0);
}
Tween Tween::MoveY(Node* node, float y, float duration) {
    return MoveOn(node, {0, y}, duration, Space::World, 1);
}
Tween Tween::LocalMove(Node* node, Vec3 to, float duration) {
    return MoveOn(node, to, duration, Space::Local, TweenSlot::ALL_AXES);
}
Tween Tween::LocalMoveX(Node* node, float x, float duration) {
    return MoveOn(node, {x, 0}, duration, Space::Local, 0);
}
Tween Tween::LocalMoveY(Node* node, float y, float duration) {
    return MoveOn(node, {0, y}, duration, Space::Local, 1);
}

Tween Tween::Scale(Node* node, Vec3 to, float duration) {
    Tween tween = StartOn(node, TweenKind::Scale, duration);
    if (TweenSlot* slot = tween.Slot())
        slot->To = to;
    return tween;
}

Tween Tween::Scale(Node* node, float to, float duration) {
    return Scale(node, Vec3{to, to, to}, duration);
}

// The angle travels in To.x, the component that float tweens use too, although the turn is about
// z.
Tween Tween::Rotate(Node* node, float degrees, float duration) {
    Tween tween = StartOn(node, TweenKind::Rotate, duration);
    if (TweenSlot* slot = tween.Slot())
        slot->To.x = degrees;
    return tween;
}

// No node is passed, only the target, so the value is reached through the getter and setter alone.
Tween Tween::To(const void* target, std::function<float()> getter, std::function<void(float)> setter,
                float to, float duration) {
    TweenSlot& slot = TweenManager::Acquire(TweenKind::Float, duration, target, nullptr);
    slot.Getter = std::move(getter);
    slot.Setter = std::move(setter);
    slot.To.x = to;
    return Tween(slot);
}

Tween Tween::Value(const void* target, float from, float to, float duration,
                   std::function<void(float)> setter) {
    Tween tween = To(target, nullptr, std::move(setter), to, duration);
    // With a null getter the start value has to be stored here. The slot was acquired just above,
    // so it is used without the usual lookup.
    tween.m_slot->From.x = from;
    return tween;
}

Tween Tween::Fade(const void* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                  float to, float duration) {
    return To(target, std::move(getAlpha), std::move(setAlpha), to, duration);
}

Tween Tween::PunchScale(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    return PunchOn(node, TweenKind::PunchScale, punch, duration, vibrato, elasticity);
}

Tween Tween::PunchPosition(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    return PunchOn(node, TweenKind::PunchPosition, punch, duration, vibrato, elasticity);
}

Tween Tween::Path(Node* node, std::span<const Vec3> waypoints, float duration, int resolution, Space space) {
    Tween tween = StartOn(node, TweenKind::Path, duration);
    if (TweenSlot* slot = tween.Slot()) {
        // The points are copied into the slot, so the caller's span need only last for this call.
        slot->Waypoints.assign(waypoints.begin(), waypoints.end());
        slot->Resolution = resolution;
        slot->PositionSpace = space;
    }
    return tween;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenSlot* slot = Slot()) {
        slot->Easing = ease;
        slot->Overshoot = overshoot;
    }
    return *this;
}

// Negative delays become 0, and so does NaN, because the comparison is written to fail for it.
Tween& Tween::SetDelay(float seconds) {
    if (TweenSlot* slot = Slot())
        slot->Delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

// Any negative count is stored as -1, so -5 also means endless; 0 is stored as given.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenSlot* slot = Slot()) {
        slot->Loops = loops < 0 ? -1 : loops;
        slot->Looping = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenSlot* slot = Slot())
        slot->Unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenSlot* slot = Slot())
        slot->AutoKill = autoKill;
    return *this;
}

// Replaces only the target; the node being animated and the other settings stay as they were.
Tween& Tween::SetTarget(const void* target) {
    if (TweenSlot* slot = Slot())
        slot->Target = target;
    return *this;
}

// A slot holds one completion callback, so a second call replaces the first.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSlot* slot = Slot())
        slot->OnComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSlot* slot = Slot())
        slot->OnUpdate = std::move(callback);
    return *this;
}

bool Tween::IsPlaying() const {
    const TweenSlot* slot = Slot();
    return slot && slot->Playing;
}

bool Tween::IsComplete() const {
    const TweenSlot* slot = Slot();
    return slot && slot->Completed;
}

// An ended tween reports 0, as its slot may already serve another one.
double Tween::Duration() const {
    const TweenSlot* slot = Slot();
    return slot ? slot->FullDuration() : 0.0;
}

// A tween inside a sequence is left alone here, since the sequence drives it; pause the sequence
// instead.
void Tween::Pause() {
    if (TweenSlot* slot = TopLevelSlot())
        slot->Playing = false;
}

// A completed tween that was kept alive does not resume from here; Restart is the way to run it
// again.
void Tween::Play() {
    if (TweenSlot* slot = TopLevelSlot(); slot && !slot->Completed)
        slot->Playing = true;
}

void Tween::Restart() {
    if (TweenSlot* slot = TopLevelSlot())
        TweenManager::RestartSlot(*slot);
}

void Tween::Complete() {
    if (TweenSlot* slot = TopLevelSlot())
        TweenManager::CompleteSlot(*slot);
}

void Tween::Kill(bool complete) {
    TweenSlot* slot = TopLevelSlot();
    if (!slot)
        return;
    if (complete)
        TweenManager::CompleteSlot(*slot);
    // The handle is looked up again because completing may already have released the slot, or a
    // callback may have killed the tween. Releasing through the old pointer without this test
    // could end a different tween that has since taken the slot.
    if (Slot())
        TweenManager::Release(*slot);
}

} // namespace Engine
