#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class ObjectPool;
class Prefab;
} // namespace Engine

namespace Quillfen::Purrvale::Mewtune {

// One kind of play-field object the pool keeps ready: a prefab and its instance counts.
struct PoolItem {
    // The prefab's resource path; its last step names the pool template ("Tile").
    std::string Template;
    // Instances made before the first tile is shown.
    int PreInstantiate = 0;
    // Hard limit of instances; 0 is no limit.
    int MaxInstantiate = 0;

    template <class V> void Reflect(V& v) {
        v("template", Template);
        v("preInstantiate", PreInstantiate);
        v("maxInstantiate", MaxInstantiate);
    }
};

// The play field's pool set-up: registers the listed templates with the object pool on the
// same node when a run starts, so every tile, group, key and food drop of the run comes
// warm from the pool. A template prefab that does not load fails the scene's load.
class MT_PoolItem : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_PoolItem";
    static constexpr const char* DEFAULT_CATEGORY = "MT_Items";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_categoryName", m_categoryName);
        v("m_items", m_items);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Registers every item, in order; false when the node has no pool.
    bool Init();
    // The pool on this component's node, or null.
    Engine::ObjectPool* Pool() const;

  private:
    std::string m_categoryName = DEFAULT_CATEGORY;
    std::vector<PoolItem> m_items;
    // m_items' prefabs, in the same order.
    std::vector<std::shared_ptr<const Engine::Prefab>> m_templates;
};

} // namespace Quillfen::Purrvale::Mewtune
