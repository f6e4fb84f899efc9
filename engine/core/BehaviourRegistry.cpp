/*
 * Keeps live behaviours in one vector, each knowing its own index, so removal needs no search.
 */
#include "engine/core/BehaviourRegistry.h"

#include "engine/core/Behaviour.h"

namespace Engine {

std::vector<Behaviour*>& BehaviourRegistry::Items() {
    static std::vector<Behaviour*> items = [] {
        std::vector<Behaviour*> v;
        v.reserve(4096);
        return v;
    }();
    return items;
}

void BehaviourRegistry::Add(Behaviour* b) {
    b->m_registryIndex = static_cast<std::int32_t>(Items().size());
    Items().push_back(b);
}

void BehaviourRegistry::Remove(Behaviour* b) {
    if (b->m_registryIndex < 0)
        return;
    // Leaves a hole rather than shifting entries, which keeps a running walk's indices valid.
    Items()[static_cast<std::size_t>(b->m_registryIndex)] = nullptr;
    b->m_registryIndex = -1;
}

void BehaviourRegistry::Compact() {
    auto& items = Items();
    std::size_t out = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        // Entries slide down in order: [a, null, c] becomes [a, c], and c's index goes from 2 to
        // 1.
        items[i]->m_registryIndex = static_cast<std::int32_t>(out);
        items[out++] = items[i];
    }
    items.resize(out);
}

} // namespace Engine
