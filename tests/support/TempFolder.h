#pragma once
#include <filesystem>

namespace Quillfen {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. A folder that cannot be made fails the current test.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

} // namespace Quillfen
