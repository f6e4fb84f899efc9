#include "game/records/GameDataFilePath.h"

#include "engine/core/SafeName.h"

namespace Quillfen::Purrvale {

// Downloads are saved through the save library or beside its files, so they follow the
// same name rule as its files, the one that keeps them in the data folder.
bool GameDataFilePath::IsSafeFileName(std::string_view name) {
    return Engine::IsSafeRelativeName(name);
}

} // namespace Quillfen::Purrvale
