#pragma once
#include <string>
#include <vector>

#include "game/records/EventNoteData.h"

namespace Quillfen::Purrvale {

// A song's chart file: the timed events of its playable line, in ascending StartTime.
// DurationNote is the seconds of song time one tile unit stands for, so it sets the fall
// speed; TilePerSecond is informative.
struct SongMusicDataModel {
    std::string SongName;
    float DurationNote = 0.0f;
    float TilePerSecond = 0.0f;
    std::vector<EventNoteData> eventList;

    template <class V> void Reflect(V& v) {
        v("SongName", SongName);
        v("DurationNote", DurationNote);
        v("TilePerSecond", TilePerSecond);
        v("eventList", eventList);
    }
};

} // namespace Quillfen::Purrvale
