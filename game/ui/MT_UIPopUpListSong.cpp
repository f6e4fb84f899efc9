#include "game/ui/MT_UIPopUpListSong.h"

#include <algorithm>
#include <vector>

#include "game/audio/SoundManager.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/data/ImportedSongs.h"
#include "game/data/QFPrefsDefine.h"
#include "game/ui/PK_UISongItemCurrent.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {

void MT_UIPopUpListSong::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    MT_UIPopUp::OnPrefabLoaded(context);
    if (!m_songList)
        context.Fail("field 'm_songList' must name the PK_UISongList");
    CheckReferencedComponent<PK_UISongList>(m_songList, "m_songList", "PK_UISongList", context);
    CheckReferencedComponent<PK_UISongItemCurrent>(m_songItem, "m_songItem", "PK_UISongItemCurrent", context);
}

MT_UIPopUpListSong* MT_UIPopUpListSong::Open() {
    UIPopUpManager* manager = UIPopUpManager::Instance();
    if (!manager)
        return nullptr;
    // Full screen with its own backdrop: no dim layer, no entry animation.
    return manager->CreatePopUp<MT_UIPopUpListSong>(
        PATH, PopUpAppearType::None, UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, false);
}

PK_UISongList* MT_UIPopUpListSong::SongList() const {
    return ReferencedComponent<PK_UISongList>(m_songList);
}

PK_UISongItemCurrent* MT_UIPopUpListSong::SongItem() const {
    return ReferencedComponent<PK_UISongItemCurrent>(m_songItem);
}

void MT_UIPopUpListSong::Start() {
    m_started = true;
    SetUpList();
}

void MT_UIPopUpListSong::OnButtonBack() {
    ClosePopUp(false, true);
}

void MT_UIPopUpListSong::UpdateView() {
    GameManager::Instance()->AddButtonBackAction(
        EventCallback::Bind<&MT_UIPopUpListSong::OnButtonBack>(this));
    // The first opening sets the list up once every part of the popup is awake (Start);
    // later openings show the catalogue and the current song as they are then.
    if (m_started)
        SetUpList();
}

void MT_UIPopUpListSong::SetUpList() {
    GameManager* game = GameManager::Instance();
    const auto list = game->GetListSongByGame(MusicGameID::Mewtune);
    PK_UISongList* songList = SongList();
    if (songList)
        songList->SetUp(*list, ImportedSongs::Instance().Songs());
    // Before any song has started this launch (the menu straight after start-up), the song
    // the menu's play button would start stands for the current one, so the row is not blank.
    int currentID = 0;
    if (game->CurrentSong) {
        currentID = game->CurrentSong->ID;
    } else {
        currentID = QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Mewtune);
        if (currentID == 0)
            currentID = GameConfig::MEWTUNE_FIRST_SONG_ID;
    }
    auto current = std::ranges::find(*list, currentID, &SongDataModel::ID);
    const SongDataModel* song =
        current != list->end() ? &*current : ImportedSongs::Instance().Find(currentID);
    if (song)
        if (PK_UISongItemCurrent* item = SongItem())
            item->SetUp(MusicGameID::Mewtune, song, songList ? songList->GetDiskSong(0) : nullptr, 0);
}

void MT_UIPopUpListSong::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    GameManager::Instance()->RemoveButtonBackAction(
        EventCallback::Bind<&MT_UIPopUpListSong::OnButtonBack>(this));
    MT_UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
    // Only a preview can have replaced the current song's audio; without one nothing is
    // loaded, so closing never starts a download of its own.
    const PK_UISongList* songList = SongList();
    if (!songList || !songList->HasPreviewed())
        return;
    GameManager* game = GameManager::Instance();
    SoundManager* sound = SoundManager::Instance();
    if (game->CurrentSong && sound->CurrentSongLoaded() != game->CurrentSong->ID)
        sound->LoadSongListeningMode(MusicGameID::Mewtune, &*game->CurrentSong, nullptr, false);
}

} // namespace Quillfen::Purrvale::UI
