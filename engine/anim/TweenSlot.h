#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/CatmullRomPath.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace Engine {

class Node;

enum class TweenKind : std::uint8_t {
    Move,
    Scale,
    Rotate,
    Float,
    PunchPosition,
    PunchScale,
    Path,
    Callback,
    Sequence
};

// The pooled record behind a Tween handle; only engine/anim touches it. A slot is reused
// for tween after tween, so its vectors keep their capacity and starting a tween on a
// recycled slot allocates nothing.
//
// Time: Elapsed counts from the start, delay included. The tween reads its start values
// (Startup) when its delay has passed, so a tween that follows another in a sequence starts
// from where the first one ended.
struct TweenSlot {
    static constexpr std::int8_t ALL_AXES = -1;

    struct Entry {
        TweenSlot* Child;
        float At;
    };

    // Identity. Generation changes whenever the slot's tween ends, which is what makes old
    // handles harmless.
    std::uint32_t Generation = 1;
    bool Alive = false;
    bool Nested = false;     // owned and driven by a sequence
    bool TargetLost = false; // a nested tween whose node was destroyed: it keeps time, does nothing

    // What is animated.
    TweenKind Kind = TweenKind::Callback;
    const void* Target = nullptr;
    Node* TargetNode = nullptr;
    Space PositionSpace = Space::World;
    std::int8_t Axis = ALL_AXES;
    Vec3 From{}, To{}; // a punch keeps its rest value in From and the punch in To
    std::function<float()> Getter;
    std::function<void(float)> Setter;
    int Vibrato = 10;
    float Elasticity = 1.0f;
    std::vector<Vec3> Waypoints;
    int Resolution = 10;
    CatmullRomPath Path;
    std::vector<Entry> Children; // a sequence's timeline
    float LastInsertAt = 0.0f;   // where Join places the next child
    float SequencePosition = 0.0f;

    // Timing.
    float Duration = 0.0f; // one loop; a sequence's timeline length
    float Delay = 0.0f;
    int Loops = 1; // -1 repeats forever
    LoopType Looping = LoopType::Restart;
    Ease Easing = Ease::OutQuad;
    float Overshoot = BACK_OVERSHOOT;
    bool Unscaled = false;
    bool AutoKill = true;
    double Elapsed = 0.0;
    int LoopIndex = 0;
    bool Started = false;
    bool Playing = false;
    bool Completed = false;
    std::int64_t CreatedFrame = 0;
    std::function<void()> OnComplete;
    std::function<void()> OnUpdate;

    // Readies the slot for a new tween of `kind`; callbacks and vectors were emptied by Clear.
    void Begin(TweenKind kind, float duration, const void* target, Node* node);
    // Lets go of everything the ended tween held.
    void Clear();
    // Delay plus every loop; infinite for endless loops.
    double FullDuration() const;
    // Moves the playhead to `elapsed` and shows the tween there, running the callbacks it
    // crosses. Returns false when a callback ended this tween meanwhile.
    bool Goto(double elapsed);
    // Puts what it animates back to its start values without running callbacks.
    void Rewind();

  private:
    void Startup();
    void Apply(float eased);
    void WritePosition(Vec3 position);
    void RewindChildren();
    bool PlaySequence(int loop, float progress);
    bool PlaceChildren(float position);
};

} // namespace Engine
