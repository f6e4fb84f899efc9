/*
 * Keeps node instances for reuse, each either out in the game or waiting in its template's idle
 * list. Register fills a template through Grow, Spawn takes from the idle list, and Despawn and
 * DespawnAll both put back through Return. m_instances leads from a node to its record, which
 * names the template by index; templates are only appended, so an index stays good when the vector
 * moves. The map, the two lists and the Spawned count must change together, in OnNodeDestroyed as
 * well.
 */
#include "engine/io/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace Engine {

ObjectPool::ObjectPool() {
    // Instances can be destroyed behind the pool's back (with a parent, or with the scene):
    // forget them then, so counts stay true and no dangling node is handed out.
    m_destroyedToken = Node::OnDestroyed().Connect([this](Node* node) { OnNodeDestroyed(node); });
}

ObjectPool::~ObjectPool() {
    // The connected lambda holds this pool's address, so a node destroyed later would otherwise
    // call into a dead pool.
    Node::OnDestroyed().Disconnect(m_destroyedToken);
}

const ObjectPool::TemplateRecord* ObjectPool::Find(std::string_view name) const {
    auto it = std::find_if(m_templates.begin(), m_templates.end(),
                           [name](const TemplateRecord& t) { return t.Definition.Name == name; });
    return it == m_templates.end() ? nullptr : &*it;
}

bool ObjectPool::Register(PoolTemplate poolTemplate) {
    if (!GetNode() || poolTemplate.Name.empty() || !poolTemplate.Factory || Find(poolTemplate.Name)) {
        Log::Error("ObjectPool: a template needs a pool on a node, a factory and a name not registered yet");
        return false;
    }
    // With a limit of 20, a PreInstantiate of 30 becomes 20; a limit of 0 leaves it as given.
    if (poolTemplate.MaxInstantiate > 0)
        poolTemplate.PreInstantiate = std::min(poolTemplate.PreInstantiate, poolTemplate.MaxInstantiate);
    m_templates.emplace_back().Definition = std::move(poolTemplate);
    const std::size_t index = m_templates.size() - 1;
    const int count = m_templates[index].Definition.PreInstantiate;
    m_instances.reserve(m_instances.size() + static_cast<std::size_t>(std::max(0, count)));
    // A failing factory ends the filling, not the registration: Spawn can still try Grow later if
    // the template allows more.
    for (int i = 0; i < count; ++i)
        if (!Grow(index))
            break;
    return true;
}

bool ObjectPool::Grow(std::size_t templateIndex) {
    TemplateRecord& t = m_templates[templateIndex];
    // OnNodeDestroyed takes dead instances out of the list, so a destroyed one makes room for
    // another.
    if (t.Definition.MaxInstantiate > 0 &&
        t.Instances.size() >= static_cast<std::size_t>(t.Definition.MaxInstantiate))
        return false;
    std::unique_ptr<Node> made = t.Definition.Factory();
    if (!made)
        return false;
    // A serial is not reused: after Tile_0 to Tile_2 comes Tile_3, even if Tile_1 has been
    // destroyed.
    made->SetName(t.Definition.Name + "_" + std::to_string(t.NextSerial++));
    made->SetActive(false);
    Node* instance = Node::Attach(std::move(made), GetNode());
    m_instances.emplace(instance, InstanceRecord{templateIndex, instance->LocalScale(), false});
    t.Instances.push_back(instance);
    // Room for every instance to come back at once, so returning never allocates.
    t.Idle.reserve(t.Instances.size());
    t.Idle.push_back(instance);
    return true;
}

Node* ObjectPool::Spawn(std::string_view templateName, Node* parent, Vec3 position, float rotation) {
    const TemplateRecord* found = Find(templateName);
    if (!found) {
        Log::Error("ObjectPool: Spawn of a template that is not registered");
        return nullptr;
    }
    const std::size_t index = static_cast<std::size_t>(found - m_templates.data());
    TemplateRecord& t = m_templates[index];
    if (t.Idle.empty() && !(t.Definition.AllowInstantiateMore && Grow(index)))
        return nullptr;
    // Grow leaves a new instance here too; otherwise the one returned last goes out first.
    Node* instance = t.Idle.back();
    t.Idle.pop_back();
    ++t.Spawned;
    InstanceRecord& record = *Record(instance);
    record.Spawned = true;

    // The parent comes first because the world placement is worked out against it, and activation
    // last so that OnEnable finds the node in place.
    instance->SetParent(parent);
    instance->SetLocalScale(record.Scale);
    instance->SetWorldPosition(position);
    // A world rotation of 90 under a parent at 30 becomes a local 60.
    instance->SetLocalRotation(parent ? rotation - parent->WorldRotation() : rotation);
    instance->SetActive(true);
    return instance;
}

ObjectPool::InstanceRecord* ObjectPool::Record(const Node* node) {
    auto it = m_instances.find(node);
    return it == m_instances.end() ? nullptr : &it->second;
}

bool ObjectPool::Despawn(Node* instance) {
    InstanceRecord* record = Record(instance);
    if (!record || !record->Spawned)
        return false;
    Return(instance, *record);
    return true;
}

void ObjectPool::Return(Node* instance, InstanceRecord& record) {
    TemplateRecord& t = m_templates[record.Template];
    // Cleared before OnDisable can run, so a Despawn of this instance from there does nothing. It
    // joins Idle only at the end, so a Spawn from there cannot hand it out half returned.
    record.Spawned = false;
    --t.Spawned;
    // Disabled while still where the game put it, so its OnDisable sees its last place.
    instance->SetActive(false);
    instance->SetParent(GetNode());
    t.Idle.push_back(instance);
}

void ObjectPool::DespawnAll(std::string_view category) {
    // By index: an instance's OnDisable may spawn or despawn others meanwhile.
    for (TemplateRecord& t : m_templates) {
        if (!category.empty() && t.Definition.Category != category)
            continue;
        // The size is read again on each pass, so an instance that an OnDisable makes and spawns
        // under this template is returned as well.
        for (std::size_t i = 0; i < t.Instances.size(); ++i)
            if (InstanceRecord* record = Record(t.Instances[i]); record && record->Spawned)
                Return(t.Instances[i], *record);
    }
}

bool ObjectPool::IsSpawned(const Node* node) const {
    auto it = m_instances.find(node);
    return it != m_instances.end() && it->second.Spawned;
}

int ObjectPool::CreatedCount(std::string_view templateName) const {
    const TemplateRecord* t = Find(templateName);
    return t ? static_cast<int>(t->Instances.size()) : 0;
}

int ObjectPool::SpawnedCount(std::string_view templateName) const {
    const TemplateRecord* t = Find(templateName);
    return t ? t->Spawned : 0;
}

void ObjectPool::OnNodeDestroyed(Node* node) {
    auto it = m_instances.find(node);
    if (it == m_instances.end())
        return;
    TemplateRecord& t = m_templates[it->second.Template];
    std::erase(t.Instances, node);
    if (it->second.Spawned)
        --t.Spawned;
    else
        std::erase(t.Idle, node);
    m_instances.erase(it);
}

} // namespace Engine
