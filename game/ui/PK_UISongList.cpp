/*
 * Feeds a ListView with song rows and follows the one song being previewed. SetUp builds
 * m_listSongData, the catalogue followed by any imported songs, and RefreshView reloads the list
 * view, which asks GetCell for a song row or the heading by data index. Previews arrive as events
 * while the list is enabled: OnPreviewSong records the row, its node and the song's ID, and
 * OnPlayTextSlide moves a single sliding title to that row. StopListening ends the preview and
 * clears those three fields together.
 */
#include "game/ui/PK_UISongList.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/ImportedSongs.h"
#include "game/ui/MainGameUtils.h"
#include "game/ui/PK_UISongListItem.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UITextSlide.h"

namespace Quillfen::Purrvale::UI {

void PK_UISongList::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    if (!m_scroller)
        context.Fail("field 'm_scroller' must name the node with the ListView");
    CheckReferencedComponent<Engine::ListView>(m_scroller, "m_scroller", "ListView", context);
    m_songCellView = context.Load<Engine::Prefab>(m_songCellViewPath, "m_songCellView");
    if (!m_songCellView)
        context.Fail("field 'm_songCellView' must name the row prefab");
    m_uiTextSlidePref = context.Load<Engine::Prefab>(m_uiTextSlidePrefPath, "m_uiTextSlidePref");
    // Without a heading prefab SetUp leaves the imported songs out, so this path decides whether
    // the list can show them.
    if (!m_headingCellViewPath.empty())
        m_headingCellView = context.Load<Engine::Prefab>(m_headingCellViewPath, "m_headingCellView");
    // Sprites that do not load are skipped, so the vector holds no null and GetDiskSong counts
    // only usable disks.
    m_sprDisks.clear();
    for (const std::string& path : m_sprDisksPath)
        if (auto disk = context.Load<Engine::Sprite>(path, "m_sprDisks"))
            m_sprDisks.push_back(std::move(disk));
}

Engine::ListView* PK_UISongList::Scroller() const {
    return ReferencedComponent<Engine::ListView>(m_scroller);
}

UITextSlide* PK_UISongList::TextSlide() const {
    return ReferencedComponent<UITextSlide>(m_textSlide);
}

// Later callers go through here instead of reading m_currentSongListen, because the raw pointer is
// handed out only while the node reference still holds.
PK_UISongListItem* PK_UISongList::CurrentSongListen() const {
    return m_currentSongListenNode ? m_currentSongListen : nullptr;
}

void PK_UISongList::OnEnable() {
    m_songStarted = false;
    // Reset on opening and not in OnDisable, because MT_UIPopUpListSong::ClosePopUp asks
    // HasPreviewed after it has closed the popup.
    m_hasPreviewed = false;
    RegisterListener(this, PK_UISongListItem::ON_PREVIEW_SONG,
                     EventCallback::Bind<&PK_UISongList::OnPreviewSong>(this));
    RegisterListener(this, PK_UISongListItem::ON_PLAY_TEXT_SLIDE,
                     EventCallback::Bind<&PK_UISongList::OnPlayTextSlide>(this));
    RegisterListener(this, QFEventID::LoadSongFailed,
                     EventCallback::Bind<&PK_UISongList::OnLoadSongFailed>(this));
    RegisterListener(this, ImportedSongs::EVENT_LIBRARY_CHANGED,
                     EventCallback::Bind<&PK_UISongList::OnImportedSongsChanged>(this));
}

// SetUp is given a copy of m_catalogueSongs, since it assigns to that member while reading its
// argument.
void PK_UISongList::OnImportedSongsChanged() {
    // Only a list that shows the imported songs takes the new ones in.
    if (m_showsImported)
        SetUp(std::vector<SongDataModel>(m_catalogueSongs), ImportedSongs::Instance().Songs());
}

void PK_UISongList::OnDisable() {
    RemoveListener(this, PK_UISongListItem::ON_PREVIEW_SONG,
                   EventCallback::Bind<&PK_UISongList::OnPreviewSong>(this));
    RemoveListener(this, PK_UISongListItem::ON_PLAY_TEXT_SLIDE,
                   EventCallback::Bind<&PK_UISongList::OnPlayTextSlide>(this));
    RemoveListener(this, QFEventID::LoadSongFailed,
                   EventCallback::Bind<&PK_UISongList::OnLoadSongFailed>(this));
    RemoveListener(this, ImportedSongs::EVENT_LIBRARY_CHANGED,
                   EventCallback::Bind<&PK_UISongList::OnImportedSongsChanged>(this));
    StopListening();
}

