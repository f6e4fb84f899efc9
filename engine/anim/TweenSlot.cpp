#include "engine/anim/TweenSlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Motion.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// A punch at progress t, as a fraction of the punch vector: a swing out to the full punch,
// then swings of falling strength alternately back past rest (by `elasticity` of their
// strength) and out again, ending exactly at rest. `halfSwings` counts the swings.
float PunchWave(float t, int halfSwings, float elasticity) {
    if (t <= 0.0f || t >= 1.0f)
        return 0.0f;
    const float x = t * static_cast<float>(halfSwings);
    const int swing = static_cast<int>(x);
    const float strength = 1.0f - static_cast<float>(swing) / static_cast<float>(halfSwings);
    const float side = swing % 2 == 0 ? 1.0f : -elasticity;
    return side * strength * std::sin((x - static_cast<float>(swing)) * PI);
}

float& Component(Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

void TweenSlot::Begin(TweenKind kind, float duration, const void* target, Node* node) {
    Alive = true;
    Nested = TargetLost = false;
    Kind = kind;
    Target = target;
    TargetNode = node;
    PositionSpace = Space::World;
    Axis = ALL_AXES;
    From = To = {};
    Vibrato = 10;
    Elasticity = 1.0f;
    Resolution = 10;
    LastInsertAt = SequencePosition = 0.0f;
    Duration = std::max(0.0f, duration);
    Delay = 0.0f;
    Loops = 1;
    Looping = LoopType::Restart;
    // A sequence's timeline runs at even speed; its children carry their own curves.
    Easing = kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
    Overshoot = BACK_OVERSHOOT;
    Unscaled = false;
    AutoKill = true;
    Elapsed = 0.0;
    LoopIndex = 0;
    Started = Completed = false;
    Playing = true;
    CreatedFrame = Time::FrameCount();
}

void TweenSlot::Clear() {
    Getter = nullptr;
    Setter = nullptr;
    OnComplete = nullptr;
    OnUpdate = nullptr;
    Waypoints.clear();
    Children.clear();
    Target = nullptr;
    TargetNode = nullptr;
}

double TweenSlot::FullDuration() const {
    if (Duration <= 0.0f)
        return Delay;
    if (Loops < 0)
        return std::numeric_limits<double>::infinity();
    return Delay + static_cast<double>(Duration) * std::max(1, Loops);
}

bool TweenSlot::Goto(double elapsed) {
    const std::uint32_t generation = Generation;
    Elapsed = elapsed;
    if (elapsed < Delay && !Started)
        return true;
    if (!Started) {
        Started = true;
        Startup();
        if (Generation != generation)
            return false;
    }

    const double local = std::max(0.0, elapsed - Delay);
    const int loops = std::max(1, Loops);
    int loop = 0;
    float progress = 1.0f;
    // The end is recognised by the same sum that FullDuration makes, so it is hit exactly.
    const bool atEnd = Loops >= 0 && elapsed >= FullDuration();
    if (Duration > 0.0f && !atEnd) {
        loop = static_cast<int>(local / Duration);
        if (Loops >= 0)
            loop = std::min(loop, loops - 1);
        progress =
            std::min(1.0f, static_cast<float>((local - static_cast<double>(loop) * Duration) / Duration));
    } else if (Loops > 0) {
        loop = loops - 1;
    }
    if (Looping == LoopType::Yoyo && loop % 2 == 1)
        progress = 1.0f - progress;

    if (!TargetLost) {
        if (Kind == TweenKind::Sequence) {
            if (!PlaySequence(loop, progress))
                return false;
        } else {
            Apply(EaseValue(Easing, progress, Overshoot));
            if (Generation != generation)
                return false;
        }
    }
    LoopIndex = loop;
    if (OnUpdate && !TargetLost) {
        OnUpdate();
        if (Generation != generation)
            return false;
    }
    return true;
}

void TweenSlot::Rewind() {
    if (Started && !TargetLost) {
        if (Kind == TweenKind::Sequence)
            RewindChildren();
        else
            Apply(EaseValue(Easing, 0.0f, Overshoot));
    }
    Elapsed = 0.0;
    LoopIndex = 0;
}

void TweenSlot::RewindChildren() {
    // Backwards, so that a child that started from an earlier child's end value gives way to
    // the earlier child's own start value.
    for (auto it = Children.rbegin(); it != Children.rend(); ++it) {
        it->Child->Rewind();
        it->Child->Completed = false;
    }
    SequencePosition = 0.0f;
}

void TweenSlot::Startup() {
    switch (Kind) {
    case TweenKind::Move:
        From = PositionSpace == Space::World ? TargetNode->WorldPosition() : TargetNode->LocalPosition();
        break;
    case TweenKind::Scale:
        From = TargetNode->LocalScale();
        break;
    case TweenKind::Rotate:
        From.x = TargetNode->LocalRotation();
        break;
    case TweenKind::Float:
        if (Getter)
            From.x = Getter();
        break;
    case TweenKind::PunchPosition:
        From = TargetNode->LocalPosition();
        break;
    case TweenKind::PunchScale:
        From = TargetNode->LocalScale();
        break;
    case TweenKind::Path:
        Path.Build(PositionSpace == Space::World ? TargetNode->WorldPosition() : TargetNode->LocalPosition(),
                   Waypoints, Resolution);
        break;
    case TweenKind::Callback:
    case TweenKind::Sequence:
        break;
    }
}

void TweenSlot::Apply(float eased) {
    switch (Kind) {
    case TweenKind::Move:
        WritePosition(Lerp(From, To, eased));
        break;
    case TweenKind::Scale:
        TargetNode->SetLocalScale(Lerp(From, To, eased));
        break;
    case TweenKind::Rotate:
        TargetNode->SetLocalRotation(Lerp(From.x, To.x, eased));
        break;
    case TweenKind::Float:
        if (Setter)
            Setter(Lerp(From.x, To.x, eased));
        break;
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale: {
        // Vibrato is in swings per second, as tween libraries count it; a punch always swings
        // out and back at least once.
        const int halfSwings = std::max(2, static_cast<int>(std::lround(2.0f * Vibrato * Duration)));
        const Vec3 value =
            From + To * (PunchWave(eased, halfSwings, Clamp01(Elasticity)) * Motion::PunchFactor());
        if (Kind == TweenKind::PunchPosition)
            TargetNode->SetLocalPosition(value);
        else
            TargetNode->SetLocalScale(value);
        break;
    }
    case TweenKind::Path:
        WritePosition(Path.Evaluate(eased));
        break;
    case TweenKind::Callback:
    case TweenKind::Sequence:
        break;
    }
}

void TweenSlot::WritePosition(Vec3 position) {
    const bool world = PositionSpace == Space::World;
    if (Axis != ALL_AXES) {
        // A one-axis move leaves the other axes to whoever else moves the node.
        Vec3 current = world ? TargetNode->WorldPosition() : TargetNode->LocalPosition();
        Component(current, Axis) = Component(position, Axis);
        position = current;
    }
    if (world)
        TargetNode->SetWorldPosition(position);
    else
        TargetNode->SetLocalPosition(position);
}

bool TweenSlot::PlaySequence(int loop, float progress) {
    if (loop != LoopIndex) {
        // Finish the loop that was left; a loop that plays forwards then begins afresh, so its
        // steps and callbacks run again.
        const bool leftBackwards = Looping == LoopType::Yoyo && LoopIndex % 2 == 1;
        if (!PlaceChildren(leftBackwards ? 0.0f : Duration))
            return false;
        const bool forwards = Looping == LoopType::Restart || loop % 2 == 0;
        if (forwards)
            RewindChildren();
    }
    return PlaceChildren(EaseValue(Easing, progress, Overshoot) * Duration);
}

bool TweenSlot::PlaceChildren(float position) {
    const std::uint32_t generation = Generation;
    const bool backwards = position < SequencePosition;
    SequencePosition = position;
    const std::size_t count = Children.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Entry entry = Children[backwards ? count - 1 - k : k];
        TweenSlot& child = *entry.Child;
        const double full = child.FullDuration();
        // In float, as Sequence summed its timeline, so that the timeline's end reaches every child.
        const float length = static_cast<float>(full);
        const bool reached = position >= entry.At + length;
        const double time = reached ? full : std::clamp(static_cast<double>(position - entry.At), 0.0, full);
        // A child is shown once the playhead has reached it, and kept in step after that.
        if ((position >= entry.At || child.Started) && (time != child.Elapsed || !child.Started)) {
            child.Goto(time);
            if (Generation != generation)
                return false;
        }
        if (reached && !child.Completed) {
            child.Completed = true;
            if (child.OnComplete && !child.TargetLost) {
                child.OnComplete();
                if (Generation != generation)
                    return false;
            }
        } else if (!reached) {
            child.Completed = false;
        }
    }
    return true;
}

} // namespace Engine
