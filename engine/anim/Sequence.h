#pragma once
#include <functional>

#include "engine/anim/Tween.h"

namespace Engine {

// A timeline of tweens and callbacks that plays as one tween: it can be delayed, looped,
// run unscaled, killed and completed like any other, and can itself go into a sequence.
// Tweens handed to a sequence belong to it from then on; each reads its start values when
// the playhead reaches it, so "scale to 1.2, then back to 1" starts the second step from 1.2.
// A sequence is built in the frame it is made, before it first plays; additions after that
// are ignored, as are tweens that already run or sit in another sequence.
//
//     Sequence::Create()
//         .Append(Tween::Scale(icon, 1.2f, 0.2f))
//         .Append(Tween::Scale(icon, 1.0f, 0.2f))
//         .AppendInterval(0.5f)
//         .AppendCallback([this] { SlideBack(); });
//
// Completing a sequence runs the callbacks it jumps over, so it leaves things as if it had
// played to its end.
class Sequence : public Tween {
  public:
    Sequence() = default;
    static Sequence Create();

    // After everything so far.
    Sequence& Append(Tween tween);
    // At the same time as the last thing added.
    Sequence& Join(Tween tween);
    // At `at` seconds from the start of the timeline.
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

  private:
    explicit Sequence(TweenSlot& slot) : Tween(slot) {}
    // The slot while the timeline can still be added to.
    TweenSlot* OpenSlot() const;
    void Place(float at, TweenSlot& child);
};

} // namespace Engine
