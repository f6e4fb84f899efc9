#pragma once
#include "game/core/SingletonMono.h"
#include "game/data/ISongStartFlow.h"

namespace Quillfen::Purrvale {

// Carries out the catalogue manager's song starts: stops the playing song, loads gameplay
// through the loading scene, whose loading step loads the song's audio, and logs the start
// for analytics and attribution. It lives with the long-lived managers and installs itself
// in GameManager when created.
class SongStartFlow : public SingletonMono<SongStartFlow>, public ISongStartFlow {
  public:
    static constexpr const char* CLASS_NAME = "SongStartFlow";

    void StartSongWithMode(const SongDataModel* song, MusicGameID gameID) override;
    // A songMode naming a game mode ("Mewtune") loads the song from that mode's folder, as
    // StartSongWithMode does; any other is the plain load.
    void StartSong(const SongDataModel& song, std::string_view songPlayType,
                   std::string_view songMode) override;

  protected:
    void InitSingleton() override;
    void OnDestroy() override;
};

} // namespace Quillfen::Purrvale