void PK_UISongList::Start() {
    Init();
}

void PK_UISongList::OnDestroy() {
    if (!m_isInit)
        return;
    if (Engine::ListView* list = Scroller()) {
        // The scroll handler captures `this` and the list view holds this object as its source, so
        // both ties are cut before it goes. A data source that someone else has set since is left
        // alone.
        list->OnScrolled().Disconnect(m_scrolledToken);
        if (list->DataSource() == this)
            list->SetDataSource(nullptr);
    }
}

void PK_UISongList::Init() {
    // The title's room follows the canvas the list is drawn on, so it is right whether that
    // canvas fits the screen's width or its height.
    const Engine::Canvas* canvas = nullptr;
    if (const auto* rect = GetNode()->GetComponent<Engine::RectTransform>())
        canvas = rect->GetCanvas();
    m_songNameWidth = (canvas ? canvas->Size().x : MainGameUtils::canvasWidth()) - SONG_NAME_MARGIN;
    // The title width above is measured on each call, but the rest runs once: a second Connect
    // would add another handler and lose the first token.
    if (m_isInit)
        return;
    Engine::ListView* list = Scroller();
    // m_isInit stays false when there is no list view, so a later call tries again.
    if (!list)
        return;
    m_isInit = true;
    list->SetDataSource(this);
    m_scrolledToken = list->OnScrolled().Connect(
        [this](float position, float normalized) { ScrollerScrolled(position, normalized); });
}

void PK_UISongList::SetupGameID() {
    Init();
    // GetCell returns null until this is set, so SetUp has to come before any row can appear.
    m_currentSongCellView = m_songCellView;
    m_countSpriteDisk = static_cast<int>(m_sprDisks.size());
}

void PK_UISongList::SetUp(const std::vector<SongDataModel>& listSong) {
    SetUp(listSong, {});
    // Cleared after the call, because the other SetUp sets it to true. Library changes then leave
    // this list as it is.
    m_showsImported = false;
}

void PK_UISongList::SetUp(const std::vector<SongDataModel>& listSong,
                          const std::vector<SongDataModel>& imported) {
    SetupGameID();
    m_showsImported = true;
    // Kept apart from m_listSongData, which also holds imported songs, so a library change can
    // rebuild the list from the same catalogue.
    m_catalogueSongs = listSong;
    m_listSongData = listSong;
    m_headingIndex = -1;
    // With 10 catalogue songs and 3 imported ones the heading takes data index 10, m_listSongData
    // holds 13 songs and the item count is 14. With no imported songs the index stays -1 and the
    // count is 10.
    if (!imported.empty() && m_headingCellView) {
        m_headingIndex = static_cast<int>(listSong.size());
        m_listSongData.insert(m_listSongData.end(), imported.begin(), imported.end());
    }
    m_listItemCount = static_cast<int>(m_listSongData.size()) + (m_headingIndex >= 0 ? 1 : 0);
    RefreshView();
}

void PK_UISongList::SetUp() {
    SetUp(*GameManager::Instance()->GetListSongByGame(MusicGameID::Mewtune),
          ImportedSongs::Instance().Songs());
}

void PK_UISongList::RemoveImportedSong(int songID) {
    if (!ImportedSongs::IsImportedID(songID))
        return;
    // The preview ends first, so the song is no longer being listened to when the library removes
    // it.
    if (m_currentSongListenID == songID)
        StopListening();
    std::string error;
    // A failure is only logged; the list is still rebuilt from what the library holds now.
    if (!ImportedSongs::Instance().Remove(songID, error))
        Engine::Log::Warn(error);
    const float position = m_currentPosition;
    const std::vector<SongDataModel> catalogue = m_catalogueSongs;
    SetUp(catalogue, ImportedSongs::Instance().Songs());
    // The list stays where the player was, as far as it still reaches.
    if (Engine::ListView* list = Scroller())
        if (Engine::ScrollView* scroll = list->GetScrollView())
            scroll->SetVerticalNormalizedPosition(position);
}

void PK_UISongList::RefreshView() {
    Init();
    m_currentPosition = 0;
    if (Engine::ListView* list = Scroller()) {
        list->ReloadData();
        list->ScrollToTop();
        // The very top, above the list's top padding.
        if (Engine::ScrollView* scroll = list->GetScrollView())
            scroll->SetVerticalNormalizedPosition(1);
    }
}

