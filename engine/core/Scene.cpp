/*
 * Finds nodes by path among a scene's roots and tears the scene down. Unload does the teardown for
 * both the destructor and SceneManager, so it must tolerate a second call.
 */
#include "engine/core/Scene.h"

#include "engine/core/Node.h"

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    Unload();
}

// A root whose name matches but lacks the rest of the path doesn't end the search: with two roots
// "A", "A/B" may be found under the second.
Node* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : m_roots) {
        if (r->Name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        if (Node* found = r->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

void Scene::Unload() {
    if (!m_live && m_roots.empty())
        return;
    m_live = false;
    // Disable everything first, then run OnDestroy, then free: a behaviour's OnDestroy may
    // still look at its neighbours.
    for (auto& r : m_roots)
        r->m_pendingDestroy = true;
    // The size is read again on each pass, so a root added during an OnDestroy is reached too.
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        m_roots[i]->RunDestroy();
    while (!m_roots.empty())
        m_roots.pop_back();
}

} // namespace Engine
