#include "game/data/GameDataFilePath.h"

#include "engine/io/SaveFile.h"

namespace Quillfen::Purrvale {

// Downloads are saved through the save library or beside its files, so its name rule is
// the one that keeps them in the data folder.
bool GameDataFilePath::IsSafeFileName(std::string_view name) {
    return Engine::SaveFile::IsValidName(name);
}

} // namespace Quillfen::Purrvale
