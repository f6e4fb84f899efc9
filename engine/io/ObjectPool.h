#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace Engine {

class Node;

// One kind of pooled object and how many of it a pool keeps.
struct PoolTemplate {
    std::string Name;                               // what Spawn asks for; the stem of instance names
    std::function<std::unique_ptr<Node>()> Factory; // builds one instance
    int PreInstantiate = 0;                         // made at registration
    bool AllowInstantiateMore = true;               // may make more while every instance is out
    int MaxInstantiate = 0;                         // hard limit of instances; 0 is no limit
    std::string Category;                           // a group that DespawnAll can return at once
};

// A pool of reusable node trees, as a component of the node that holds the idle instances.
// It lives in its scene and ends with it, together with every instance it made.
//
// Instances are named once, when they are made: the template name and a serial that the
// pool never hands out twice ("Tile_17"). An instance keeps its name through every spawn, so
// no two instances of a pool ever share a name, and a name seen by the game always means the
// same object. Because nothing is named or built on the way out or back, spawning and
// despawning allocate nothing once the pool is warm.
//
//     auto* pool = Node::Create("Pool")->AddComponent<ObjectPool>();
//     pool->Register({.Name = "Tile", .Factory = MakeTile, .PreInstantiate = 30,
//                     .AllowInstantiateMore = true, .MaxInstantiate = 60, .Category = "MT_Items"});
//     Node* tile = pool->Spawn("Tile", group, {0, 2, 0});
//     pool->Despawn(tile);
class ObjectPool : public Behaviour {
  public:
    ObjectPool();
    ~ObjectPool() override;
    const char* TypeName() const override { return "ObjectPool"; }

    // Makes the template's PreInstantiate instances, inactive under the pool's node. A second
    // template of the same name, or one without a factory, is refused, as is any template
    // while the pool is not on a node.
    bool Register(PoolTemplate poolTemplate);
    // An idle instance, made if need be, moved under `parent` (the scene root when null) to
    // the world `position` and `rotation` (degrees), back at the scale it was made with, and
    // activated. Null for an unknown template, or when every instance is out and the pool may
    // not make another.
    Node* Spawn(std::string_view templateName, Node* parent, Vec3 position = {}, float rotation = 0.0f);
    // Deactivates a spawned instance and puts it back under the pool's node. False, doing
    // nothing, for a node this pool did not spawn or that is already back.
    bool Despawn(Node* instance);
    // Returns every spawned instance of `category`, or of every category when it is empty.
    void DespawnAll(std::string_view category = {});

    bool IsSpawned(const Node* node) const;
    // Instances of a template that exist, and those of them that are spawned.
    int CreatedCount(std::string_view templateName) const;
    int SpawnedCount(std::string_view templateName) const;

  private:
    struct TemplateRecord {
        PoolTemplate Definition;
        std::vector<Node*> Instances; // every instance that exists, in the order made
        std::vector<Node*> Idle;
        int Spawned = 0;
        std::uint64_t NextSerial = 0;
    };
    struct InstanceRecord {
        std::size_t Template;
        Vec3 Scale; // as made, restored on every spawn
        bool Spawned;
    };

    const TemplateRecord* Find(std::string_view name) const;
    // Makes one more idle instance; false at the hard limit or when the factory fails.
    bool Grow(std::size_t templateIndex);
    void Return(Node* instance, InstanceRecord& record);
    InstanceRecord* Record(const Node* node);
    void OnNodeDestroyed(Node* node);

    std::vector<TemplateRecord> m_templates;
    std::unordered_map<const Node*, InstanceRecord> m_instances;
    Signal<Node*>::Token m_destroyedToken = 0;
};

} // namespace Engine
