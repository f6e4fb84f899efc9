#pragma once
#include <cstdint>

#include "engine/core/Routine.h"

namespace Engine {

class Node;

// A component on a node, with the lifecycle the game relies on:
// Awake once when its node is first active in a live scene; OnEnable each time it becomes
// active and enabled; Start once before its first Update; Update and LateUpdate each frame
// while active and enabled; OnDisable when it stops being so; OnDestroy once, when its
// node is destroyed (only if Awake ran). Deactivating the node stops its routines.
class Behaviour {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    Node* GetNode() const { return m_node; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return m_live; }

    // Routines run on the frame loop and belong to this behaviour: they stop when its node
    // is deactivated or destroyed. The routine's first step runs before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // The type name under which prefab files refer to this component.
    virtual const char* TypeName() const { return "Behaviour"; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class Node;
    friend class FrameLoopAccess;
    friend class BehaviourRegistry;

    void RefreshLive();
    void RunStartIfNeeded();

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false; // active in hierarchy and enabled: OnEnable ran, OnDisable not yet
    std::int32_t m_registryIndex = -1;
};

} // namespace Engine
