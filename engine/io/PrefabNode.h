#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace Engine {

class ComponentType;
class Prefab;

// One component entry of a prefab file: its registered type and the field values to set,
// checked against the type's Reflect list when the prefab is instantiated.
struct PrefabComponent {
    const ComponentType* Type = nullptr;
    std::optional<bool> Enabled;
    Json Fields = Json::object();
};

// One node entry of a prefab or scene file, as read and checked for shape. An entry is
// either a new node, or an instance of another prefab (Nested) whose entry overrides the
// nested root's name, active flag, transform and components and adds children to it.
struct PrefabNode {
    // Empty on a nested entry that keeps the nested prefab's name.
    std::string Name;
    std::optional<bool> Active;
    // The "transform" object, null when the entry sets none.
    Json Transform;
    std::vector<PrefabComponent> Components;
    std::vector<PrefabNode> Children;
    std::shared_ptr<const Prefab> Nested;
};

} // namespace Engine
