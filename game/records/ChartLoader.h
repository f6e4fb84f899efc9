#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/records/SongMusicDataModel.h"

namespace Quillfen::Purrvale {

// The one reader of chart files. The song loader, the run controller, the command line and
// the chart tool all take a chart through here, so they agree on what can be played:
//   - the bytes read as a chart: a JSON object whose keys are the record's field names, a
//     missing key leaving its field at zero or empty;
//   - it has at least one event, for the run to take its start from;
//   - every event starts at a finite time;
//   - DurationNote is a finite, positive number of seconds, so the fall speed is too;
//   - it is no larger than MAX_BYTES and holds no more than MAX_EVENTS events, both checked
//     on the bytes before they are parsed.
// Stricter rules for charts being authored (enough events, in order, inside the audio)
// belong to the tool that writes them.
class ChartLoader {
  public:
    struct Result {
        // Empty when the chart cannot be played.
        std::optional<SongMusicDataModel> Chart;
        // Why not, worded to follow "the chart cannot be played: ".
        std::string Error;
    };

    // A chart file's bytes → the chart, or why it cannot be played. The one entry point:
    // checks that need only the bytes go before the parse, checks of the chart after it.
    static Result Load(std::string_view bytes);
    // Reading a chart costs about nine times its size in memory at the peak, so a large file
    // must be turned away before it is parsed (a 60 MB one would take over half a gigabyte).
    // The charts the tools write take about 130 bytes an event and a busy song a few
    // hundred events; a 10-minute song with a note every 30 ms is 20,000 events, about
    // 2.6 MB. The caps leave room above that, and keep the worst chart under 40 MB while it
    // is read.
    static constexpr std::size_t MAX_BYTES = 4u << 20;
    static constexpr std::size_t MAX_EVENTS = 20000;
    // The playability rule alone, for a chart made in memory. `why`, when given, says what
    // is wrong.
    static bool IsPlayable(const SongMusicDataModel& chart, std::string* why = nullptr);
    // How many chart files Load has parsed in this process; a song start costs one.
    static std::uint64_t ParseCount();
};

} // namespace Quillfen::Purrvale
