#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/ui/ListViewDataSource.h"
#include "game/records/MusicGameID.h"
#include "game/records/SongDataModel.h"

namespace Engine {
class ListView;
class Prefab;
class Sprite;
} // namespace Engine

namespace Quillfen::Purrvale::UI {

class PK_UISongListItem;
class UITextSlide;

// The songs of a list as rows of a recycling list view (a ListView with its ScrollView):
// each row a PK_UISongListItem made from the cell template, every row 280 high. The song-list
// popup shows the whole catalogue in it, the result screen its suggestions:
//
//     songList->SetUp(suggestions);                       // copies the songs, scrolls to the top
//     songList->OnPlaySong = [](const SongDataModel& s) { ... };   // optional
//
// A row's play button starts its song with GameManager::PlaySongWithMode, or calls OnPlaySong
// instead when it is set; either way once per showing of the list, so a second tap before the
// scene changes starts nothing more. The list follows the row whose song previews: that row's
// title slides as a marquee when it is too long, and when the list goes away (its popup
// closes, its scene ends) the preview stops.
//
// The prefab "Mewtune/Prefabs/PK_SongList" is a ready list (scroll view, list view, fling,
// rows and disks) to nest in a screen with a RectTransform of the screen's own:
//
//     {"name": "SongList", "prefab": "Mewtune/Prefabs/PK_SongList",
//      "components": [{"type": "RectTransform", "sizeDelta": {"x": 980, "y": 900}}]}
//
// Rows are laid out for a list 100 units narrower than the canvas (the title then has the
// canvas width less 630); in a narrower list a title is fitted to its row instead.
//
// Prefab fields: "m_scroller" (the node with the ListView), "m_songCellView" (the row
// prefab), "m_headingCellView" (optional: the heading over imported songs, a ListCell prefab), "m_sprDisks"
// (disk sprite paths, used in turn), "m_uiTextSlidePref" (the marquee prefab, with a UITextSlide on its
// root).
class PK_UISongList : public Engine::Behaviour, public Engine::ListViewDataSource {
  public:
    static constexpr const char* CLASS_NAME = "PK_UISongList";
    static constexpr float CELL_SIZE = 280;
    // The title gets the list's canvas width less what the rest of a row takes.
    static constexpr float SONG_NAME_MARGIN = 630;
    // A row's node is this followed by its index in the list.
    static constexpr const char* ROW_NAME_PREFIX = "Song";
    // The row over the player's imported songs, and its height.
    static constexpr const char* HEADING_NAME = "ImportedHeading";
    static constexpr float HEADING_SIZE = 120;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_scroller", m_scroller);
        v("m_songCellView", m_songCellViewPath);
        v("m_headingCellView", m_headingCellViewPath);
        v("m_sprDisks", m_sprDisksPath);
        v("m_uiTextSlidePref", m_uiTextSlidePrefPath);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Runs instead of GameManager::PlaySongWithMode when a row's play button is tapped; may
    // be empty.
    std::function<void(const SongDataModel&)> OnPlaySong;

    void Init();
    // Shows these songs, in this order, from the top.
    void SetUp(const std::vector<SongDataModel>& listSong);
    // The same, followed by the player's imported songs under their own heading (no heading
    // when there are none, or when the list has no heading prefab).
    void SetUp(const std::vector<SongDataModel>& listSong, const std::vector<SongDataModel>& imported);
    // Shows the whole catalogue of the game mode and the imported songs.
    void SetUp();
    // Removes an imported song from the library (a row's remove button) and shows the list
    // without it; its preview stops first.
    void RemoveImportedSong(int songID);
    void SetupGameID();
    void RefreshView();
    void RefreshPositionList() { m_currentPosition = 0; }
    // The disk of the song at `index`; null when the list has no disk sprites.
    std::shared_ptr<const Engine::Sprite> GetDiskSong(int index) const;

    // Starts a row's song, once per showing of the list.
    void PlaySong(const SongDataModel& song, MusicGameID gameID);
    // Stops the preview a row of this list started, if it still plays.
    void StopListening();

    int GetCellCount(Engine::ListView& list) override;
    float GetCellSize(Engine::ListView& list, int dataIndex) override;
    Engine::ListCell* GetCell(Engine::ListView& list, int dataIndex) override;
    void ScrollerScrolled(float scrollPosition, float normalizedPosition);

    void OnPreviewSong(const std::any& sender);
    void OnPlayTextSlide(const std::any& sender);
    void OnLoadSongFailed();
    void OnImportedSongsChanged();

    // Whether a row started a preview since the list was last shown.
    bool HasPreviewed() const { return m_hasPreviewed; }
    const std::vector<SongDataModel>& ListSongData() const { return m_listSongData; }
    float SongNameWidth() const { return m_songNameWidth; }
    float CurrentPosition() const { return m_currentPosition; }
    Engine::ListView* Scroller() const;
    // The marquee, once made; null before the first long title previews.
    UITextSlide* TextSlide() const;
    // The row whose song previews, while it shows that song.
    PK_UISongListItem* CurrentSongListen() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool IsOwnCell(const PK_UISongListItem* cell) const;

    Engine::NodeRef m_scroller;
    std::string m_songCellViewPath;
    std::string m_headingCellViewPath;
    std::shared_ptr<const Engine::Prefab> m_headingCellView;
    // The catalogue part of the list, and the row index of the heading (-1: none).
    std::vector<SongDataModel> m_catalogueSongs;
    int m_headingIndex = -1;
    // Set up with the imported songs, so new ones join it.
    bool m_showsImported = false;
    std::vector<std::string> m_sprDisksPath;
    std::string m_uiTextSlidePrefPath;
    std::shared_ptr<const Engine::Prefab> m_songCellView;
    std::vector<std::shared_ptr<const Engine::Sprite>> m_sprDisks;
    std::shared_ptr<const Engine::Prefab> m_uiTextSlidePref;

    bool m_isInit = false;
    int m_countSpriteDisk = 0;
    std::vector<SongDataModel> m_listSongData;
    int m_listItemCount = 0;
    float m_currentPosition = 0;
    std::shared_ptr<const Engine::Prefab> m_currentSongCellView;
    float m_songNameWidth = 0;
    Engine::NodeRef m_textSlide;
    // The previewing row, with the song it previews: the row may be given another song as
    // the list scrolls, and the song's preview must still stop when the list goes.
    Engine::NodeRef m_currentSongListenNode;
    PK_UISongListItem* m_currentSongListen = nullptr;
    int m_currentSongListenID = 0;
    bool m_songStarted = false;
    bool m_hasPreviewed = false;
    Engine::Signal<float, float>::Token m_scrolledToken = 0;
};

} // namespace Quillfen::Purrvale::UI
