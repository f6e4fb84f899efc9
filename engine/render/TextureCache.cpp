/*
 * Looks each request up under its normalised path, first among the textures still alive, then
 * among the remembered failures, and decodes the file only when both miss. Both maps sit in one
 * static state, shared without a lock by loading, counting and clearing.
 */
#include "engine/render/TextureCache.h"

#include <unordered_map>

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct CacheState {
    std::unordered_map<std::string, std::weak_ptr<Texture>> Textures;
    // Why each failed file failed, and whether that has been logged.
    std::unordered_map<std::string, std::pair<std::string, bool>> Failed;
};

CacheState& State() {
    static CacheState state;
    return state;
}

std::shared_ptr<Texture> Fail(const std::string& key, std::string* error) {
    // The reason must already be recorded under this key. A caller that takes the reason leaves
    // `logged` unset, so a later request without `error` still logs it.
    auto& [reason, logged] = State().Failed[key];
    if (error) {
        *error = reason;
    } else if (!logged) {
        logged = true;
        Log::Error("cannot load the image " + key + ": " + reason);
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Texture> TextureCache::Load(const std::filesystem::path& file, std::string* error) {
    auto& s = State();
    // "ui/./a.png" and "ui/a.png" share one entry; the disk is not consulted.
    const std::string key = file.lexically_normal().string();
    if (auto it = s.Textures.find(key); it != s.Textures.end())
        if (std::shared_ptr<Texture> alive = it->second.lock())
            return alive;
    if (s.Failed.contains(key))
        return Fail(key, error);

    SDL_Surface* surface = IMG_Load(key.c_str());
    // Taken at once, before another SDL call can replace the message.
    const std::string reason = surface ? "the image is empty" : IMG_GetError();
    std::shared_ptr<Texture> texture = Texture::FromFile(surface, key);
    if (!texture) {
        s.Failed[key] = {reason, false};
        return Fail(key, error);
    }
    // Loads are rare next to draws, so this is where the entries of gone textures are swept.
    std::erase_if(s.Textures, [](const auto& entry) { return entry.second.expired(); });
    s.Textures.insert_or_assign(key, texture);
    return texture;
}

std::size_t TextureCache::Count() {
    std::size_t alive = 0;
    for (const auto& entry : State().Textures)
        alive += entry.second.expired() ? 0 : 1;
    return alive;
}

void TextureCache::Clear() {
    State().Textures.clear();
    State().Failed.clear();
}

} // namespace Engine
