/*
 * Each enable starts a routine that waits m_timeDestruction seconds, then destroys the node or
 * hands it back to its pool. The pool is found by asking ObjectPool components whether they have
 * this node out: first the remembered one, then those in the node's own scene, then those in the
 * keep-alive scene.
 */
#include "game/ui/AutoDestructor.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/ObjectPool.h"

namespace Quillfen::Purrvale::UI {
namespace {

// The pool at or below `node` that has `instance` out; a walk that allocates nothing.
Engine::ObjectPool* FindPoolOf(const Engine::Node& node, const Engine::Node& instance) {
    if (auto* pool = node.GetComponent<Engine::ObjectPool>(); pool && pool->IsSpawned(&instance))
        return pool;
    // Depth first, stopping at the first pool that claims the instance.
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (Engine::ObjectPool* pool = FindPoolOf(*node.Child(i), instance))
            return pool;
    return nullptr;
}

Engine::ObjectPool* FindPoolOf(const Engine::Scene* scene, const Engine::Node& instance) {
    if (!scene)
        return nullptr;
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
        if (Engine::ObjectPool* pool = FindPoolOf(*scene->Root(i), instance))
            return pool;
    return nullptr;
}

} // namespace

void AutoDestructor::OnEnable() {
    StartRoutine(DestructAfterDelay());
}

Engine::Routine AutoDestructor::DestructAfterDelay() {
    co_await Engine::WaitForSeconds(m_timeDestruction);
    if (m_isNormalObj)
        Engine::Node::Destroy(GetNode());
    else
        ReturnToPool();
}

void AutoDestructor::ReturnToPool() {
    if (Engine::ObjectPool* pool = OwningPool())
        pool->Despawn(GetNode());
    else
        GetNode()->SetActive(false);
}

Engine::ObjectPool* AutoDestructor::OwningPool() {
    const Engine::Node& self = *GetNode();
    // The remembered pool counts only while its reference resolves and it still has this object
    // out; otherwise the search runs again.
    if (Engine::Node* known = m_pool.Get())
        if (auto* pool = known->GetComponent<Engine::ObjectPool>(); pool && pool->IsSpawned(&self))
            return pool;
    Engine::ObjectPool* pool = FindPoolOf(self.GetScene(), self);
    if (!pool)
        pool = FindPoolOf(Engine::SceneManager::KeepAliveScene(), self);
    // A failed search clears the memory, so the next return to the pool searches both scenes
    // afresh.
    m_pool = pool ? pool->GetNode() : nullptr;
    return pool;
}

} // namespace Quillfen::Purrvale::UI
