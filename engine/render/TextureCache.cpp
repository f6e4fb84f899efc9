#include "engine/render/TextureCache.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct CacheState {
    std::unordered_map<std::string, std::shared_ptr<Texture>> Textures;
    std::unordered_set<std::string> Failed;
};

CacheState& State() {
    static CacheState state;
    return state;
}

} // namespace

std::shared_ptr<Texture> TextureCache::Load(const std::filesystem::path& file) {
    auto& s = State();
    const std::string key = file.lexically_normal().string();
    if (auto it = s.Textures.find(key); it != s.Textures.end()) return it->second;
    if (s.Failed.contains(key)) return nullptr;

    std::shared_ptr<Texture> texture = Texture::FromSurface(IMG_Load(key.c_str()));
    if (!texture) {
        Log::Error("cannot load the image " + key + ": " + IMG_GetError());
        s.Failed.insert(key);
        return nullptr;
    }
    s.Textures.emplace(key, texture);
    return texture;
}

std::size_t TextureCache::ReleaseUnused() {
    return std::erase_if(State().Textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t TextureCache::Count() { return State().Textures.size(); }

void TextureCache::Clear() {
    State().Textures.clear();
    State().Failed.clear();
}

} // namespace Engine
