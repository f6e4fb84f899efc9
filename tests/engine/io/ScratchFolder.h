/*
 * Gives a test its own directory, made by mkdtemp in the constructor and deleted recursively in
 * the destructor, so the object must outlive the use of its files. Path() exposes that directory,
 * while the static helpers keep no state and work on whatever path the caller passes.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under the system temp folder for one test, removed with its contents at
// the end, with byte-exact file helpers.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "purrvale-io-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's writable
        // buffer, and pattern then holds the real name.
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch folder";
        m_path = pattern;
    }
    ~ScratchFolder() {
        // With an error_code, remove_all reports file system errors there instead of throwing from
        // a destructor, which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        // The unnamed stream is closed at the end of this statement, so the bytes can be read back
        // as soon as Write returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        // An empty file and one that cannot be opened both give an empty string.
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The entries of folder whose name starts with prefix.
    static std::vector<std::filesystem::path> Matching(const std::filesystem::path& folder,
                                                       std::string_view prefix) {
        std::vector<std::filesystem::path> found;
        // The iteration order is unspecified, so callers must not rely on the order of the result.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(prefix))
                found.push_back(entry.path());
        return found;
    }

  private:
    std::filesystem::path m_path;
};
