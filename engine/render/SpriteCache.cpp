/*
 * Maps normalised file paths to shared sprites, so repeated loads of one path return the same
 * object. A miss takes the texture from the texture cache, reads the JSON sidecar and stores the
 * combined sprite. Resource paths are first turned into file paths under a configurable root. The
 * map holds a reference to each sprite until ReleaseUnused or Clear drops it.
 */
#include "engine/render/SpriteCache.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace Engine {
namespace {

struct CacheState {
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> Sprites;
    std::filesystem::path ResourceRoot = PURRVALE_ASSETS_DIR;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// The sidecar beside the image, or the defaults when there is none. A sidecar that cannot
// be read or parsed is reported and ignored as a whole; single values that do not fit
// their field are reported and keep their defaults.
SpriteMeta ReadSidecar(const std::filesystem::path& pngFile) {
    std::filesystem::path file = pngFile;
    // Appends to the whole name rather than replacing the extension: tile.png becomes
    // tile.png.json.
    file += ".json";
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as having
    // no sidecar.
    if (!std::filesystem::exists(file, ec)) return {};

    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Json> json = in ? ParseJson(text.str(), &error) : std::nullopt;
    if (!json) {
        Log::Error("ignoring the sprite sidecar " + file.string() + ": " + (in ? error : "cannot read it"));
        return {};
    }
    JsonReadOptions options;
    options.OnMismatch = [&file](std::string_view path, std::string_view expected) {
        Log::Error("sprite sidecar " + file.string() + ": '" + std::string(path) + "' needs " + std::string(expected) +
                   "; keeping the default");
    };
    SpriteMeta meta;
    if (!FromJsonValue(*json, meta, options)) {
        Log::Error("ignoring the sprite sidecar " + file.string() + ": not a JSON object");
        return {};
    }
    return meta;
}

} // namespace

std::shared_ptr<const Sprite> SpriteCache::Load(const std::filesystem::path& pngFile) {
    auto& s = State();
    // Makes "a/./b.png" and "a/c/../b.png" share one entry. This works on the text alone, so links
    // on disk are not resolved.
    const std::filesystem::path file = pngFile.lexically_normal();
    const std::string key = file.string();
    if (auto it = s.Sprites.find(key); it != s.Sprites.end()) return it->second;

    std::shared_ptr<Texture> texture = TextureCache::Load(file);
    // A failure is not stored, so the next call for this path tries the file again.
    if (!texture) return nullptr;
    std::shared_ptr<const Sprite> sprite = Sprite::Create(std::move(texture), ReadSidecar(file));
    s.Sprites.emplace(key, sprite);
    return sprite;
}

std::shared_ptr<const Sprite> SpriteCache::LoadResource(std::string_view resourcePath) {
    std::filesystem::path file = State().ResourceRoot / resourcePath;
    // A dot in the last part counts as an extension: "tile" becomes "tile.png", but "tile.v2" is
    // left as it is.
    if (!file.has_extension()) file += ".png";
    return Load(file);
}

void SpriteCache::SetResourceRoot(const std::filesystem::path& root) { State().ResourceRoot = root; }

const std::filesystem::path& SpriteCache::ResourceRoot() { return State().ResourceRoot; }

std::size_t SpriteCache::ReleaseUnused() {
    // A use count of 1 means the map holds the last reference. Sprites go before textures because
    // each sprite keeps its texture in use.
    const std::size_t released =
        std::erase_if(State().Sprites, [](const auto& entry) { return entry.second.use_count() == 1; });
    TextureCache::ReleaseUnused();
    return released;
}

std::size_t SpriteCache::Count() { return State().Sprites.size(); }

// Sprites held elsewhere live on, but loading their path again makes a separate object.
void SpriteCache::Clear() { State().Sprites.clear(); }

} // namespace Engine
