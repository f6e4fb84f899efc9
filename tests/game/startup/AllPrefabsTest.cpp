#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneFile.h"
#include "game/startup/ComponentTypes.h"

using namespace Engine;

namespace {

// The resource path of a built asset file when it has `extension`, else nothing.
std::optional<std::string> PathWithout(const std::filesystem::path& file, std::string_view extension) {
    std::string relative = file.lexically_relative(Resources::Root()).generic_string();
    if (!relative.ends_with(extension))
        return std::nullopt;
    relative.resize(relative.size() - extension.size());
    return relative;
}

// Every prefab and scene the game ships loads and instantiates: each component type is
// registered, each field exists and takes its value, each reference resolves and each
// resource a component names is there. The trees are built detached, so no game code runs.
TEST(AllPrefabsTest, EveryShippedPrefabAndSceneInstantiates) {
    Quillfen::RegisterComponentTypes();
    Resources::SetRoot(PURRVALE_ASSETS_DIR);
    std::error_code ignored;
    if (!std::filesystem::is_directory(Resources::Root(), ignored))
        GTEST_SKIP() << "no built assets";

    for (const auto& entry : std::filesystem::recursive_directory_iterator(Resources::Root())) {
        if (!entry.is_regular_file())
            continue;
        std::string error;
        if (auto path = PathWithout(entry.path(), Prefab::FILE_EXTENSION)) {
            auto prefab = Resources::Load<Prefab>(*path, &error);
            if (prefab && Prefab::InstantiateDetached(*prefab, &error))
                continue;
        } else if (auto scene = PathWithout(entry.path(), SceneFile::FILE_EXTENSION)) {
            auto file = Resources::Load<SceneFile>(*scene, &error);
            if (file)
                SceneFile::InstantiateDetached(*file, &error);
            if (file && error.empty())
                continue;
        } else {
            continue;
        }
        ADD_FAILURE() << error;
    }
}

} // namespace
