#pragma once
#include <vector>

#include "game/records/SongDataModel.h"

namespace Quillfen::Purrvale {

// The song catalogue file. Version is compared with the data version file to decide a
// download; a game whose data version (QFGameConfig::APKVersionConfig) is below
// MinVersionSupport must not use it.
struct ListSongServersConfig {
    int Version = 0;
    int MinVersionSupport = 0;
    // The game mode's songs in display order, and the piano mode's songs.
    std::vector<SongDataModel> ListSong;
    std::vector<SongDataModel> ListSongPiano;

    template <class V> void Reflect(V& v) {
        v("Version", Version);
        v("MinVersionSupport", MinVersionSupport);
        v("ListSong", ListSong);
        v("ListSongPiano", ListSongPiano);
    }
};

} // namespace Quillfen::Purrvale
