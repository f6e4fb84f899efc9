#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Node;

// A loaded scene: its root nodes. The keep-alive scene holds the nodes that survive loads.
class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int BuildIndex() const { return m_buildIndex; }
    bool IsLive() const { return m_live; }
    std::size_t RootCount() const { return m_roots.size(); }
    Node* Root(std::size_t i) const { return i < m_roots.size() ? m_roots[i].get() : nullptr; }
    // "Root/child/grandchild": the first root with that name, then the path below it.
    Node* Find(std::string_view path) const;

  private:
    friend class Node;
    friend class SceneManager;
    void Unload();

    std::string m_name;
    int m_buildIndex;
    bool m_live = true;
    std::vector<std::unique_ptr<Node>> m_roots;
};

} // namespace Engine
