#include "game/startup/SongStartFlow.h"

#include <optional>

#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "game/services/analytics/QF_MMPManager.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"

namespace Quillfen::Purrvale {

void SongStartFlow::InitSingleton() {
    GameManager::Instance()->SetSongStartFlow(this);
}

void SongStartFlow::OnDestroy() {
    if (IsSingletonInstance() && GameManager::Instance()->SongStartFlow() == this)
        GameManager::Instance()->SetSongStartFlow(nullptr);
}

void SongStartFlow::StartSongWithMode(const SongDataModel* song, MusicGameID gameID) {
    SoundManager::Instance()->StopSong();
    QFSceneManager::Instance()->LoadScene(
        SceneID::MainGame,
        [kept = song ? std::optional(*song) : std::nullopt, gameID] {
            SoundManager::Instance()->LoadSongMode(gameID, kept ? &*kept : nullptr);
        },
        true);
    // A practice run or a replay is not a play of the song: nothing is logged.
    if (!song || GameManager::Instance()->Practice.Active || GameManager::Instance()->Replay)
        return;
    TrackingManager::Instance()->LogSongEvent(TrackingEventName::SONG_START, *song, gameID);
    QF_MMPManager* attribution = QF_MMPManager::Instance();
    attribution->LogEvent(attribution->EventLevelStart);
}

void SongStartFlow::StartSong(const SongDataModel& song, std::string_view songPlayType,
                              std::string_view songMode) {
    // A start that names its game mode loads from that mode's folder, where the mode's own
    // starts keep the song; without one it is the plain load.
    std::optional<MusicGameID> mode;
    for (MusicGameID id : {MusicGameID::Mewtune, MusicGameID::Piano}) {
        if (!songMode.empty() && songMode == MusicGameIDName(id))
            mode = id;
    }
    QFSceneManager::Instance()->LoadScene(
        SceneID::MainGame,
        [kept = song, mode] {
            if (mode)
                SoundManager::Instance()->LoadSongMode(*mode, &kept);
            else
                SoundManager::Instance()->LoadSong(&kept);
        },
        true);
    TrackingManager::Instance()->LogSongStart(song, songPlayType, songMode);
}

} // namespace Quillfen::Purrvale
