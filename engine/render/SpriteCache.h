#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"

namespace Engine {

// Sprites loaded once by path and shared: the PNG through the texture cache, placed by
// the optional sidecar "<file>.json" beside it. A broken or unreadable sidecar is reported
// once and the sprite keeps the defaults (100 pixels per unit, centred pivot, no border,
// the whole image). A missing or broken PNG gives null. Main thread only.
class SpriteCache {
public:
    static std::shared_ptr<const Sprite> Load(const std::filesystem::path& pngFile);
    // A resource path as prefabs and game code name images, "Mewtune/Theme/kitchen/tile":
    // relative to the resource root, ".png" added when the path has no extension.
    static std::shared_ptr<const Sprite> LoadResource(std::string_view resourcePath);

    // The folder resource paths start from; the built assets by default.
    static void SetResourceRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ResourceRoot();

    // Drops the sprites nobody else holds, then the textures nobody holds; returns how many
    // sprites went. Called before scene loads.
    static std::size_t ReleaseUnused();
    static std::size_t Count();
    static void Clear();
};

} // namespace Engine
