#include "engine/io/BytesAsset.h"

#include "engine/io/WholeFile.h"

namespace Engine {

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
