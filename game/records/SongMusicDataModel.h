#pragma once
#include <string>
#include <vector>

#include "game/records/EventNoteData.h"

namespace Quillfen::Purrvale {

// A song's chart file: the timed events of its playable line, in ascending StartTime.
// DurationNote is the seconds of song time one tile unit stands for, so it sets the fall
// speed; TilePerSecond is informative. Key names the song's key ("G", "F#m", see SongKey),
// which the eating chimes are tuned to; it is empty when the chart does not say, and
// readers that predate it pass over it.
struct SongMusicDataModel {
    std::string SongName;
    float DurationNote = 0.0f;
    float TilePerSecond = 0.0f;
    std::string Key;
    std::vector<EventNoteData> eventList;

    template <class V> void Reflect(V& v) {
        v("SongName", SongName);
        v("DurationNote", DurationNote);
        v("TilePerSecond", TilePerSecond);
        v("Key", Key);
        v("eventList", eventList);
    }
};

} // namespace Quillfen::Purrvale
