/*
 * Keeps the node tree: ownership, transforms and activation. A parent's child list or a scene's
 * root list owns an attached node, so moving it means taking its unique_ptr out of one list and
 * pushing it onto another. After a move the scene pointer is spread over the subtree before
 * activation is recomputed, because activation runs behaviour callbacks. DestroyImmediate marks
 * the node, turns its subtree off, runs OnDestroy and then deletes it. A table of serials tells
 * whether a node still exists.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine {
namespace {

// Holds detached nodes too. Lookup is by serial because a freed address can be reused by a later
// node.
std::unordered_map<std::uint64_t, Node*>& LiveNodes() {
    static std::unordered_map<std::uint64_t, Node*> nodes;
    return nodes;
}

// Incremented before use, so the first serial is 1 and 0 stays free to mean no node in NodeRef.
std::uint64_t g_nextSerial = 0;

// Splits a world matrix back into position, rotation and scale (no shear in 2D scenes).
void Decompose(const Affine2& m, float z, Vec3& position, float& rotation, Vec3& scale) {
    position = {m.tx, m.ty, z};
    rotation = m.RotationDeg();
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float det = m.a * m.d - m.b * m.c;
    // The determinant's sign puts any mirroring on y. Scale (-2, 3) without rotation gives sx = 2
    // and det = -6, hence scale (2, -3) with a half turn, which is the same matrix.
    scale = {sx, sx != 0 ? det / sx : 0, scale.z};
}

} // namespace

Signal<Node*>& Node::OnDestroyed() {
    static Signal<Node*> signal;
    return signal;
}

Node::Node(std::string name) : m_serial(++g_nextSerial), m_name(std::move(name)) {
    LiveNodes()[m_serial] = this;
}

Node::~Node() {
    // Listeners run while the children, behaviours and serial are still in place. The serial goes
    // last, so FromSerial still finds this node while its parts are torn down.
    OnDestroyed().Emit(this);
    m_children.clear();
    while (!m_behaviours.empty())
        m_behaviours.pop_back();
    LiveNodes().erase(m_serial);
}

Node* Node::FromSerial(std::uint64_t serial) {
    auto it = LiveNodes().find(serial);
    return it == LiveNodes().end() ? nullptr : it->second;
}

Node* Node::Create(std::string name, Node* parent) {
    return Attach(std::unique_ptr<Node>(new Node(std::move(name))), parent);
}

std::unique_ptr<Node> Node::CreateDetached(std::string name) {
    return std::unique_ptr<Node>(new Node(std::move(name)));
}

Node* Node::Attach(std::unique_ptr<Node> node, Node* parent, bool worldPositionStays) {
    if (!node)
        return nullptr;
    if (!parent)
        return AttachRoot(std::move(node), *SceneManager::ActiveScene());
    Node* raw = node.get();
    if (worldPositionStays) {
        // A detached root has no parent, so its local matrix is also its world matrix.
        Affine2 local = parent->WorldMatrix().Inverse() * raw->LocalMatrix();
        Decompose(local, raw->m_localPosition.z, raw->m_localPosition, raw->m_localRotation,
                  raw->m_localScale);
    }
    raw->m_parent = parent;
    parent->m_children.push_back(std::move(node));
    // The whole subtree must know its scene before the refresh, which may call Awake on its
    // behaviours.
    raw->SetSceneRecursive(parent->m_scene);
    raw->RefreshActiveInHierarchy();
    return raw;
}

Node* Node::AttachRoot(std::unique_ptr<Node> node, Scene& scene) {
    if (!node)
        return nullptr;
    Node* raw = node.get();
    raw->m_parent = nullptr;
    scene.m_roots.push_back(std::move(node));
    raw->SetSceneRecursive(&scene);
    raw->RefreshActiveInHierarchy();
    return raw;
}

void Node::Destroy(Node* node) {
    if (!node || node->m_pendingDestroy)
        return;
    node->m_pendingDestroy = true;
    // Queued by serial, since the node may be deleted some other way before the queue is
    // processed.
    FrameLoop::QueueDestroy(node->m_serial);
}

void Node::DestroyImmediate(Node* node) {
    if (!node)
        return;
    // A detached root is held by its builder's unique_ptr, so deleting it here would free it
    // twice.
    if (!node->m_parent && !node->m_scene) {
        Log::Error("DestroyImmediate on a detached root: its owner must release it");
        return;
    }
    // The mark stops RefreshActiveInHierarchy from turning the node on again during the callbacks.
    node->m_pendingDestroy = true;
    node->RunDestroy();
    std::unique_ptr<Node> owned = node->DetachFromOwner();
    owned.reset();
}

void Node::RunDestroy() {
    // Turns off the whole subtree before the first OnDestroy. The children's OnDestroy calls then
    // come before this node's own, and behaviours that never woke get none.
    SetActiveInHierarchy(false);
    for (auto& c : m_children) {
        c->m_pendingDestroy = true;
        c->RunDestroy();
    }
    for (auto& b : m_behaviours)
        if (b->m_awoken)
            b->OnDestroy();
}

std::unique_ptr<Node> Node::DetachFromOwner() {
    std::vector<std::unique_ptr<Node>>* owner = nullptr;
    if (m_parent)
        owner = &m_parent->m_children;
    else if (m_scene)
        owner = &m_scene->m_roots;
    if (!owner)
        return nullptr;
    auto it = std::find_if(owner->begin(), owner->end(), [this](auto& p) { return p.get() == this; });
    if (it == owner->end())
        return nullptr;
    // Ownership leaves the slot before the erase, which would otherwise delete this node. m_scene
    // is left for the caller to update.
    std::unique_ptr<Node> self = std::move(*it);
    owner->erase(it);
    m_parent = nullptr;
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // A null parent does not return early, so a node already at the root moves to the end of the
    // roots.
    if (parent == m_parent && parent)
        return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("SetParent: a node cannot become a child of itself or its descendants");
        return;
    }
    Scene* scene = parent ? parent->m_scene : (m_scene ? m_scene : SceneManager::ActiveScene());
    if (!m_parent && !m_scene) {
        Log::Error("SetParent on a detached root: use Node::Attach");
        return;
    }
    // Must be read before detaching, which clears m_parent and with it the ancestors' share of the
    // transform.
    Affine2 world = WorldMatrix();
    std::unique_ptr<Node> self = DetachFromOwner();
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(std::move(self));
    } else {
        scene->m_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        // Under a parent at x = 10 with scale 2, a node at world x = 14 with scale 1 gets local x
        // = 2 and scale 0.5.
        Affine2 local = parent ? parent->WorldMatrix().Inverse() * world : world;
        Decompose(local, m_localPosition.z, m_localPosition, m_localRotation, m_localScale);
    }
    SetSceneRecursive(scene);
    RefreshActiveInHierarchy();
}

int Node::SiblingIndex() const {
    const auto* list = m_parent ? &m_parent->m_children : (m_scene ? &m_scene->m_roots : nullptr);
    if (!list)
        return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = m_parent ? &m_parent->m_children : (m_scene ? &m_scene->m_roots : nullptr);
    if (!list || list->empty())
        return;
    int from = SiblingIndex();
    // Clamping lets SetAsLastSibling pass a huge index.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to)
        return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + from);
    // The target counts positions after removal: moving A to 2 in A B C D leaves B C D, then gives
    // B C A D.
    list->insert(list->begin() + to, std::move(self));
}

// An empty path returns this node, and empty steps are skipped, so "a//b" equals "a/b". The first
// child with a matching name is taken without backtracking to a namesake.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Node* next = nullptr;
        for (auto& c : current->m_children)
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        current = next;
    }
    return const_cast<Node*>(current);
}

// A node is not its own child, so SetParent tests that case separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = m_parent; n; n = n->m_parent)
        if (n == ancestor)
            return true;
    return false;
}

std::string Node::Path() const {
    std::string path = m_name;
    for (const Node* n = m_parent; n; n = n->m_parent)
        path = n->m_name + "/" + path;
    return path;
}

// Multiplies up the parent chain on each call; nothing is cached, so transform setters have
// nothing to invalidate.
Affine2 Node::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    for (const Node* n = m_parent; n; n = n->m_parent)
        m = n->LocalMatrix() * m;
    return m;
}

Vec3 Node::WorldPosition() const {
    if (!m_parent)
        return m_localPosition;
    // Parents affect x and y only; z is the node's own and does not add up along the chain.
    Vec2 p = m_parent->WorldMatrix().Apply(m_localPosition.XY());
    return {p.x, p.y, m_localPosition.z};
}

void Node::SetWorldPosition(Vec3 p) {
    if (!m_parent) {
        m_localPosition = p;
        return;
    }
    Vec2 local = m_parent->WorldMatrix().Inverse().Apply(p.XY());
    m_localPosition = {local.x, local.y, p.z};
}

float Node::WorldRotation() const {
    return WorldMatrix().RotationDeg();
}

Behaviour* Node::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* raw = behaviour.get();
    raw->m_node = this;
    m_behaviours.push_back(std::move(behaviour));
    // On an inactive node Awake waits until SetActiveInHierarchy first turns the node on.
    if (m_activeInHierarchy) {
        raw->m_awoken = true;
        raw->Awake();
        raw->RefreshLive();
    }
    return raw;
}

void Node::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

bool Node::ParentChainActive() const {
    // One level is enough, because the parent's flag already accounts for its ancestors. A
    // detached root has no scene and so counts as inactive.
    if (m_parent)
        return m_parent->m_activeInHierarchy;
    return m_scene && m_scene->IsLive();
}

void Node::RefreshActiveInHierarchy() {
    bool active = m_activeSelf && !m_pendingDestroy && ParentChainActive();
    if (active != m_activeInHierarchy)
        SetActiveInHierarchy(active);
}

void Node::SetActiveInHierarchy(bool active) {
    if (m_activeInHierarchy == active)
        return;
    // Stored before the callbacks, so they see the new state and a nested change can be detected
    // below.
    m_activeInHierarchy = active;
    // Behaviours may be added by Awake/OnEnable of their neighbours: walk by index.
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i].get();
        if (active && !b->m_awoken) {
            // Set before the call, so a nested activation from inside Awake cannot wake the
            // behaviour twice.
            b->m_awoken = true;
            b->Awake();
        }
        if (!active)
            RoutineScheduler::StopAll(b);
        b->RefreshLive();
        if (m_activeInHierarchy != active)
            return; // a callback flipped us back; it has run the rest
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Node* c = m_children[i].get();
        // Turning on respects a child's own switch, so one with SetActive(false) stays off;
        // turning off needs no such check.
        if (active)
            c->RefreshActiveInHierarchy();
        else
            c->SetActiveInHierarchy(false);
    }
}

void Node::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children)
        c->SetSceneRecursive(scene);
}

} // namespace Engine
