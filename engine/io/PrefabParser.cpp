/*
 * Builds a PrefabNode tree from JSON by recursion: ParseNode reads one entry, and hands its lists
 * to ParseComponents and ParseChildren, the latter calling ParseNode again for each child.
 * Problems that leave an entry without a usable name or nested prefab end that entry; later ones
 * are recorded and reading goes on, so one pass can report many. The output may be partly filled
 * after an error, so callers must go by the result of ParseNode.
 */
#include "engine/io/PrefabParser.h"

#include <algorithm>
#include <array>

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"

namespace Engine {
namespace {

// A new node key must be listed here as well as read in ParseNode, or it is reported as unknown.
constexpr std::array<std::string_view, 6> NODE_KEYS = {"name",       "active",   "transform",
                                                       "components", "children", "prefab"};
constexpr std::string_view COMPONENT_TYPE_KEY = "type";
constexpr std::string_view COMPONENT_ENABLED_KEY = "enabled";

// Names are the steps of node paths and references, so they cannot hold a '/' or be a
// step that means something else.
bool IsValidNodeName(std::string_view name) {
    // A name such as "a/b" would read as two steps of a path.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

} // namespace

bool PrefabParser::ParseNode(const Json& json, const std::string& parentPath, PrefabNode& out,
                             std::string_view defaultName) {
    // Comparing counts at the end catches errors added by components and children without passing
    // results up, while errors from earlier siblings do not fail this entry.
    const std::size_t errorsBefore = m_errors.Count();
    const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
    if (!json.is_object()) {
        Fail(prefix + "?", "a node entry must be an object");
        return false;
    }

    const Json* name = FindMember(json, "name");
    const Json* prefab = FindMember(json, "prefab");
    // Until a valid name is known, messages show "?" in its place.
    if (name && !(name->is_string() && IsValidNodeName(name->get_ref<const std::string&>()))) {
        Fail(prefix + "?", "'name' must be a non-empty text without '/' (and not '.' or '..')");
        return false;
    }
    if (name)
        out.Name = name->get<std::string>();

    if (prefab) {
        std::string why;
        // A 'prefab' that is no text leaves Nested null, so it shares the failure branch with a
        // prefab that does not load.
        if (prefab->is_string())
            out.Nested = Resources::Load<Prefab>(prefab->get_ref<const std::string&>(), &why);
        if (!out.Nested) {
            Fail(prefix + (name ? out.Name : "?"),
                 prefab->is_string() ? "nested prefab: " + why : "'prefab' must be a resource path");
            return false;
        }
    } else if (!name) {
        // Only a new node needs a name or the default. ParseChildren passes no default, so a new
        // child must name itself.
        if (defaultName.empty()) {
            Fail(prefix + "?", "a node needs a 'name'");
            return false;
        }
        out.Name = defaultName;
    }
    // Nested is set whenever Name is empty here, since a new node without a name has returned or
    // taken the default.
    const std::string nodePath = prefix + (out.Name.empty() ? out.Nested->Name() : out.Name);

    for (const auto& member : json.items()) {
        if (std::find(NODE_KEYS.begin(), NODE_KEYS.end(), member.key()) == NODE_KEYS.end())
            Fail(nodePath, "unknown key '" + member.key() + "'");
    }
    if (const Json* active = FindMember(json, "active")) {
        if (active->is_boolean())
            out.Active = active->get<bool>();
        else
            Fail(nodePath, "'active' must be true or false");
    }
    if (const Json* transform = FindMember(json, "transform")) {
        if (transform->is_object())
            out.Transform = *transform;
        else
            Fail(nodePath, "'transform' must be an object");
    }
    if (const Json* components = FindMember(json, "components"))
        ParseComponents(*components, nodePath, out);
    if (const Json* children = FindMember(json, "children"))
        ParseChildren(*children, nodePath, out);
    return m_errors.Count() == errorsBefore;
}

void PrefabParser::ParseComponents(const Json& json, const std::string& nodePath, PrefabNode& out) {
    if (!json.is_array()) {
        Fail(nodePath, "'components' must be a list");
        return;
    }
    // A component without a known type is skipped, so the output list can be shorter than the JSON
    // one; messages use the JSON index.
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& entry = json[i];
        const std::string where = "component " + std::to_string(i);
        const Json* type = FindMember(entry, COMPONENT_TYPE_KEY);
        if (!type || !type->is_string()) {
            Fail(nodePath, where + ": needs a 'type' text");
            continue;
        }
        PrefabComponent component;
        const std::string& typeName = type->get_ref<const std::string&>();
        component.Type = ComponentRegistry::Find(typeName);
        if (!component.Type) {
            Fail(nodePath, where + ": unknown component '" + typeName + "'");
            continue;
        }
        // Keys other than the two reserved ones become field values. For example {"type": "X",
        // "enabled": false, "speed": 3} gives Enabled false and Fields {"speed": 3}.
        for (const auto& member : entry.items()) {
            if (member.key() == COMPONENT_TYPE_KEY)
                continue;
            if (member.key() != COMPONENT_ENABLED_KEY) {
                component.Fields[member.key()] = member.value();
            } else if (member.value().is_boolean()) {
                component.Enabled = member.value().get<bool>();
            } else {
                Fail(nodePath, where + " (" + typeName + "): 'enabled' must be true or false");
            }
        }
        out.Components.push_back(std::move(component));
    }
}

void PrefabParser::ParseChildren(const Json& json, const std::string& nodePath, PrefabNode& out) {
    if (!json.is_array()) {
        Fail(nodePath, "'children' must be a list");
        return;
    }
    // Sized first so that each child is parsed in its final place. A failed child keeps its slot,
    // and its siblings are still read.
    out.Children.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
        ParseNode(json[i], nodePath, out.Children[i]);
}

} // namespace Engine
