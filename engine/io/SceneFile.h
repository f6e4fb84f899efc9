#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/io/PrefabNode.h"

namespace Engine {

class Node;

// A scene stored as a JSON file, path + ".scene.json": a list of root node entries in the
// prefab format (see Prefab), for example
//
//     [
//       {"prefab": "Managers"},
//       {"name": "Main Camera", "components": [{"type": "Camera", "OrthographicSize": 9.6}]},
//       {"name": "Canvas", "components": [{"type": "UIHandler", "m_camera": "@../Main Camera"}]}
//     ]
//
// Every root needs a name (a nested prefab's root keeps its prefab's name). References
// may reach from one root to another through "..".
class SceneFile {
  public:
    static constexpr std::string_view FILE_EXTENSION = ".scene.json";

    SceneFile(std::string path, std::vector<PrefabNode> roots)
        : m_path(std::move(path)), m_roots(std::move(roots)) {}

    // The loader Resources uses for scene files.
    static std::shared_ptr<const SceneFile> Load(const std::filesystem::path& file, std::string_view path,
                                                 std::string& error);

    // A scene for SceneManager::Register. Its preparation (what a background load spreads
    // over frames) reads the file with its nested prefabs, builds each root detached and
    // loads what their components name, one step per root; building the scene then only
    // attaches the roots, in file order. A scene loaded without preparation does all of it
    // at once. A file that does not load or instantiate logs its errors and leaves the
    // scene empty.
    static SceneDefinition Definition(std::string name, std::string path);

    // The roots, built and finished but detached; none when anything fails, with the
    // reasons in `error`.
    static std::vector<std::unique_ptr<Node>> InstantiateDetached(const SceneFile& file,
                                                                  std::string* error = nullptr);

    const std::string& Path() const { return m_path; }
    std::string FileName() const { return m_path + std::string(FILE_EXTENSION); }
    const std::vector<PrefabNode>& Roots() const { return m_roots; }

  private:
    std::string m_path;
    std::vector<PrefabNode> m_roots;
};

} // namespace Engine
