#include "game/data/GameDataFilePath.h"

#include <algorithm>

#include "engine/io/SaveFile.h"

namespace Quillfen::Purrvale {

// Downloads are saved through the save library or beside its files, so its name rule is
// the one that keeps them in the data folder.
bool GameDataFilePath::IsSafeFileName(std::string_view name) { return Engine::SaveFile::IsValidName(name); }

bool GameDataFilePath::IsSafeLocationCode(std::string_view code) {
    if (code.empty() || code.size() > MAX_LOCATION_CODE_LENGTH) return false;
    return std::ranges::all_of(code, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

} // namespace Quillfen::Purrvale
