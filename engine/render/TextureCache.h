#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/render/Texture.h"

namespace Engine {

// PNG files loaded once by file path and shared. A file that is missing or does not decode
// gives null and is reported once; the cache remembers the failure rather than reading
// the disk again on every request. Main thread only.
class TextureCache {
public:
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
    // Drops every texture that nobody outside the cache holds any more; returns how many.
    static std::size_t ReleaseUnused();
    static std::size_t Count();
    // Forgets everything, failures included (tests, restart).
    static void Clear();
};

} // namespace Engine
