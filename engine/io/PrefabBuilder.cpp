/*
 * Builds detached node trees from parsed prefab and scene entries in two passes. The Build calls
 * create nodes and components and queue their field values; Finish then writes the values,
 * resolves references and runs the load hooks, since a reference may name a node built later. Each
 * file instance has its own FileScope, which bounds its references and names the file in errors.
 * Queued work points at nodes, scopes and the entries' JSON, so trees and prefabs must live until
 * Finish, and m_scopes must not move its elements as it grows.
 */
#include "engine/io/PrefabBuilder.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/io/ComponentType.h"
#include "engine/io/Prefab.h"

namespace Engine {
namespace {

// A node's local transform as a prefab entry writes it, so a "transform" object is read
// with the same rules as component fields.
struct NodeTransform {
    Vec3 Position;
    float Rotation = 0;
    Vec3 Scale;

    // These names are the keys of the file format, so renaming one breaks existing files.
    template <class V> void Reflect(V& v) {
        v("position", Position);
        v("rotation", Rotation);
        v("scale", Scale);
    }

    // Starting from the node's present values keeps what the entry leaves out: a scale that sets
    // only x to 2 turns (1, 1, 1) into (2, 1, 1).
    static NodeTransform Of(const Node& node) {
        return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
    }
    void ApplyTo(Node& node) const {
        node.SetLocalPosition(Position);
        node.SetLocalRotation(Rotation);
        node.SetLocalScale(Scale);
    }
};

Behaviour* FindComponentOfType(const Node& node, const ComponentType& type) {
    for (const auto& component : node.Behaviours())
        if (type.IsTypeOf(*component))
            return component.get();
    return nullptr;
}

} // namespace

std::unique_ptr<Node> PrefabBuilder::BuildPrefab(const Prefab& prefab) {
    std::unique_ptr<Node> root = BuildInstance(prefab);
    // Raised after the build, because BuildEntry stamps new components with the present count: the
    // first tree is 0.
    ++m_treeCount;
    return root;
}

// Must come before BuildSceneRoot, which uses the scope unchecked. All roots of the scene share
// it, so a reference can go from one root to another as "@../Other".
void PrefabBuilder::BeginScene(std::string fileName) {
    m_sceneScope = &m_scopes.emplace_back(FileScope{std::move(fileName), {}});
}

std::unique_ptr<Node> PrefabBuilder::BuildSceneRoot(const PrefabNode& entry) {
    std::unique_ptr<Node> root = BuildEntry(entry, *m_sceneScope);
    m_sceneScope->Roots.push_back(root.get());
    ++m_treeCount;
    return root;
}

// Nested prefabs come here without passing BuildPrefab, so their components count towards the tree
// around them.
std::unique_ptr<Node> PrefabBuilder::BuildInstance(const Prefab& prefab) {
    FileScope& scope = m_scopes.emplace_back(FileScope{prefab.FileName(), {}});
    std::unique_ptr<Node> root = BuildEntry(prefab.Root(), scope);
    root->SetName(prefab.Name());
    scope.Roots.push_back(root.get());
    return root;
}

std::unique_ptr<Node> PrefabBuilder::BuildEntry(const PrefabNode& entry, FileScope& scope) {
    std::unique_ptr<Node> node =
        entry.Nested ? BuildInstance(*entry.Nested) : Node::CreateDetached(entry.Name);
    if (entry.Nested && !entry.Name.empty())
        node->SetName(entry.Name);
    if (entry.Active)
        node->SetActive(*entry.Active);
    // The null type marks these values as a transform.
    if (!entry.Transform.is_null())
        m_fieldValues.push_back({node.get(), nullptr, nullptr, &entry.Transform, &scope});
    for (const PrefabComponent& entryComponent : entry.Components) {
        // On a nested root, an entry for a component the nested prefab already has is an
        // override of that component's fields.
        Behaviour* component = entry.Nested ? FindComponentOfType(*node, *entryComponent.Type) : nullptr;
        // On an ordinary node this is always true, so two entries of one type make two components.
        // An overridden component keeps its first record, so its load hook runs once.
        if (!component) {
            component = node->AddBehaviour(entryComponent.Type->Create());
            m_created.push_back({component, entryComponent.Type, &scope, m_treeCount});
        }
        if (entryComponent.Enabled)
            component->SetEnabled(*entryComponent.Enabled);
        // A nested prefab has queued its own values by now, so these are written later and win:
        // Speed 1 inside and 2 here ends as 2.
        m_fieldValues.push_back({node.get(), component, entryComponent.Type, &entryComponent.Fields, &scope});
    }
    for (const PrefabNode& child : entry.Children)
        Node::Attach(BuildEntry(child, scope), node.get());
    return node;
}

void PrefabBuilder::SetFields() {
    for (const FieldValues& values : m_fieldValues)
        SetFieldsOf(values);
}

void PrefabBuilder::SetFieldsOf(const FieldValues& values) {
    const std::string owner = values.Type ? "component " + values.Type->Name() : "transform";
    auto fail = [&](const std::string& problem) {
        Fail(*values.Scope, *values.Owner, owner + ": " + problem);
    };

    // The reader reports a reference that does not resolve as a value that does not fit;
    // remembering the path lets the message say which reference it was.
    std::string unresolved;
    JsonReadOptions options;
    options.ResolveNode = [&](std::string_view path, NodeRef& out) {
        Node* target = Resolve(*values.Owner, path, *values.Scope);
        if (!target) {
            // Resolve never fails on an empty path, so an empty text in OnMismatch means that no
            // reference was tried.
            unresolved = path;
            return false;
        }
        out = target;
        return true;
    };
    options.OnMismatch = [&](std::string_view field, std::string_view expected) {
        const std::string name = "field '" + std::string(field) + "'";
        if (expected != FieldTypeName<NodeRef>())
            fail(name + " needs a value of type " + std::string(expected));
        else if (unresolved.empty())
            fail(name + " needs an \"@path\" reference");
        else
            fail(name + ": reference '@" + unresolved + "' does not resolve");
        // Kept, it would make a later mismatch blame this path.
        unresolved.clear();
    };

    NodeTransform transform = NodeTransform::Of(*values.Owner);
    for (const auto& member : values.Fields->items()) {
        FieldSetResult result =
            values.Type ? values.Type->SetField(*values.Component, member.key(), member.value(), options)
                        : SetField(transform, member.key(), member.value(), options);
        if (result == FieldSetResult::UnknownField)
            fail("unknown field '" + member.key() + "'");
    }
    if (!values.Type)
        transform.ApplyTo(*values.Owner);
}

void PrefabBuilder::RunLoadHooks(std::size_t tree) {
    for (const CreatedComponent& created : m_created) {
        if (created.Tree != tree)
            continue;
        Node& node = *created.Component->GetNode();
        ComponentLoadContext context([&](std::string_view problem) {
            Fail(*created.Scope, node, "component " + created.Type->Name() + ": " + std::string(problem));
        });
        created.Type->OnPrefabLoaded(*created.Component, context);
    }
}

bool PrefabBuilder::Finish() {
    // The fields of all trees come first, so a hook can follow references to finished components.
    // Hooks run even after a field has failed, so they can meet a component whose values were not
    // all set.
    SetFields();
    for (std::size_t tree = 0; tree < m_treeCount; ++tree)
        RunLoadHooks(tree);
    return !Failed();
}

// From a child of the root, "../Sibling" climbs to the root and finds Sibling there. From a root,
// ".." only sets atFile, and the next step picks among the file's roots by name.
Node* PrefabBuilder::Resolve(Node& from, std::string_view path, const FileScope& scope) {
    if (path.empty())
        return &from;
    // Above the file's roots is the file itself, whose children are those roots; nothing is
    // above that.
    Node* current = &from;
    bool atFile = false;
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find('/', start);
        const std::string_view step = path.substr(start, end - start);
        // Refuses "a//b" and a trailing slash.
        if (step.empty())
            return nullptr;
        if (step == ".." && atFile)
            return nullptr;
        if (step == "..") {
            // A nested root is not among the outer file's roots, so an override written there can
            // climb past it, while the nested file's own references stop at it.
            if (std::find(scope.Roots.begin(), scope.Roots.end(), current) != scope.Roots.end())
                atFile = true;
            else
                current = current->Parent();
        } else if (atFile) {
            auto root = std::find_if(scope.Roots.begin(), scope.Roots.end(),
                                     [step](const Node* r) { return r->Name() == step; });
            current = root == scope.Roots.end() ? nullptr : *root;
            atFile = false;
        } else {
            current = current->Find(step);
        }
        if (!current)
            return nullptr;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // A path that ends at the file, such as "@.." from a root, names no node.
    return atFile ? nullptr : current;
}

void PrefabBuilder::Fail(const FileScope& scope, const Node& node, std::string_view problem) {
    m_errors.Add(scope.File, node.Path(), problem);
}

} // namespace Engine
