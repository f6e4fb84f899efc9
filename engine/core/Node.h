#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace Engine {

class Scene;

// A named object in a scene: an active flag, a parent and ordered children, a local 2D
// transform (position, rotation in degrees about z, scale) and behaviours. A node is live
// when it belongs to a scene; a detached node (being built from a prefab) runs no
// lifecycle until it is attached.
class Node {
  public:
    // A node at the root of the active scene, or under `parent`.
    static Node* Create(std::string name, Node* parent = nullptr);
    // A node outside every scene; attach it with Attach or AttachRoot.
    static std::unique_ptr<Node> CreateDetached(std::string name);
    // Puts a detached tree under `parent` (the active scene's root when null).
    static Node* Attach(std::unique_ptr<Node> node, Node* parent, bool worldPositionStays = false);
    static Node* AttachRoot(std::unique_ptr<Node> node, Scene& scene);
    // Destruction happens at the end of the frame; the node is already marked now.
    static void Destroy(Node* node);
    static void DestroyImmediate(Node* node);
    // The live node with this serial, or null when it has been destroyed.
    static Node* FromSerial(std::uint64_t serial);
    // Emitted just before a node is deleted, so systems that point at nodes can let go.
    static Signal<Node*>& OnDestroyed();

    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::uint64_t Serial() const { return m_serial; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsPendingDestroy() const { return m_pendingDestroy; }
    Scene* GetScene() const { return m_scene; }

    // Hierarchy.
    Node* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    Node* Child(std::size_t index) const {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }
    // Moves this node under `parent` (the root of its scene when null). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Node* parent, bool worldPositionStays = false);
    // Room for `count` children, so that moving that many under this node during play
    // allocates nothing.
    void ReserveChildren(std::size_t count) { m_children.reserve(count); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // "a/b/c" below this node; null when any step is missing.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node* ancestor) const;
    std::string Path() const;

    // Transform.
    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) { m_localScale = s; }
    Affine2 LocalMatrix() const { return Affine2::Compose(m_localPosition, m_localRotation, m_localScale); }
    Affine2 WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    float WorldRotation() const;
    Vec2 LossyScale() const { return WorldMatrix().Scale(); }

    // Behaviours.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddBehaviour(std::move(owned));
        return raw;
    }
    Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour);
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return m_behaviours; }

    template <class T> T* GetComponent() const {
        for (auto& b : m_behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (auto& c : m_children)
            if (T* t = c->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene)
            return;
        for (auto& b : m_behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                out.push_back(t);
        for (auto& c : m_children)
            c->GetComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->m_parent)
            if (T* t = n->GetComponent<T>())
                return t;
        return nullptr;
    }

  private:
    friend class Scene;
    friend class SceneManager;
    explicit Node(std::string name);

    std::unique_ptr<Node> DetachFromOwner();
    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy();
    void SetActiveInHierarchy(bool active);
    void RunDestroy();
    bool ParentChainActive() const;

    std::uint64_t m_serial;
    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_pendingDestroy = false;
    Scene* m_scene = nullptr;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;
    Vec3 m_localPosition{};
    float m_localRotation = 0;
    Vec3 m_localScale = Vec3::One();
};

// A reference to a node that notices when the node is destroyed.
class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(Node* node) : m_serial(node ? node->Serial() : 0) {}
    Node* Get() const { return m_serial ? Node::FromSerial(m_serial) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    Node* operator->() const { return Get(); }
    bool operator==(const NodeRef&) const = default;

  private:
    std::uint64_t m_serial = 0;
};

} // namespace Engine
