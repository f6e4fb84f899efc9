#include "tests/support/base/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/base/TestFiles.h"

namespace TestSupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "purrvale-test-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_path = pattern;
    else
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::Write(std::string_view name, std::string_view bytes) const {
    // Without a folder of its own (already reported) nothing is written, rather than writing
    // beside whatever the working folder is.
    if (m_path.empty())
        return {};
    const std::filesystem::path file = m_path / name;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    WriteFile(file, bytes);
    return file;
}

} // namespace TestSupport
