#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Byte-exact file contents and folder listings, for tests that check what code left on disk.
namespace TestSupport {

// The whole file, or nothing when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// Replaces the file with exactly these bytes.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// The entries directly in `folder` whose names start with `prefix`.
std::vector<std::filesystem::path> EntriesStartingWith(const std::filesystem::path& folder,
                                                       std::string_view prefix);

} // namespace TestSupport
