#include "game/startup/ImportDrop.h"

#include <filesystem>

#include "engine/core/Input.h"
#include "game/core/EventDispatcher.h"
#include "game/data/ImportedSongs.h"
#include "game/import/SongImporter.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale {

void ImportDrop::Update() {
    const std::vector<std::string>& dropped = Engine::Input::DroppedPaths();
    if (!dropped.empty())
        Import(dropped);
}

void ImportDrop::Import(const std::vector<std::string>& paths) {
    const std::vector<std::filesystem::path> sources(paths.begin(), paths.end());
    const std::vector<SongImporter::Result> results = SongImporter::Import(sources, {});
    int imported = 0;
    std::string text;
    int lines = 0;
    for (const SongImporter::Result& result : results) {
        imported += result.Ok() ? 1 : 0;
        if (lines == MAX_LINES)
            continue;
        ++lines;
        if (lines == MAX_LINES && static_cast<int>(results.size()) > MAX_LINES) {
            text += "…and " + std::to_string(results.size() - MAX_LINES + 1) + " more";
            continue;
        }
        text += (text.empty() ? "" : "\n") +
                (result.Ok() ? result.Song.Name + " (" + std::to_string(result.Song.Events) + " notes)"
                             : result.Source.filename().string() + ": " +
                                   result.Error.substr(result.Error.find(": ") == std::string::npos
                                                           ? 0
                                                           : result.Error.find(": ") + 2));
    }
    if (results.empty())
        text = "Nothing there to import.";
    const std::string title = imported == 0   ? "Not imported"
                              : imported == 1 ? "Song imported"
                                              : std::to_string(imported) + " songs imported";
    if (imported > 0)
        EventDispatcher::Instance()->PostEvent(ImportedSongs::EVENT_LIBRARY_CHANGED);
    if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
        popups->CreateNotificationPopUp(title, text, nullptr);
}

} // namespace Quillfen::Purrvale
