/*
 * Holds a unique directory for the life of the object and writes test files into it.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "purrvale-test-XXXXXX").string();
        // The buffer is changed in place to the name actually created.
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a temp folder";
        m_path = pattern;
    }
    ~TempFolder() {
        // Clean-up errors are dropped so that the destructor does not throw them.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Two owners would both delete the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Replaces a file of the same name and returns its full path, ready to pass on. The stream is
    // closed by then, so the text is on file.
    std::filesystem::path Write(std::string_view name, std::string_view text) const {
        std::filesystem::path file = m_path / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

  private:
    std::filesystem::path m_path;
};
