/*
 * Finds, loads and shares assets through one Cache holding the root folder, the loaders by type,
 * the loaded resources and the failures already logged. Load<T> calls LoadKind, which checks the
 * path, looks in the cache, then tries the kind's extensions in order and stores what the loader
 * returns. Resources are held as pointers to void under their type, which is what makes the cast
 * back in Load<T> right. Dropping a cache entry leaves pointers held elsewhere valid.
 */
#include "engine/io/Resources.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/BytesAsset.h"
#include "engine/io/Prefab.h"
#include "engine/io/SceneFile.h"
#include "engine/io/TextAsset.h"

namespace Engine {

struct Resources::Cache {
    struct Kind {
        std::string Name;
        std::vector<std::string> Extensions;
        ErasedLoader Loader;
    };

    // The kinds of this library are known from the start, so no start-up order can leave
    // them unregistered.
    Cache() {
        kinds.emplace(typeid(TextAsset), Kind{"text", {".json", ".txt"}, Erase<TextAsset>(&TextAsset::Load)});
        kinds.emplace(typeid(BytesAsset),
                      Kind{"bytes", {BytesAsset::FILE_EXTENSION}, Erase<BytesAsset>(&BytesAsset::Load)});
        kinds.emplace(typeid(Prefab),
                      Kind{"prefab", {std::string(Prefab::FILE_EXTENSION)}, Erase<Prefab>(&Prefab::Load)});
        kinds.emplace(
            typeid(SceneFile),
            Kind{"scene", {std::string(SceneFile::FILE_EXTENSION)}, Erase<SceneFile>(&SceneFile::Load)});
    }

    // Logs a failed load the first time it happens for this kind and path.
    void Report(const std::string& key, const std::string& message, bool isError) {
        // Callers still get null and the reason on later failures; only the log line is held back,
        // until SetRoot clears the set.
        if (!reported.insert(key).second)
            return;
        if (isError)
            Log::Error(message);
        else
            Log::Warn(message);
    }

    std::filesystem::path root = PURRVALE_ASSETS_DIR;
    std::map<std::type_index, Kind> kinds;
    // The type is part of the key, so one path can be cached as several kinds, such as a text and
    // a prefab.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> loaded;
    std::set<std::string> reported;
};

Resources::Cache& Resources::GetCache() {
    // Created on first use, so a loader can be registered even while other static objects are
    // still being initialized.
    static Cache cache;
    return cache;
}

void Resources::RegisterKind(std::type_index type, std::string kindName, std::vector<std::string> extensions,
                             ErasedLoader loader) {
    Cache& cache = GetCache();
    cache.kinds.insert_or_assign(type,
                                 Cache::Kind{std::move(kindName), std::move(extensions), std::move(loader)});
    // Only this type's resources are forgotten; the next Load reads them with the new loader.
    std::erase_if(cache.loaded, [type](const auto& entry) { return entry.first.first == type; });
}

std::shared_ptr<const void> Resources::LoadKind(std::type_index type, std::string_view path,
                                                std::string* error) {
    Cache& cache = GetCache();
    auto kindIt = cache.kinds.find(type);
    // An unregistered type has no kind name, so messages fall back to the compiler's name for it.
    const std::string kindName = kindIt == cache.kinds.end() ? type.name() : kindIt->second.Name;
    const std::string reportKey = kindName + ":" + std::string(path);
    // Reports before moving the message into the caller's error, which is filled on each failure,
    // logged or not.
    auto fail = [&](std::string message, bool isError) -> std::shared_ptr<const void> {
        cache.Report(reportKey, message, isError);
        if (error)
            *error = std::move(message);
        return nullptr;
    };

    std::string why;
    // Comes first, so a refused path never reaches the file system.
    if (!CheckPath(path, &why))
        return fail("resource path '" + std::string(path) + "' refused: " + why, true);
    if (kindIt == cache.kinds.end())
        return fail("no loader for resources of type " + kindName, true);

    auto key = std::make_pair(type, std::string(path));
    // Only successes are cached, so a missing file is looked for again on each call and is found
    // once it exists.
    if (auto it = cache.loaded.find(key); it != cache.loaded.end())
        return it->second;

    const Cache::Kind& kind = kindIt->second;
    std::string lookedFor;
    for (const std::string& extension : kind.Extensions) {
        // The extension is appended, not swapped: "Music/a.ogg" with ".bytes" becomes
        // "Music/a.ogg.bytes".
        std::filesystem::path file = cache.root / (key.second + extension);
        // With an error code the check does not throw; a file that cannot be examined counts as
        // absent.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            lookedFor += (lookedFor.empty() ? "" : ", ") + key.second + extension;
            continue;
        }
        std::string loadError;
        // The first file that exists decides. If its loader fails, later extensions are not tried,
        // so a broken ".json" is not hidden by a ".txt" beside it.
        std::shared_ptr<const void> resource = kind.Loader(file, path, loadError);
        if (!resource)
            return fail(kind.Name + " '" + key.second + "': " + loadError, true);
        cache.loaded.insert_or_assign(std::move(key), resource);
        return resource;
    }
    // A missing file is logged as a warning, unlike the errors above, since the caller may manage
    // without it.
    return fail("no " + kind.Name + " '" + key.second + "' (looked for " + lookedFor + ")", false);
}

// Cached resources and logged failures belong to the old folder, so both are cleared; the
// registered kinds stay.
void Resources::SetRoot(std::filesystem::path root) {
    Cache& cache = GetCache();
    cache.root = std::move(root);
    cache.loaded.clear();
    cache.reported.clear();
}

const std::filesystem::path& Resources::Root() {
    return GetCache().root;
}

// A use count of 1 means that only the cache holds the entry. Say "Popup/Shop" holds
// "Common/Button": the first pass keeps the button, visited while its count is 2, and releases the
// shop; the second releases the button; the third finds nothing, and 2 is returned.
std::size_t Resources::UnloadUnused() {
    auto& loaded = GetCache().loaded;
    std::size_t released = 0;
    // Releasing a resource can leave the resources it held unused, so repeat until a pass
    // releases nothing.
    while (std::size_t pass =
               std::erase_if(loaded, [](const auto& entry) { return entry.second.use_count() == 1; }))
        released += pass;
    return released;
}

std::size_t Resources::CachedCount() {
    return GetCache().loaded.size();
}

bool Resources::CheckPath(std::string_view path, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.empty())
        return refuse("the path is empty");
    if (path.front() == '/')
        return refuse("an absolute path");
    if (path.find('\\') != std::string_view::npos)
        return refuse("a backslash (paths use '/')");
    if (path.find(':') != std::string_view::npos)
        return refuse("a ':' (drive letters and schemes are not paths)");
    // File system calls would end the name at the NUL and open a different path from the one
    // checked.
    if (path.find('\0') != std::string_view::npos)
        return refuse("a NUL character");
    // Running while start equals the size lets a trailing slash show as an empty step: for "a/"
    // the second round starts at 2, the size, and is refused. For "a/b" start goes 0, 2, 4 and the
    // loop ends.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view step = path.substr(start, end - start);
        if (step == "..")
            return refuse("a '..' step would leave the assets folder");
        if (step.empty() || step == ".")
            return refuse("an empty or '.' step");
        start = end + 1;
    }
    return true;
}

} // namespace Engine
