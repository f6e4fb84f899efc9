/*
 * Runs one named state at a time, playing its rig animation and its tween sequence side by side,
 * and moves on once both are done. Entering a state first leaves the old one, then starts the rig
 * and the steps, each with a waiting flag that its own completion callback clears. When neither
 * flag is left, the end is announced and a pending trigger or the state's next name picks the
 * successor. States are referred to by their index in the list, with -1 for none.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/RigRenderer.h"
#include "engine/anim/WarnOnce.h"

namespace Engine {

// Replacing in place keeps every index, so the current state and a pending trigger still point at
// the same name.
void Animator::AddState(AnimatorState state) {
    const int existing = Find(state.Name);
    if (existing >= 0)
        m_states[existing] = std::move(state);
    else
        m_states.push_back(std::move(state));
}

// The first match wins if loaded states share a name.
int Animator::Find(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

std::string_view Animator::CurrentState() const {
    return m_current >= 0 ? std::string_view(m_states[m_current].Name) : std::string_view{};
}

Animator::StateSignal::Token Animator::OnStateEnd(std::string stateName, std::function<void()> callback) {
    return m_stateEnded.Connect(
        [name = std::move(stateName), callback = std::move(callback)](const std::string& ended) {
            if (ended == name && callback)
                callback();
        });
}

RigRenderer* Animator::FindRig() const {
    Node* node = m_rig ? m_rig.Get() : GetNode();
    return node ? node->GetComponent<RigRenderer>() : nullptr;
}

void Animator::ListenTo(RigRenderer& rig) {
    if (m_listenedRig.Get() == rig.GetNode())
        return;
    // The old connection must go before the token is overwritten, or it could no longer be
    // disconnected.
    StopListening();
    m_listenedRig = rig.GetNode();
    m_rigToken = rig.Completed().Connect([this](const std::string& animation) { OnRigCompleted(animation); });
}

void Animator::StopListening() {
    if (Node* node = m_listenedRig.Get())
        if (RigRenderer* rig = node->GetComponent<RigRenderer>())
            rig->Completed().Disconnect(m_rigToken);
    m_listenedRig = {};
}

void Animator::OnEnable() {
    if (m_entryState.empty())
        return;
    const int entry = Find(m_entryState);
    if (entry < 0) {
        WarnOnce("animator on '" + GetNode()->Path() + "': no entry state '" + m_entryState + "'");
        return;
    }
    Enter(entry);
}

// The state's tweens and the rig call back into the animator, so both let go of it here; a
// node is always disabled before it is destroyed.
void Animator::OnDisable() {
    Leave();
    m_current = -1;
    StopListening();
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsActiveAndEnabled())
        return;
    const int state = Find(name);
    if (state < 0) {
        WarnOnce("animator on '" + GetNode()->Path() + "': no state for the trigger '" + std::string(name) +
                 "'");
        return;
    }
    // Only the latest trigger is kept: two set during one such state leave just the second to be
    // entered.
    if (IsPlaying() && m_states[m_current].FinishFirst) {
        m_pendingTrigger = state;
        return;
    }
    Enter(state);
}

// Drops a pending trigger along with the waits, so a trigger held for one state cannot fire after
// another.
void Animator::Leave() {
    m_sequence.Kill();
    m_pendingTrigger = -1;
    m_waitingForSteps = m_waitingForRig = false;
    ++m_serial;
}

void Animator::Enter(int index) {
    // Must come before the steps are built, since their completion callback captures the serial
    // number that this call raises.
    Leave();
    m_current = index;
    m_ended = false;
    const AnimatorState& state = m_states[index];
    if (!state.RigAnimation.empty()) {
        RigRenderer* rig = FindRig();
        if (!rig) {
            WarnOnce("animator on '" + GetNode()->Path() + "': state '" + state.Name + "' needs a rig");
        } else if (rig->SetAnimation(state.RigAnimation, state.Loop)) {
            ListenTo(*rig);
            m_waitingForRig = !state.Loop;
        }
    }
    // A state with nothing of its own to wait for still ends a frame later, never inside the
    // call that entered it, so states chained by "next" cannot recurse. A looping state
    // without steps has nothing to end.
    if (state.Build || !state.Steps.empty() || (!m_waitingForRig && !state.Loop))
        PlaySteps(state);
}

void Animator::PlaySteps(const AnimatorState& state) {
    Node& owner = *GetNode();
    m_sequence = Sequence::Create();
    if (state.Build)
        m_sequence.Append(state.Build(owner));
    for (const AnimatorStep& step : state.Steps) {
        std::string problem;
        if (!step.AddTo(m_sequence, owner, problem))
            WarnOnce("animator on '" + owner.Path() + "', state '" + state.Name + "': " + problem);
    }
    // Endless loops never complete, so the steps flag stays set and the state lasts until a
    // trigger or disabling leaves it.
    if (state.Loop)
        m_sequence.SetLoops(-1);
    m_sequence.SetUnscaled(m_unscaledTime);
    m_waitingForSteps = true;
    m_sequence.OnComplete([this, serial = m_serial] {
        if (serial != m_serial)
            return;
        m_waitingForSteps = false;
        EndIfDone();
    });
}

// The name check skips completions of other animations played on the same rig.
void Animator::OnRigCompleted(const std::string& animation) {
    if (!m_waitingForRig || m_states[m_current].RigAnimation != animation)
        return;
    m_waitingForRig = false;
    EndIfDone();
}

// Called by both completions; with steps of 0.2 s and a rig animation of 0.4 s, the first call
// returns early and the second ends the state.
void Animator::EndIfDone() {
    if (m_waitingForSteps || m_waitingForRig || m_ended)
        return;
    // Set before the signal, so a trigger from a listener is entered at once even if this state
    // has FinishFirst.
    m_ended = true;
    const std::uint64_t serial = m_serial;
    m_stateEnded.Emit(m_states[m_current].Name);
    // A listener may have set a trigger or turned the animator off: then that has the say.
    if (serial != m_serial || !IsActiveAndEnabled())
        return;
    const AnimatorState& state = m_states[m_current];
    const int next = m_pendingTrigger >= 0 ? m_pendingTrigger : Find(state.Next);
    if (next >= 0)
        Enter(next);
    else if (!state.Next.empty())
        WarnOnce("animator on '" + GetNode()->Path() + "': no next state '" + state.Next + "'");
}

} // namespace Engine
