#pragma once
#include <string_view>

#include "game/records/MusicGameID.h"
#include "game/records/SongDataModel.h"

namespace Quillfen::Purrvale {

// What starting a song sets in motion beyond the catalogue: stopping the playing song,
// loading gameplay with the song's audio, and logging the start. The catalogue manager
// decides which song plays and remembers it; the layer that knows audio, scenes and
// analytics carries it out, so the catalogue depends on none of them.
class ISongStartFlow {
  public:
    virtual ~ISongStartFlow() = default;
    // A song the player chose, loaded for a game mode; null ends on the loading scene's
    // failure view.
    virtual void StartSongWithMode(const SongDataModel* song, MusicGameID gameID) = 0;
    // The next song from the result screen: loaded from the folder of the game mode songMode
    // names ("Mewtune"), else with the plain load.
    virtual void StartSong(const SongDataModel& song, std::string_view songPlayType,
                           std::string_view songMode) = 0;
};

} // namespace Quillfen::Purrvale
