#pragma once
#include <algorithm>

namespace Quillfen::Purrvale {

// One timed event of a song chart: a note (or notes struck together) of the song's
// playable line. Times are seconds from the start of the song audio.
struct EventNoteData {
    float StartTime = 0.0f;
    float EndTime = 0.0f;
    bool IsDuet = false;
    bool IsBig = false;
    int NoteCount = 0;

    template <class V> void Reflect(V& v) {
        v("StartTime", StartTime);
        v("EndTime", EndTime);
        v("IsDuet", IsDuet);
        v("IsBig", IsBig);
        v("NoteCount", NoteCount);
    }
};

// A tile unit of a chart is DurationNote × this many seconds.
inline constexpr float TILE_COUNT_FACTOR = 0.66f;

// How many tiles an event shows as: one for a short note, a stack for a held one. Counted
// in single precision and cut toward zero, so charts made by the tools and played by the
// game agree. A chart with a broken DurationNote or length shows single tiles.
inline int TileCount(const EventNoteData& event, float durationNote) {
    constexpr float MAX_UNITS = 1000.0f;
    if (!(durationNote > 0.0f))
        return 1;
    const float units = (event.EndTime - event.StartTime) / (durationNote * TILE_COUNT_FACTOR);
    if (!(units >= 0.0f))
        return 1;
    return std::max(1, static_cast<int>(std::min(units, MAX_UNITS)) - 1);
}

} // namespace Quillfen::Purrvale
