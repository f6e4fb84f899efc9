#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Engine {
class ObjectPool;
}

namespace Quillfen::Purrvale::UI {

// Ends a temporary object (an effect, a flying coin) a while after each time it is shown:
// destroys it, or gives it back to the object pool that spawned it. A pooled object shown
// again starts a fresh wait, since hiding it stopped the old one. An object meant for a pool
// that no pool holds is hidden instead, ready to be shown again.
//
// Prefab fields: "m_isNormalObj" (destroy rather than pool), "m_timeDestruction" (seconds).
class AutoDestructor : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "AutoDestructor";
    static constexpr float DEFAULT_TIME_DESTRUCTION = 2;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_isNormalObj", m_isNormalObj);
        v("m_timeDestruction", m_timeDestruction);
    }

  protected:
    void OnEnable() override;

  private:
    Engine::Routine DestructAfterDelay();
    void ReturnToPool();
    // The pool that spawned this object, found once and remembered.
    Engine::ObjectPool* OwningPool();

    bool m_isNormalObj = false;
    float m_timeDestruction = DEFAULT_TIME_DESTRUCTION;
    Engine::NodeRef m_pool;
};

} // namespace Quillfen::Purrvale::UI