std::shared_ptr<const Engine::Sprite> PK_UISongList::GetDiskSong(int index) const {
    // A list without disk sprites shows the row's own disk rather than dividing by zero.
    const int count = static_cast<int>(m_sprDisks.size());
    if (count == 0)
        return nullptr;
    // Wraps in both directions: with 4 disks, index 6 gives 2, and index -1 gives (-1 + 4) % 4 =
    // 3. The added count is needed because % keeps the sign of a negative index.
    return m_sprDisks[((index % count) + count) % count];
}

int PK_UISongList::GetCellCount(Engine::ListView&) {
    return m_listItemCount;
}

float PK_UISongList::GetCellSize(Engine::ListView&, int dataIndex) {
    // Without a heading m_headingIndex is -1, which matches no row, so all rows get CELL_SIZE.
    return dataIndex == m_headingIndex ? HEADING_SIZE : CELL_SIZE;
}

// Turns a data index into a filled cell. With the heading at index 10, index 9 shows song 9, index
// 11 shows song 10 and index 13 shows song 12.
Engine::ListCell* PK_UISongList::GetCell(Engine::ListView& list, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= m_listItemCount || !m_currentSongCellView)
        return nullptr;
    if (dataIndex == m_headingIndex) {
        // The dereference relies on SetUp, which gives the heading an index only when its prefab
        // is loaded.
        Engine::ListCell* heading = list.DequeueCell(*m_headingCellView);
        if (heading) {
            auto& rect = Engine::RectTransform::Require(*heading->GetNode());
            rect.SetAnchors({0, rect.AnchorMin().y}, {1, rect.AnchorMax().y});
            rect.SetSizeDelta({0, HEADING_SIZE});
            heading->GetNode()->SetName(HEADING_NAME);
            if (Engine::Node* label = heading->GetNode()->Find("Label"))
                if (auto* text = label->GetComponent<Engine::Text>())
                    text->SetText(ScriptLocalization::MY_SONGS());
        }
        return heading;
    }
    // Rows below the heading show the songs after it.
    const int songIndex = m_headingIndex >= 0 && dataIndex > m_headingIndex ? dataIndex - 1 : dataIndex;
    Engine::ListCell* cell = list.DequeueCell(*m_currentSongCellView);
    // The cast also fails on a null cell; either way the cell goes back as it came, without song
    // data.
    auto* item = dynamic_cast<PK_UISongListItem*>(cell);
    if (!item)
        return cell;
    // A new row takes the content's width before it is set up, so that its title measures
    // the room it really has; the list view places it after this.
    auto& rect = Engine::RectTransform::Require(*item->GetNode());
    rect.SetAnchors({0, rect.AnchorMin().y}, {1, rect.AnchorMax().y});
    rect.SetSizeDelta({0, rect.SizeDelta().y});
    item->SetOwner(this);
    // Rows are named after the row they show, so scripts and tests can reach one by path
    // ("…/Content/Song3/BtnPlay").
    item->GetNode()->SetName(ROW_NAME_PREFIX + std::to_string(songIndex));
    // The pointer leads into m_listSongData and holds only until the next SetUp refills that
    // vector. The disk follows the song index, so the heading does not shift the sequence of
    // disks.
    item->SetUp(MusicGameID::Mewtune, &m_listSongData[songIndex], GetDiskSong(songIndex), m_songNameWidth);
    return item;
}

void PK_UISongList::ScrollerScrolled(float, float normalizedPosition) {
    m_currentPosition = normalizedPosition;
}

void PK_UISongList::PlaySong(const SongDataModel& song, MusicGameID gameID) {
    // One song can start per showing, so a second tap while the first is starting does nothing;
    // OnEnable lifts the block.
    if (m_songStarted)
        return;
    m_songStarted = true;
    // A callback that is set replaces the normal start entirely, and `gameID` is then unused.
    if (OnPlaySong)
        OnPlaySong(song);
    else
        GameManager::Instance()->PlaySongWithMode(&song, gameID);
}

