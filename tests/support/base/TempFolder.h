#pragma once
#include <filesystem>
#include <string_view>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. A folder that cannot be made fails the current test.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes the bytes exactly to the file `name` inside the folder, making the folders on
    // the way, and returns the file.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

  private:
    std::filesystem::path m_path;
};

} // namespace TestSupport
