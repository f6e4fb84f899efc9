#include "engine/core/SafeName.h"

namespace Engine {
namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

} // namespace

bool IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.size() > MAX_SAFE_NAME_LENGTH)
        return false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            // Empty parts cover a leading '/' (absolute) and "a//b"; a leading '.' covers
            // "." and ".." as well as the hidden temporary files.
            if (i == partStart || name[partStart] == '.')
                return false;
            partStart = i + 1;
        } else if (!IsNameCharacter(name[i])) {
            return false;
        }
    }
    return true;
}

} // namespace Engine
