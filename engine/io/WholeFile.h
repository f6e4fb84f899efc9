#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace Engine {

// Reads a file whole into a byte container (std::string, std::vector<std::uint8_t>), as
// every loader of shipped assets does.
class WholeFile {
  public:
    // Returns false, leaving `out` empty and saying why in `error`, when the file cannot be
    // read.
    template <class Container>
    static bool Read(const std::filesystem::path& file, Container& out, std::string& error) {
        out.clear();
        std::error_code code;
        const auto size = std::filesystem::file_size(file, code);
        std::ifstream in(file, std::ios::binary);
        if (code || !in) {
            error = "cannot open " + file.string();
            return false;
        }
        out.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
        if (static_cast<std::uintmax_t>(in.gcount()) != size) {
            out.clear();
            error = "cannot read " + file.string();
            return false;
        }
        return true;
    }
};

} // namespace Engine
