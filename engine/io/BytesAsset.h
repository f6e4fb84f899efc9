#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A shipped file taken as raw bytes (song audio): its file carries the extra extension
// ".bytes", so "Music/a.ogg" is read from Music/a.ogg.bytes. The buffer is shared on its
// own, so whoever plays from it keeps the bytes after the asset itself is released.
struct BytesAsset {
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes;

    // The loader Resources uses for this kind.
    static std::shared_ptr<const BytesAsset> Load(const std::filesystem::path& file, std::string_view path,
                                                  std::string& error);
};

} // namespace Engine
