#pragma once
#include <cstddef>
#include <string_view>

namespace Engine {

// The longest relative name a stored or downloaded file may have.
constexpr std::size_t MAX_SAFE_NAME_LENGTH = 255;

// Whether a file name taken from outside stays inside its folder: a relative path of
// letters, digits, '_', '-' and '.', with '/' between folders and no part that is empty or
// starts with '.', so neither "..", an absolute path, a hidden file nor a backslash gets
// through.
bool IsSafeRelativeName(std::string_view name);

} // namespace Engine
