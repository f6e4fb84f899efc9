/*
 * Turns a name into a loaded scene, trying the registered scenes, then scene files, then prefabs.
 * A file is first loaded as a resource, so one that does not load fails with its reason before
 * anything is registered. It is then registered under a free build index and opened by that index.
 * For a prefab the registered scene has a builder function, which calls ShowPrefab.
 */
#include "app/SceneByName.h"

#include <filesystem>
#include <optional>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen {
namespace {

// The first of NAME and FOLDER/NAME that has a file with that extension.
std::optional<std::string> FindFile(std::string_view name, std::string_view folder,
                                    std::string_view extension) {
    // For the name Shop and the folder Prefabs this tries Shop, then Prefabs/Shop. The result is
    // the path without its extension.
    for (std::string path : {std::string(name), std::string(folder) + "/" + std::string(name)}) {
        // With an error code the check does not throw; a path that cannot be examined counts as no
        // file.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(Engine::Resources::Root() / (path + std::string(extension)),
                                             ignored))
            return path;
    }
    return std::nullopt;
}

// The lowest index not in use: with 0, 1 and 3 registered it gives 2.
int FreeBuildIndex() {
    int index = 0;
    while (Engine::SceneManager::IsRegistered(index))
        ++index;
    return index;
}

// A popup's root is a rectangle meant to sit in the game's canvas.
void ShowPrefab(const std::string& path) {
    Engine::Node* root = Engine::Prefab::Instantiate(path);
    // Nothing to wrap when the prefab gave no node, its root is no UI rectangle, or it already
    // belongs to a canvas.
    if (!root || !root->GetComponent<Engine::RectTransform>() || Engine::Canvas::RootOf(*root))
        return;
    Engine::Node* canvas = Engine::Node::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    root->SetParent(canvas);
}

} // namespace

bool OpenSceneByName(std::string_view name, std::string& error) {
    if (Engine::SceneManager::BuildIndexOf(name) >= 0)
        return Engine::SceneManager::LoadScene(name);
    std::string why;
    if (!Engine::Resources::CheckPath(name, &why)) {
        error = "--scene " + std::string(name) + ": " + why;
        return false;
    }
    const int index = FreeBuildIndex();
    if (std::optional<std::string> scene = FindFile(name, "Scenes", Engine::SceneFile::FILE_EXTENSION)) {
        if (!Engine::Resources::Load<Engine::SceneFile>(*scene, &error))
            return false;
        Engine::SceneManager::Register(index, Engine::SceneFile::Definition(std::string(name), *scene));
    } else if (std::optional<std::string> prefab =
                   FindFile(name, "Prefabs", Engine::Prefab::FILE_EXTENSION)) {
        if (!Engine::Resources::Load<Engine::Prefab>(*prefab, &error))
            return false;
        // The builder owns a copy of the path, because the registration outlives the local
        // optional.
        Engine::SceneManager::Register(
            index, {std::string(name), {}, [path = *prefab](Engine::Scene&) { ShowPrefab(path); }});
    } else {
        error = "--scene " + std::string(name) + ": no scene or prefab of that name in the built assets";
        return false;
    }
    return Engine::SceneManager::LoadScene(index);
}

} // namespace Quillfen
