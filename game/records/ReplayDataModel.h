#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/InputSteps.h"
#include "game/records/SongMusicDataModel.h"

namespace Quillfen::Purrvale {

// A recorded song run, enough to play it again exactly: what the run started from (the
// song and its chart's hash, the game version, the random generator's state, the settings
// and profile figures the run reads), its timed input in the script format, and per frame
// the step it ran and the song clock it read. Kept as a small JSON file, one per run, in
// the data folder's "Replays" folder.
struct ReplayDataModel {
    static constexpr int FORMAT = 1;
    static constexpr const char* FOLDER = "Replays";
    static constexpr const char* EXTENSION = ".replay.json";
    // Recorded runs kept; the oldest go first.
    static constexpr int MAX_KEPT = 20;
    // Files larger than this are not replays of this game: refused unread.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

    // What the run read before its first frame.
    struct StartState {
        bool FirstJoin = false;
        // The start view's shop hint is done (the player has changed skins once).
        bool ChangedSkin = false;
        int KeyNoteCount = 0;
        int KeyCollected = 0;
        int KeyNoteRequire = 0;
        int Coins = 0;
        int FreeSkipAds = 0;
        int VisualOffsetMs = 0;
        int MoveAtFirst = 0;
        float MoveFactor = 0;
        int ScreenWidth = 0;
        int ScreenHeight = 0;
    };

    std::string GameVersion;
    int SongID = 0;
    std::string SongName;
    std::string ChartHash;
    // The random generator's state as the run began to draw from it.
    std::string Random;
    StartState Start;
    // The frame steps, run-length coded: (frames, seconds).
    std::vector<std::pair<int, double>> Steps;
    // Each song clock reading the scroll took, in order; NaN where the song had no clock.
    std::vector<double> Clock;
    std::vector<Engine::InputStep> Input;
    // From the recording's end: what the run reported, so a replay can be checked.
    int Score = 0;
    int Stars = 0;
    int Misses = 0;
    int GroupsLeftPlay = 0;

    int FrameCount() const;
    std::string ToText() const;
    // The replay in a text, or nothing with why it cannot be one (damaged, truncated, of
    // another format).
    static std::optional<ReplayDataModel> Parse(std::string_view text, std::string& error);

    // A short fingerprint of a chart's content: any change to its notes or timing changes it.
    static std::string HashChart(const SongMusicDataModel& chart);
};

} // namespace Quillfen::Purrvale
