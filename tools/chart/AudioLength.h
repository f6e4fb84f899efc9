#pragma once
#include <optional>
#include <string>

namespace Quillfen::Purrvale::Tools {

// The playing time of an Ogg Vorbis file in seconds, as the game's decoder reports it.
std::optional<double> OggSeconds(const std::string& path, std::string& error);

} // namespace Quillfen::Purrvale::Tools
