/*
 * Loads a text asset by reading the file's bytes unchanged into memory; a failed read gives null
 * and the reason.
 */
#include "engine/io/TextAsset.h"

#include "engine/io/WholeFile.h"

namespace Engine {

std::shared_ptr<const TextAsset> TextAsset::Load(const std::filesystem::path& file, std::string_view,
                                                 std::string& error) {
    auto asset = std::make_shared<TextAsset>();
    if (!WholeFile::Read(file, asset->Text, error))
        return nullptr;
    return asset;
}

} // namespace Engine
