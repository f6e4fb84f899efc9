#pragma once
#include "game/records/MusicGameID.h"

namespace Quillfen::Purrvale {

// The best result of one song in one game mode; a profile holds at most one per pair.
struct MuiscSongDataModel {
    MusicGameID GameID = MusicGameID::None;
    int SongID = 0;
    int HighScore = 0;
    int HighStar = 0;

    template <class V> void Reflect(V& v) {
        v("GameID", GameID);
        v("SongID", SongID);
        v("HighScore", HighScore);
        v("HighStar", HighStar);
    }
};

} // namespace Quillfen::Purrvale
