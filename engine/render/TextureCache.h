#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

// PNG files decoded once by file path and shared for as long as anyone holds them: the
// cache keeps no texture alive by itself, so a texture goes the moment its last sprite or
// resource does (Resources::UnloadUnused before a scene load is what lets them go). A file
// that is missing or does not decode gives null; the cache remembers the failure rather
// than reading the disk again on every request. Main thread only.
class TextureCache {
  public:
    // Without `error` a failure is logged, once per file; with it the reason goes there
    // and the caller reports it.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string* error = nullptr);
    // Textures alive now.
    static std::size_t Count();
    // Forgets every texture and failure (tests, restart).
    static void Clear();
};

} // namespace Engine
