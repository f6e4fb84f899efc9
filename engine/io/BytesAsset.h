#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A shipped file taken as raw bytes (song audio): its file carries the extra extension
// ".bytes", so "Music/a.ogg" is read from Music/a.ogg.bytes. The buffer is shared on its
// own, so whoever plays from it keeps the bytes after the asset itself is released.
struct BytesAsset {
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes;

    static constexpr const char* FILE_EXTENSION = ".bytes";

    // The file of the asset at that resource path, for a reader that streams it rather than
    // holding it whole; nothing for a path Resources refuses or a file that is not there.
    static std::optional<std::filesystem::path> FileOf(std::string_view path);

    // The loader Resources uses for this kind.
    static std::shared_ptr<const BytesAsset> Load(const std::filesystem::path& file, std::string_view path,
                                                  std::string& error);
};

} // namespace Engine
