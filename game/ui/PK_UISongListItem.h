#pragma once
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/ui/ListCell.h"
#include "game/records/MusicGameID.h"
#include "game/records/SongDataModel.h"

namespace Engine {
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace Quillfen::Purrvale::UI {

class PK_UISongList;
class PK_UISongListItem;

// The payload of "onpreviewsong" and "on_play_text_slide": whether a preview or marquee
// starts, and the cell it belongs to (null when stopping).
struct SongPreviewEvent {
    bool Playing = false;
    PK_UISongListItem* Cell = nullptr;
};

// One row of the song list: a disk that turns while the song previews, the title (shortened
// with "..." when too long), the artist, the stars and best score the player has on the
// song, a play button and a listen button. The list view reuses a row for another song when
// it scrolls into view, so SetUp rebuilds everything the row shows.
//
// Only one song previews at a time: the sound manager holds one song, and a row that starts
// or stops a preview tells the others ("UpdateSongPreview") to show whether theirs plays.
// While a song's audio downloads for its preview, its row shows the download's progress.
//
// Prefab fields: "identifier" (of ListCell), "m_imgDisk" (Image), "m_txtSongName",
// "m_txtAuthor" (Text), "m_btnPlay", "m_btnListen" (Button), "m_uiStar" (UIStarDisplay),
// "m_imgListen" (Image), "m_sprListen" (two sprite paths: not playing, playing), and the
// optional "m_txtHighScore" (Text), "m_objDownload" (node shown while downloading),
// "m_imgDownloadFill" (filled Image), "m_txtDownload" (Text, the percentage) and
// "m_btnRemove" (Button, shown on imported songs only) and "m_btnPractice" (Button, opens the
// practice picker for the row's song).
class PK_UISongListItem : public Engine::ListCell {
  public:
    static constexpr const char* CLASS_NAME = "PK_UISongListItem";
    static constexpr const char* ON_PREVIEW_SONG = "onpreviewsong";
    static constexpr const char* ON_PLAY_TEXT_SLIDE = "on_play_text_slide";
    static constexpr const char* UPDATE_SONG_PREVIEW = "UpdateSongPreview";
    // Degrees per second the disk of a previewing song turns, clockwise.
    static constexpr float DISK_SPEED = 30;
    // The name of a row's node while it shows no song.
    static constexpr const char* IDLE_NAME = "IdleRow";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        ListCell::Reflect(v);
        v("m_imgDisk", m_imgDisk);
        v("m_txtSongName", m_txtSongName);
        v("m_txtAuthor", m_txtAuthor);
        v("m_btnPlay", m_btnPlay);
        v("m_btnListen", m_btnListen);
        v("m_uiStar", m_uiStar);
        v("m_imgListen", m_imgListen);
        v("m_sprListen", m_sprListen);
        v("m_txtHighScore", m_txtHighScore);
        v("m_objDownload", m_objDownload);
        v("m_imgDownloadFill", m_imgDownloadFill);
        v("m_txtDownload", m_txtDownload);
        v("m_btnRemove", m_btnRemove);
        v("m_btnPractice", m_btnPractice);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Shows `song` in this row; nothing happens without a song. `songNameWidth` is the width
    // the title may take (0: the title label's own width).
    void SetUp(MusicGameID gameID, const SongDataModel* song, std::shared_ptr<const Engine::Sprite> sprDisk,
               float songNameWidth);
    void SetupStatusSong();
    void SetUpStar();
    // A song's stars and best score on a row's star display and score text (either may be
    // missing); the current-song row shows its record the same way.
    static void ShowRecord(const Engine::NodeRef& stars, const Engine::NodeRef& highScore, MusicGameID gameID,
                           int songID);
    // Shows whether this row's song is the one previewing; the disk stands still otherwise.
    void SetupPreviewDisplay(const std::any& sender = {});
    // A song's audio has loaded: this row's song starts previewing if it is the one loaded.
    void OnUpdateListenStatus(const std::any& sender = {});
    void OnButtonPlay();
    void OnButtonListening();
    // Opens the practice picker for the row's song.
    void OnButtonPractice();
    // Removes the row's song from the player's library; only imported songs show the button.
    void OnButtonRemove();
    // Stops this row's preview, if it plays.
    void StopListening();

    Engine::Text* TextSongName() const;
    const std::string& SongName() const;
    Engine::Node* BtnPlay() const { return m_btnPlay.Get(); }
    const std::optional<SongDataModel>& SongData() const { return m_songData; }
    bool IsListening() const { return m_isListening; }
    // The list the row belongs to, which starts its song; without one the row starts it itself.
    void SetOwner(PK_UISongList* owner) { m_owner = owner; }

    // How far the song's audio download has come (0…1), as reported to the rows; nothing when
    // no row's preview downloads it.
    static std::optional<float> DownloadProgress(int songID);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void AnimationListening();
    void ShowDownload();
    Engine::Image* Disk() const;

    Engine::NodeRef m_imgDisk;
    Engine::NodeRef m_txtSongName;
    Engine::NodeRef m_txtAuthor;
    Engine::NodeRef m_btnPlay;
    Engine::NodeRef m_btnListen;
    Engine::NodeRef m_uiStar;
    Engine::NodeRef m_imgListen;
    std::vector<std::string> m_sprListen;
    Engine::NodeRef m_txtHighScore;
    Engine::NodeRef m_objDownload;
    Engine::NodeRef m_imgDownloadFill;
    Engine::NodeRef m_txtDownload;
    Engine::NodeRef m_btnRemove;
    Engine::NodeRef m_btnPractice;

    std::vector<std::shared_ptr<const Engine::Sprite>> m_listenSprites;
    bool m_isListening = false;
    MusicGameID m_gameID = MusicGameID::Mewtune;
    std::optional<SongDataModel> m_songData;
    PK_UISongList* m_owner = nullptr;
    // The percentage last written, so the label is redrawn only when it changes.
    int m_shownPercent = -1;
};

} // namespace Quillfen::Purrvale::UI
