#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/io/PrefabErrors.h"
#include "engine/io/PrefabNode.h"

namespace Engine {

class Behaviour;
class ComponentType;
class Node;
class Prefab;

// Turns checked prefab entries into detached node trees in two stages. Building makes
// every node and component; SetFields then sets the fields and resolves the references,
// which may point anywhere in the tree and so wait until all of it exists; the load hooks
// run last. Errors are collected, each naming its file, node path and problem, so one run
// reports all of them. The prefabs and scene files built from must outlive the builder.
class PrefabBuilder {
  public:
    // A prefab's tree, its root named after the prefab.
    std::unique_ptr<Node> BuildPrefab(const Prefab& prefab);
    // The roots of one scene file, one call per root after BeginScene; their references
    // may reach each other.
    void BeginScene(std::string fileName);
    std::unique_ptr<Node> BuildSceneRoot(const PrefabNode& entry);

    void SetFields();
    // Runs the load hooks of the components in one tree, by the order it was built in.
    void RunLoadHooks(std::size_t tree);
    std::size_t TreeCount() const { return m_treeCount; }
    // All three stages for everything built so far; false when anything failed.
    bool Finish();

    bool Failed() const { return !m_errors.Empty(); }
    const PrefabErrors& Errors() const { return m_errors; }

  private:
    // The nodes of one file; references from its entries resolve among them.
    struct FileScope {
        std::string File;
        std::vector<Node*> Roots;
    };
    // Field values of one entry for a component, or for the node's transform when
    // Component is null.
    struct FieldValues {
        Node* Owner;
        Behaviour* Component;
        const ComponentType* Type;
        const Json* Fields;
        const FileScope* Scope;
    };
    struct CreatedComponent {
        Behaviour* Component;
        const ComponentType* Type;
        const FileScope* Scope;
        std::size_t Tree;
    };

    std::unique_ptr<Node> BuildInstance(const Prefab& prefab);
    std::unique_ptr<Node> BuildEntry(const PrefabNode& entry, FileScope& scope);
    void SetFieldsOf(const FieldValues& values);
    static Node* Resolve(Node& from, std::string_view path, const FileScope& scope);
    void Fail(const FileScope& scope, const Node& node, std::string_view problem);

    // A deque, so the scopes that entries point at never move.
    std::deque<FileScope> m_scopes;
    FileScope* m_sceneScope = nullptr;
    std::vector<FieldValues> m_fieldValues;
    std::vector<CreatedComponent> m_created;
    std::size_t m_treeCount = 0;
    PrefabErrors m_errors;
};

} // namespace Engine
