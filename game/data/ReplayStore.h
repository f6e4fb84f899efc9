#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/records/ReplayDataModel.h"

namespace Quillfen::Purrvale {

// Recorded runs on disk: one file per run in the data folder's "Replays" folder, named by a
// rising number so the newest sorts last; only the last ReplayDataModel::MAX_KEPT are kept.
class ReplayStore {
  public:
    static std::filesystem::path Folder();
    // Writes the replay as the newest file and deletes the oldest beyond what is kept. The
    // path written, or empty when it could not be written (the run is not affected).
    static std::filesystem::path Save(const ReplayDataModel& replay);
    // The replay in a file, or nothing with why (unreadable, damaged, cut short, too big).
    static std::optional<ReplayDataModel> Load(const std::filesystem::path& file, std::string& error);
};

} // namespace Quillfen::Purrvale
