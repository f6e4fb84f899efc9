/*
 * Sizes a buffer from the file's length on disk, then fills it with one binary read.
 */
#include "engine/audio/AudioBytes.h"

#include <fstream>
#include <system_error>

namespace Engine {

AudioBytes ReadAudioBytes(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    // A file that shrank after being measured reads short and fails here; an empty file succeeds
    // with an empty, non-null buffer.
    if (!file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()))) {
        error = "cannot read " + path.string();
        return nullptr;
    }
    return bytes;
}

} // namespace Engine
