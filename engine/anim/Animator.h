#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"

namespace Engine {

class RigRenderer;

// A small state machine of named animation states (see AnimatorState) moved by triggers:
// SetTrigger("close") goes to the state named "close" from whichever state plays, restarting
// it if it is the one playing. The entry state plays each time the animator is enabled;
// disabling it stops the state where it is. The end of every state is announced, so a popup
// can hide once its close state has played:
//
//     animator->OnStateEnd("close", [this] { DisablePopUp(); });
//     animator->SetTrigger("close");
//
// Prefab fields: "entryState", "states" (a list of AnimatorState), "rig" (the node whose
// RigRenderer plays rig animations; empty: this node), "unscaledTime" (the steps go on while
// the game's time scale is 0). Triggers and entry states that name no state are logged once
// and change nothing; so are steps that cannot play, which the state plays without.
class Animator final : public Behaviour {
  public:
    using StateSignal = Signal<const std::string&>;

    template <class V> void Reflect(V& v) {
        v("entryState", m_entryState);
        v("states", m_states);
        v("rig", m_rig);
        v("unscaledTime", m_unscaledTime);
    }
    const char* TypeName() const override { return "Animator"; }

    // Adds a state, or replaces the one of the same name.
    void AddState(AnimatorState state);

    // Goes to the named state (see above). Ignored while the animator is disabled.
    void SetTrigger(std::string_view name);
    // The state last entered, ended or not, until the animator is disabled.
    bool IsInState(std::string_view name) const { return CurrentState() == name; }
    // Empty when no state has been entered since the animator was enabled.
    std::string_view CurrentState() const;
    // The current state has been entered and has not ended yet.
    bool IsPlaying() const { return m_current >= 0 && !m_ended; }

    // Emitted with a state's name when it ends; a listener may set a trigger.
    StateSignal& StateEnded() { return m_stateEnded; }
    // Calls `callback` each time the named state ends. Disconnect with StateEnded().Disconnect.
    StateSignal::Token OnStateEnd(std::string stateName, std::function<void()> callback);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int Find(std::string_view name) const;
    void Enter(int state);
    void Leave();
    void PlaySteps(const AnimatorState& state);
    RigRenderer* FindRig() const;
    // Hears the completions of the rig that plays this animator's rig states.
    void ListenTo(RigRenderer& rig);
    void StopListening();
    void OnRigCompleted(const std::string& animation);
    void EndIfDone();

    std::string m_entryState;
    std::vector<AnimatorState> m_states;
    NodeRef m_rig;
    bool m_unscaledTime = false;

    int m_current = -1;
    bool m_ended = false;
    bool m_waitingForSteps = false;
    bool m_waitingForRig = false;
    int m_pendingTrigger = -1; // a trigger that waits for a finishFirst state to end
    // Changes whenever a state is entered or left, so late callbacks of an old state are ignored.
    std::uint64_t m_serial = 0;
    Sequence m_sequence;
    NodeRef m_listenedRig;
    Signal<const std::string&>::Token m_rigToken = 0;
    StateSignal m_stateEnded;
};

} // namespace Engine
