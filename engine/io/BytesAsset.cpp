/*
 * Finds and loads files that are taken as raw bytes, either as a path for a streaming reader or as
 * one shared buffer.
 */
#include "engine/io/BytesAsset.h"

#include <system_error>

#include "engine/io/Resources.h"
#include "engine/io/WholeFile.h"

namespace Engine {

// "Music/a.ogg" becomes Root()/Music/a.ogg.bytes. The path is checked before it is joined to the
// root, so a refused one never touches the disk.
std::optional<std::filesystem::path> BytesAsset::FileOf(std::string_view path) {
    if (!Resources::CheckPath(path))
        return std::nullopt;
    std::filesystem::path file = Resources::Root() / (std::string(path) + FILE_EXTENSION);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

std::shared_ptr<const BytesAsset> BytesAsset::Load(const std::filesystem::path& file, std::string_view,
                                                   std::string& error) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!WholeFile::Read(file, *bytes, error))
        return nullptr;
    auto asset = std::make_shared<BytesAsset>();
    asset->Bytes = std::move(bytes);
    return asset;
}

} // namespace Engine
