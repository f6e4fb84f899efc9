/*
 * Makes a uniquely named folder for a test and deletes it afterwards.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Quillfen {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "purrvale-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern. On failure m_path stays empty and
    // the destructor removes nothing.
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

} // namespace Quillfen
