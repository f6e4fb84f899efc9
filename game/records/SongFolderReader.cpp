#include "game/records/SongFolderReader.h"

namespace Quillfen::Purrvale {

SongFolderReader::Folder SongFolderReader::Read(const std::filesystem::path& folder) {
    Folder result;
    result.ErrorFile = folder / INI_FILE;
    result.Error = "song folders cannot be imported yet";
    return result;
}

} // namespace Quillfen::Purrvale
