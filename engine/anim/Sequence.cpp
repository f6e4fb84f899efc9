/*
 * Builds a timeline inside one tween slot. Tweens and callbacks go through Place, which records
 * the child with its time and stretches the duration, so Append lands at the current end and Join
 * at the last insert time. Additions that fail the checks are dropped silently, and the sequence
 * is returned for chaining either way.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenSlot.h"

namespace Engine {

Sequence Sequence::Create() {
    return Sequence(TweenManager::Acquire(TweenKind::Sequence, 0.0f, nullptr, nullptr));
}

TweenSlot* Sequence::OpenSlot() const {
    TweenSlot* slot = TopLevelSlot();
    return slot && !slot->Started ? slot : nullptr;
}

// Callers must check OpenSlot first, as the slot is used here without a null test.
void Sequence::Place(float at, TweenSlot& child) {
    TweenSlot& slot = *Slot();
    child.Nested = true;
    // Inside a timeline an endless tween plays once.
    if (child.Loops < 0)
        child.Loops = 1;
    slot.Children.push_back({&child, at});
    slot.LastInsertAt = at;
    // The child's length is read once, after endless loops were cut to one: a child of 0.2 seconds
    // placed at 0.2 makes the duration at least 0.4.
    slot.Duration = std::max(slot.Duration, at + static_cast<float>(child.FullDuration()));
}

Sequence& Sequence::Insert(float at, Tween tween) {
    TweenSlot* child = tween.TopLevelSlot();
    if (OpenSlot() && child && child != Slot() && !child->Started)
        Place(std::max(0.0f, at), *child);
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenSlot* slot = OpenSlot())
        Insert(slot->Duration, tween);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenSlot* slot = OpenSlot())
        Insert(slot->LastInsertAt, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSlot* slot = OpenSlot()) {
        // The gap counts as the last thing added: with a duration of 0.4, an interval of 0.5 moves
        // the end to 0.9 but leaves the insert time at 0.4, so a following Join plays during the
        // gap.
        slot->LastInsertAt = slot->Duration;
        slot->Duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenSlot* slot = OpenSlot())
        InsertCallback(slot->Duration, std::move(callback));
    return *this;
}

// The open check comes before Acquire, so a closed sequence takes no slot that it could not place.
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (!OpenSlot())
        return *this;
    TweenSlot& child = TweenManager::Acquire(TweenKind::Callback, 0.0f, nullptr, nullptr);
    child.OnComplete = std::move(callback);
    Place(std::max(0.0f, at), child);
    return *this;
}

} // namespace Engine
