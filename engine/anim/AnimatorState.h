#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorStep.h"
#include "engine/anim/Tween.h"

namespace Engine {

class Node;

// A named state of an Animator: tween steps played in order, a rig animation, or both.
// A prefab writes it as
//
//     {"name": "open", "steps": [...], "next": "idle"}
//     {"name": "idle", "rigAnimation": "animation2", "loop": true}
//
// The state ends when its steps have played and its rig animation has completed; a looping
// state (steps and rig animation repeating) never ends. When it ends, the animator moves on
// to "next" if there is one, else stays in it. Triggers that arrive while a "finishFirst"
// state plays wait for its end; otherwise a trigger cuts the state short.
//
// The owner can make states in code too, with `Build` returning the tween to play (a
// sequence of its own making); it plays before the steps.
struct AnimatorState {
    std::string Name;
    std::vector<AnimatorStep> Steps;
    std::string RigAnimation;
    bool Loop = false;
    std::string Next;
    bool FinishFirst = false;
    std::function<Tween(Node& owner)> Build;

    template <class V> void Reflect(V& v) {
        v("name", Name);
        v("steps", Steps);
        v("rigAnimation", RigAnimation);
        v("loop", Loop);
        v("next", Next);
        v("finishFirst", FinishFirst);
    }
};

} // namespace Engine
