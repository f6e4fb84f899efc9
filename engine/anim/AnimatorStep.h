#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

class Node;
class Sequence;

// One step of an animator state, as a prefab writes it:
//
//     {"kind": "scale", "target": "Board", "value": 1, "duration": 0.3, "ease": "OutBack"}
//
// Kinds: "move" (local position to "to"), "scale" (uniform local scale to "value"),
// "rotate" (to "value" degrees), "fade" (alpha to "value", of the target's fadeable
// component or else its sprite renderer), "punchScale" (a punch of "to" with "vibrato"
// swings a second, back to where it started), "wait" (nothing, for "duration" seconds,
// after the step before it even when joined).
// "target" is a path below the animator's node (empty: that node). A step follows the one
// before it, unless "join" starts it together with that one. "ease" is an ease name
// (default "OutQuad"). A step of duration 0 sets its value at once: "scale to 0 in 0 s, then
// to 1 in 0.3 s" pops something in from nothing.
struct AnimatorStep {
    std::string Kind;
    std::string Target;
    Vec3 To{};
    float Value = 1;
    float Duration = 0;
    std::string Ease = "OutQuad";
    bool Join = false;
    int Vibrato = 10;

    template <class V> void Reflect(V& v) {
        v("kind", Kind);
        v("target", Target);
        v("to", To);
        v("value", Value);
        v("duration", Duration);
        v("ease", Ease);
        v("join", Join);
        v("vibrato", Vibrato);
    }

    // Adds the step's tween to `sequence`, animating `owner` or its target below it. Returns
    // false, adding nothing and saying why in `problem`, for an unknown kind or ease, a
    // target that is not there, or a fade target with nothing to fade.
    bool AddTo(Sequence& sequence, Node& owner, std::string& problem) const;
};

} // namespace Engine
