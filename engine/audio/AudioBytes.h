#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// An encoded sound file held in memory. Shared, so a sound made from it keeps the bytes
// alive for as long as it plays, whatever the caller does with its own copy.
using AudioBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The whole file, or null with the reason when it cannot be read.
AudioBytes ReadAudioBytes(const std::filesystem::path& path, std::string& error);

} // namespace Engine
