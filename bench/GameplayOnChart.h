#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/records/ChartLoader.h"
#include "game/scenes/SceneID.h"

namespace Quillfen::Purrvale::Bench {

// Opens the gameplay scene on `chart` with the first song's shipped audio, as a song start
// would, and returns its run controller's node; null when the scene does not open. The
// benchmarks measure play on charts of their own this way.
inline Engine::Node* OpenGameplayOnChart(const std::string& chart) {
    SongDataModel song;
    song.ID = 100001;
    song.SongNameDownload = "twinkle_paws";
    song.IsLocal = true;
    GameManager::Instance()->CurrentSong = song;
    SoundManager* sound = SoundManager::Instance();
    sound->LoadSongMode(MusicGameID::Mewtune, &song);
    sound->SongMusicData = ChartLoader::Load(chart).Chart.value_or(SongMusicDataModel{});
    if (!Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MainGame)))
        return nullptr;
    return Engine::SceneManager::FindNode("MainGame/GameController");
}

} // namespace Quillfen::Purrvale::Bench
