#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

// Shipped assets by path, as code names them: "Mewtune/Popup/MT_UI_PopUp_Continue",
// "Music/song_01.ogg", "RemoteConfigData". A path is relative to the built assets folder
// and carries no extension; each kind of resource says which extensions its files have
// and tries them in order:
//
//     kind         C++ type     file
//     text         TextAsset    path + ".json", else path + ".txt"
//     raw bytes    BytesAsset   path + ".bytes"   ("Music/a.ogg" is Music/a.ogg.bytes)
//     prefab       Prefab       path + ".prefab.json"
//     scene        SceneFile    path + ".scene.json"
//
// Other engine parts add their kinds with RegisterLoader (sprites from ".png", fonts
// from ".ttf", rigs and effects from their own JSON extensions).
//
// A loaded resource is cached by kind and path and shared: loading it again returns the
// same object until UnloadUnused finds that nothing outside the cache holds it. A missing
// or unreadable resource, or a path that is refused, gives null and is logged once per
// kind and path; the caller decides what to do without it. A path is refused when it is
// empty, absolute, contains a backslash or a ':', or has an empty, "." or ".." step, so
// no path can reach outside the assets folder.
//
// Main thread only.
class Resources {
  public:
    // Reads one file of a kind: the file to read and the resource path it was asked for.
    // Returns null with the reason in `error` when the file does not make a resource.
    template <class T>
    using Loader = std::function<std::shared_ptr<const T>(const std::filesystem::path& file,
                                                          std::string_view path, std::string& error)>;

    // Teaches Load<T> to read a kind of resource. `kindName` names the kind in messages;
    // the extensions are tried in order. Registering a type again replaces its loader and
    // forgets what the old one loaded.
    template <class T>
    static void RegisterLoader(std::string kindName, std::vector<std::string> extensions, Loader<T> loader) {
        RegisterKind(typeid(T), std::move(kindName), std::move(extensions), Erase(std::move(loader)));
    }

    // The resource of type T at `path`, or null with the reason in `error` (when given).
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path, std::string* error = nullptr) {
        return std::static_pointer_cast<const T>(LoadKind(typeid(T), path, error));
    }

    // The folder paths are relative to: the built assets folder unless a test points it
    // elsewhere. Changing it empties the cache.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Releases every cached resource that nothing else holds, including those held only
    // by other released resources (a prefab's nested prefabs). Returns how many went.
    static std::size_t UnloadUnused();
    static std::size_t CachedCount();

    // Whether `path` may be loaded; when not, `why` says what is wrong with it.
    static bool CheckPath(std::string_view path, std::string* why = nullptr);

  private:
    using ErasedLoader = std::function<std::shared_ptr<const void>(
        const std::filesystem::path& file, std::string_view path, std::string& error)>;
    // The loaders and the cache; it registers the kinds this library defines itself.
    struct Cache;
    static Cache& GetCache();

    template <class T> static ErasedLoader Erase(Loader<T> loader) {
        return [loader = std::move(loader)](const std::filesystem::path& file, std::string_view path,
                                            std::string& error) -> std::shared_ptr<const void> {
            return loader(file, path, error);
        };
    }
    static void RegisterKind(std::type_index type, std::string kindName, std::vector<std::string> extensions,
                             ErasedLoader loader);
    static std::shared_ptr<const void> LoadKind(std::type_index type, std::string_view path,
                                                std::string* error);
};

} // namespace Engine
