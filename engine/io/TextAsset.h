#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// A shipped text file (data as JSON, charts, notes): path + ".json" or path + ".txt".
struct TextAsset {
    std::string Text;

    // The loader Resources uses for this kind.
    static std::shared_ptr<const TextAsset> Load(const std::filesystem::path& file, std::string_view path,
                                                 std::string& error);
};

} // namespace Engine