void PK_UISongList::StopListening() {
    if (PK_UISongListItem* cell = CurrentSongListen())
        cell->StopListening();
    SoundManager* sound = SoundManager::Instance();
    // The song is matched by ID and not by row, so the preview stops even when its row is gone,
    // while a different song keeps playing.
    if (m_currentSongListenID != 0 && sound->IsPlayingSong(m_currentSongListenID)) {
        sound->StopSong();
        // Posted after StopSong, so a listener that asks the sound manager finds the preview
        // already ended.
        PostEvent(this, PK_UISongListItem::UPDATE_SONG_PREVIEW);
    }
    m_currentSongListenNode = {};
    m_currentSongListen = nullptr;
    m_currentSongListenID = 0;
}

void PK_UISongList::OnLoadSongFailed() {
    // A preview whose audio could not be had plays nothing: its title stops sliding too.
    const SoundManager* sound = SoundManager::Instance();
    // The handler receives no song ID, so it judges by its own preview: if that is still playing
    // or downloading, the failure does not concern it.
    if (m_currentSongListenID == 0 || sound->IsPlayingSong(m_currentSongListenID) ||
        sound->IsDownloadSong(m_currentSongListenID))
        return;
    m_currentSongListenNode = {};
    m_currentSongListen = nullptr;
    m_currentSongListenID = 0;
    // A null row is fine here, because a stop event returns before the row is read.
    OnPlayTextSlide(SongPreviewEvent{false, nullptr});
}

bool PK_UISongList::IsOwnCell(const PK_UISongListItem* cell) const {
    // A row belongs to this list when its node lies under m_scroller, which keeps out previews
    // started in another list.
    const Engine::Node* scroller = m_scroller.Get();
    return cell && scroller && cell->GetNode()->IsChildOf(scroller);
}

void PK_UISongList::OnPreviewSong(const std::any& sender) {
    const auto* event = std::any_cast<SongPreviewEvent>(&sender);
    if (!event)
        return;
    // Only a start is checked for its row; a stop is accepted from anywhere, so it clears the
    // preview even with a null row.
    if (event->Playing && !IsOwnCell(event->Cell))
        return;
    // Stays true once a preview has started, because stopping it does not bring back the audio it
    // replaced.
    m_hasPreviewed = m_hasPreviewed || event->Playing;
    m_currentSongListen = event->Playing ? event->Cell : nullptr;
    m_currentSongListenNode = m_currentSongListen ? m_currentSongListen->GetNode() : nullptr;
    // An ID of 0 means no preview, and StopListening and OnLoadSongFailed both test for it.
    m_currentSongListenID =
        m_currentSongListen && m_currentSongListen->SongData() ? m_currentSongListen->SongData()->ID : 0;
    OnPlayTextSlide(sender);
}

void PK_UISongList::OnPlayTextSlide(const std::any& sender) {
    const auto* event = std::any_cast<SongPreviewEvent>(&sender);
    if (!event)
        return;
    // A stop hides the slide but keeps its node for the next preview.
    if (!event->Playing) {
        if (UITextSlide* slide = TextSlide()) {
            slide->StopSlide();
            slide->GetNode()->SetActive(false);
        }
        return;
    }
    if (!IsOwnCell(event->Cell))
        return;
    // The row that shows the previewing song now, which may not be the one that started it.
    m_currentSongListen = event->Cell;
    // Only the row changes here; m_currentSongListenID keeps the value OnPreviewSong gave it.
    m_currentSongListenNode = event->Cell->GetNode();
    Engine::Text* title = event->Cell->TextSongName();
    Engine::Node* parent = title ? title->GetNode()->Parent() : nullptr;
    if (!parent)
        return;
    Engine::Node* node = m_textSlide.Get();
    // The slide is made at the first preview and afterwards moved under the new title's parent; it
    // is made again if the reference has become null.
    if (!node) {
        if (!m_uiTextSlidePref)
            return;
        node = Engine::Prefab::Instantiate(*m_uiTextSlidePref, parent);
        if (!node || !node->GetComponent<UITextSlide>())
            return;
        m_textSlide = node;
    } else {
        node->SetParent(parent);
    }
    auto& rect = Engine::RectTransform::Require(*node);
    // Laid out again after each move: anchors from (0, 0) to (1, 1) with zero offsets make the
    // slide exactly fill the title's parent.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    node->SetLocalScale({1, 1, 1});
    // An earlier stop may have left the node inactive, so it is switched on before the slide
    // starts.
    node->SetActive(true);
    node->GetComponent<UITextSlide>()->StartSlide(title, event->Cell->SongName());
}

} // namespace Quillfen::Purrvale::UI
