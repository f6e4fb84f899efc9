#include "engine/io/SceneFile.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/io/PrefabBuilder.h"
#include "engine/io/PrefabParser.h"
#include "engine/io/Resources.h"
#include "engine/io/WholeFile.h"

namespace Engine {
namespace {

// One instantiation of a scene file, split into steps that a background load spreads
// over frames: each root built, then the fields of all of them, then each root's load
// hooks (where the resources its components name are read).
struct ScenePreparation {
    explicit ScenePreparation(const SceneFile& file) : File(file) {}

    const SceneFile& File;
    // Keeps File alive while a scene load holds the preparation.
    std::shared_ptr<const SceneFile> Holder;
    PrefabBuilder Builder;
    std::vector<std::unique_ptr<Node>> Roots;
    std::string Error;
    bool Done = false;
};

std::vector<std::function<void()>> PreparationSteps(const std::shared_ptr<ScenePreparation>& preparation) {
    // The steps hold the preparation weakly: once its load has finished, or started over,
    // whatever still holds the old steps finds nothing to do and keeps nothing alive.
    auto step = [weak = std::weak_ptr(preparation)](auto work) -> std::function<void()> {
        return [weak, work] {
            if (auto held = weak.lock())
                work(*held);
        };
    };
    const std::vector<PrefabNode>& entries = preparation->File.Roots();
    preparation->Builder.BeginScene(preparation->File.FileName());
    std::vector<std::function<void()>> steps;
    for (const PrefabNode& entry : entries)
        steps.push_back(
            step([&entry](ScenePreparation& p) { p.Roots.push_back(p.Builder.BuildSceneRoot(entry)); }));
    steps.push_back(step([](ScenePreparation& p) { p.Builder.SetFields(); }));
    for (std::size_t tree = 0; tree < entries.size(); ++tree)
        steps.push_back(step([tree](ScenePreparation& p) { p.Builder.RunLoadHooks(tree); }));
    steps.push_back(step([](ScenePreparation& p) {
        if (p.Builder.Failed()) {
            p.Error = p.Builder.Errors().Text();
            p.Roots.clear();
        }
        p.Done = true;
    }));
    return steps;
}

void RunAll(const std::vector<std::function<void()>>& steps) {
    for (const auto& step : steps)
        step();
}

// The state a registered scene keeps between its preparation and its build.
struct SceneLoad {
    std::string Name;
    std::string Path;
    std::shared_ptr<ScenePreparation> Prepared;
    // Why the file did not load, when it did not.
    std::string FileError;

    std::vector<std::function<void()>> Prepare() {
        std::shared_ptr<const SceneFile> file = Resources::Load<SceneFile>(Path, &FileError);
        if (!file) {
            Prepared.reset();
            return {};
        }
        Prepared = std::make_shared<ScenePreparation>(*file);
        Prepared->Holder = std::move(file);
        return PreparationSteps(Prepared);
    }

    void Build(Scene& scene) {
        // A load without preparation, or one whose preparation did not run to its end,
        // does the whole preparation now.
        if (!Prepared || !Prepared->Done)
            RunAll(Prepare());
        std::shared_ptr<ScenePreparation> preparation = std::exchange(Prepared, nullptr);
        const std::string& error = preparation ? preparation->Error : FileError;
        if (!error.empty()) {
            Log::Error("scene '" + Name + "' stays empty:\n" + error);
            return;
        }
        for (std::unique_ptr<Node>& root : preparation->Roots)
            Node::AttachRoot(std::move(root), scene);
    }
};

} // namespace

std::shared_ptr<const SceneFile> SceneFile::Load(const std::filesystem::path& file, std::string_view path,
                                                 std::string& error) {
    const std::string fileName = std::string(path) + std::string(FILE_EXTENSION);
    std::string text;
    if (!WholeFile::Read(file, text, error))
        return nullptr;
    std::string jsonError;
    std::optional<Json> json = ParseJson(text, &jsonError);
    if (!json) {
        error = fileName + ": not valid JSON: " + jsonError;
        return nullptr;
    }
    if (!json->is_array()) {
        error = fileName + ": a scene file is a list of root node entries";
        return nullptr;
    }
    PrefabParser parser(fileName);
    std::vector<PrefabNode> roots(json->size());
    for (std::size_t i = 0; i < roots.size(); ++i)
        parser.ParseNode((*json)[i], "", roots[i]);
    if (!parser.Errors().Empty()) {
        error = parser.Errors().Text();
        return nullptr;
    }
    return std::make_shared<const SceneFile>(std::string(path), std::move(roots));
}

SceneDefinition SceneFile::Definition(std::string name, std::string path) {
    auto load = std::make_shared<SceneLoad>();
    load->Name = name;
    load->Path = std::move(path);
    return {std::move(name), [load] { return load->Prepare(); },
            [load](Scene& scene) { load->Build(scene); }};
}

std::vector<std::unique_ptr<Node>> SceneFile::InstantiateDetached(const SceneFile& file, std::string* error) {
    auto preparation = std::make_shared<ScenePreparation>(file);
    RunAll(PreparationSteps(preparation));
    if (error)
        *error = preparation->Error;
    return std::move(preparation->Roots);
}

} // namespace Engine
