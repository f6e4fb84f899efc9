/*
 * Loads a prefab for each listed item and later registers those prefabs with the object pool on
 * the same node. Loading must come first, as Init reads the list that OnPrefabLoaded fills.
 */
#include "game/gameplay/MT_PoolItem.h"

#include "engine/core/Node.h"
#include "engine/io/ObjectPool.h"
#include "engine/io/Prefab.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_PoolItem::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    m_templates.clear();
    for (const PoolItem& item : m_items) {
        auto prefab = context.Load<Engine::Prefab>(item.Template, "m_items");
        if (!prefab && item.Template.empty())
            context.Fail("field 'm_items': an item names no template");
        // A failed load is stored as null too, so m_templates[i] still belongs to m_items[i].
        m_templates.push_back(std::move(prefab));
    }
}

Engine::ObjectPool* MT_PoolItem::Pool() const {
    return GetNode()->GetComponent<Engine::ObjectPool>();
}

bool MT_PoolItem::Init() {
    Engine::ObjectPool* pool = Pool();
    if (!pool)
        return false;
    for (std::size_t i = 0; i < m_items.size() && i < m_templates.size(); ++i) {
        std::shared_ptr<const Engine::Prefab> prefab = m_templates[i];
        if (!prefab)
            continue;
        // The factory keeps its own shared pointer to the prefab, so the prefab lives as long as
        // the pool holds the factory.
        pool->Register({.Name = prefab->Name(),
                        .Factory = [prefab] { return Engine::Prefab::InstantiateDetached(*prefab); },
                        .PreInstantiate = m_items[i].PreInstantiate,
                        .AllowInstantiateMore = true,
                        .MaxInstantiate = m_items[i].MaxInstantiate,
                        .Category = m_categoryName});
    }
    return true;
}

} // namespace Quillfen::Purrvale::Mewtune
