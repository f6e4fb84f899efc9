#include "engine/io/Prefab.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/io/PrefabBuilder.h"
#include "engine/io/PrefabParser.h"
#include "engine/io/Resources.h"
#include "engine/io/WholeFile.h"

namespace Engine {
namespace {

std::string LastStep(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

} // namespace

Prefab::Prefab(std::string path, PrefabNode root)
    : m_path(std::move(path)), m_name(LastStep(m_path)), m_root(std::move(root)) {}

std::shared_ptr<const Prefab> Prefab::Load(const std::filesystem::path& file, std::string_view path,
                                           std::string& error) {
    // The prefabs being read right now, outermost first: a prefab that comes back among its
    // own nested prefabs would never finish loading.
    static std::set<std::string, std::less<>> opening;
    const std::string fileName = std::string(path) + std::string(FILE_EXTENSION);
    if (opening.contains(path)) {
        error = fileName + ": contains itself through its nested prefabs";
        return nullptr;
    }
    std::string text;
    if (!WholeFile::Read(file, text, error))
        return nullptr;
    std::string jsonError;
    std::optional<Json> json = ParseJson(text, &jsonError);
    if (!json) {
        error = fileName + ": not valid JSON: " + jsonError;
        return nullptr;
    }

    const std::string name = LastStep(path);
    PrefabParser parser(fileName);
    // Instances are named after the file (popups are found by their template's name), so
    // a root name that says otherwise is a mistake, typically in a copied file.
    const Json* rootName = FindMember(*json, "name");
    if (rootName && rootName->is_string() && *rootName != name)
        parser.Fail(rootName->get<std::string>(), "the root must be named after its file, '" + name + "'");

    PrefabNode root;
    auto entry = opening.insert(std::string(path)).first;
    parser.ParseNode(*json, "", root, name);
    opening.erase(entry);
    if (!parser.Errors().Empty()) {
        error = parser.Errors().Text();
        return nullptr;
    }
    return std::make_shared<const Prefab>(std::string(path), std::move(root));
}

std::unique_ptr<Node> Prefab::InstantiateDetached(const Prefab& prefab, std::string* error) {
    PrefabBuilder builder;
    std::unique_ptr<Node> root = builder.BuildPrefab(prefab);
    if (builder.Finish())
        return root;
    if (error)
        *error = builder.Errors().Text();
    return nullptr;
}

Node* Prefab::Instantiate(const Prefab& prefab, Node* parent, std::string* error) {
    std::string why;
    std::unique_ptr<Node> root = InstantiateDetached(prefab, &why);
    if (!root) {
        Log::Error(why);
        if (error)
            *error = std::move(why);
        return nullptr;
    }
    return Node::Attach(std::move(root), parent);
}

Node* Prefab::Instantiate(std::string_view path, Node* parent, std::string* error) {
    // Resources has logged why the prefab does not load.
    std::shared_ptr<const Prefab> prefab = Resources::Load<Prefab>(path, error);
    return prefab ? Instantiate(*prefab, parent, error) : nullptr;
}

} // namespace Engine
