/*
 * Reads and writes whole files in binary mode, so no newline translation alters the bytes that
 * tests compare, and lists a folder's entries by name prefix.
 */
#include "tests/support/base/TestFiles.h"

#include <fstream>
#include <iterator>

namespace TestSupport {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::filesystem::path> EntriesStartingWith(const std::filesystem::path& folder,
                                                       std::string_view prefix) {
    std::vector<std::filesystem::path> found;
    // directory_iterator gives entries in no set order and throws when the folder cannot be
    // opened, so a caller that needs an order must sort the result.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path());
    return found;
}

} // namespace TestSupport
