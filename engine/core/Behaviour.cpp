/*
 * Drives a component's enable, start and routine hooks from a few flags. RefreshLive works out
 * whether it is live, and on a change updates the registry before calling OnEnable or OnDisable.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Node.h"

namespace Engine {

Behaviour::~Behaviour() {
    RoutineScheduler::StopAll(this);
    BehaviourRegistry::Remove(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    RefreshLive();
}

void Behaviour::RefreshLive() {
    bool live = m_enabled && m_awoken && m_node && m_node->ActiveInHierarchy() && !m_node->IsPendingDestroy();
    if (live == m_live)
        return;
    // Stored before the hook runs, so a SetEnabled call from inside OnEnable or OnDisable compares
    // against the new state.
    m_live = live;
    if (live) {
        BehaviourRegistry::Add(this);
        OnEnable();
    } else {
        BehaviourRegistry::Remove(this);
        OnDisable();
    }
}

void Behaviour::RunStartIfNeeded() {
    if (m_started)
        return;
    // Set first, so Start cannot run twice if it leads back here.
    m_started = true;
    Start();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // A routine cannot run on an inactive object: it would never be stopped by deactivation.
    if (!m_node || !m_node->ActiveInHierarchy())
        return {};
    return RoutineScheduler::Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    RoutineScheduler::Stop(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() {
    RoutineScheduler::StopAll(this);
}

} // namespace Engine
