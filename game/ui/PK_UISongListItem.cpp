/*
 * Drives one reusable song row: fills it from a song record, sends its play, practice and remove
 * taps onward, and starts or stops the song's preview. Whether a row is previewing is never
 * decided locally; SetupPreviewDisplay asks SoundManager and caches the answer in m_isListening,
 * which the disk animation and the marquee events then follow. A tap on listen changes the sound
 * first and then posts events, so the enabled rows bring themselves up to date. Download progress
 * is the one state rows share: load callbacks write it by song id, and ShowDownload reads it back
 * for whichever song the row holds at that moment.
 */
#include "game/ui/PK_UISongListItem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/ImportedSongs.h"
#include "game/data/ProfileManager.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/TextUtils.h"
#include "game/ui/UIPopUpPracticeSection.h"
#include "game/ui/UIStarDisplay.h"

namespace Quillfen::Purrvale::UI {
namespace {

// Download progress of the songs whose preview a row asked for, by song id. Kept apart from
// the rows because a row may be given another song while the download runs.
std::vector<std::pair<int, float>>& Downloads() {
    // Created on the first call and kept for the rest of the program, so a callback can still
    // write here after the row that started the load is gone.
    static std::vector<std::pair<int, float>> downloads;
    return downloads;
}

void SetDownloadProgress(int songID, float value) {
    auto& downloads = Downloads();
    auto it = std::ranges::find(downloads, songID, &std::pair<int, float>::first);
    if (it == downloads.end())
        downloads.emplace_back(songID, value);
    else
        it->second = value;
}

} // namespace

// Prunes before it searches, so a leftover entry for a song that is no longer downloading gives
// nullopt rather than its last value. A result of 0 is still a result: it means the download runs
// but has not advanced.
std::optional<float> PK_UISongListItem::DownloadProgress(int songID) {
    auto& downloads = Downloads();
    // Finished or failed downloads are forgotten here, the one place that reads them.
    std::erase_if(downloads,
                  [](const auto& entry) { return !SoundManager::Instance()->IsDownloadSong(entry.first); });
    auto it = std::ranges::find(downloads, songID, &std::pair<int, float>::first);
    if (it == downloads.end())
        return std::nullopt;
    return it->second;
}

void PK_UISongListItem::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Image>(m_imgDisk, "m_imgDisk", "Image", context);
    CheckReferencedComponent<Engine::Text>(m_txtSongName, "m_txtSongName", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtAuthor, "m_txtAuthor", "Text", context);
    CheckReferencedComponent<Engine::Button>(m_btnPlay, "m_btnPlay", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnListen, "m_btnListen", "Button", context);
    CheckReferencedComponent<Mewtune::UIStarDisplay>(m_uiStar, "m_uiStar", "UIStarDisplay", context);
    CheckReferencedComponent<Engine::Image>(m_imgListen, "m_imgListen", "Image", context);
    CheckReferencedComponent<Engine::Text>(m_txtHighScore, "m_txtHighScore", "Text", context);
    CheckReferencedComponent<Engine::Image>(m_imgDownloadFill, "m_imgDownloadFill", "Image", context);
    CheckReferencedComponent<Engine::Text>(m_txtDownload, "m_txtDownload", "Text", context);
    CheckReferencedComponent<Engine::Button>(m_btnRemove, "m_btnRemove", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnPractice, "m_btnPractice", "Button", context);
    // An empty list is accepted: SetupPreviewDisplay swaps the icon only when exactly two sprites
    // are loaded, so the prefab's own icon then stays.
    if (!m_sprListen.empty() && m_sprListen.size() != 2)
        context.Fail("field 'm_sprListen' must name two sprites: not playing, playing");
    m_listenSprites.clear();
    for (std::size_t i = 0; i < m_sprListen.size(); ++i)
        m_listenSprites.push_back(context.Load<Engine::Sprite>(m_sprListen[i], "m_sprListen"));
}

void PK_UISongListItem::Awake() {
    if (auto* play = ReferencedComponent<Engine::Button>(m_btnPlay))
        play->OnClick().Connect([this] { OnButtonPlay(); });
    if (auto* listen = ReferencedComponent<Engine::Button>(m_btnListen))
        listen->OnClick().Connect([this] { OnButtonListening(); });
    // Starts hidden; ShowDownload turns it on once the row's song has a progress entry.
    if (Engine::Node* download = m_objDownload.Get())
        download->SetActive(false);
    if (auto* remove = ReferencedComponent<Engine::Button>(m_btnRemove))
        remove->OnClick().Connect([this] { OnButtonRemove(); });
    if (auto* practice = ReferencedComponent<Engine::Button>(m_btnPractice))
        practice->OnClick().Connect([this] { OnButtonPractice(); });
    if (Engine::Node* practice = m_btnPractice.Get())
        if (auto* label = practice->GetComponentInChildren<Engine::Text>(true))
            label->SetText(ScriptLocalization::PRACTICE());
}

void PK_UISongListItem::OnButtonPractice() {
    SoundManager::Instance()->PlayButtonSound();
    if (m_songData)
        UIPopUpPracticeSection::Open(*m_songData);
}

void PK_UISongListItem::OnButtonRemove() {
    if (!m_songData || !ImportedSongs::IsImportedID(m_songData->ID))
        return;
    SoundManager::Instance()->PlayButtonSound();
    // Taken by value before the call, because removing the song makes the list show itself anew,
    // which may put another song into m_songData.
    const int songID = m_songData->ID;
    if (m_owner)
        m_owner->RemoveImportedSong(songID);
}

// Rows listen only while enabled. Each registration here needs its matching removal in OnDisable,
// with the same event and the same bound method.
void PK_UISongListItem::OnEnable() {
    RegisterListener(this, UPDATE_SONG_PREVIEW,
                     EventCallback::Bind<&PK_UISongListItem::SetupPreviewDisplay>(this));
    RegisterListener(this, QFEventID::LoadSongMP3Success,
                     EventCallback::Bind<&PK_UISongListItem::OnUpdateListenStatus>(this));
}

void PK_UISongListItem::OnDisable() {
    RemoveListener(this, UPDATE_SONG_PREVIEW,
                   EventCallback::Bind<&PK_UISongListItem::SetupPreviewDisplay>(this));
    RemoveListener(this, QFEventID::LoadSongMP3Success,
                   EventCallback::Bind<&PK_UISongListItem::OnUpdateListenStatus>(this));
    // The event carries no cell, so the marquee is not tied to a row that is going away. The sound
    // itself plays on here; stopping it is left to the list or to StopListening.
    if (m_isListening)
        PostEvent(this, ON_PLAY_TEXT_SLIDE, SongPreviewEvent{false, nullptr});
    // A row waiting for reuse gives up the name of the row it showed, so that name leads
    // only to the row showing it now.
    GetNode()->SetName(IDLE_NAME);
}

Engine::Text* PK_UISongListItem::TextSongName() const {
    return ReferencedComponent<Engine::Text>(m_txtSongName);
}

// Gives the full name, not the shortened one on the label. The static empty string lets a
// reference be returned even when the row has no song.
const std::string& PK_UISongListItem::SongName() const {
    static const std::string none;
    return m_songData ? m_songData->Name : none;
}

Engine::Image* PK_UISongListItem::Disk() const {
    return ReferencedComponent<Engine::Image>(m_imgDisk);
}

void PK_UISongListItem::SetUp(MusicGameID gameID, const SongDataModel* song,
                              std::shared_ptr<const Engine::Sprite> sprDisk, float songNameWidth) {
    if (!song)
        return;
    // The record is copied, so the row does not depend on the caller's pointer after this call.
    m_gameID = gameID;
    m_songData = *song;
    // The width the list gives, unless the row's own title is narrower (a list laid out
    // narrower than the screen's rows).
    Engine::Text* title = TextSongName();
    // The narrower of the two widths wins, and a width of zero or less counts as unknown. With 450
    // given, a title 300 wide yields 300 and one 500 wide keeps 450; with 0 given, the title's own
    // width is used. The author line is shortened to the same width.
    if (const auto* rect = title ? title->GetNode()->GetComponent<Engine::RectTransform>() : nullptr) {
        const float own = rect->Rect().W;
        if (own > 0 && (songNameWidth <= 0 || own < songNameWidth))
            songNameWidth = own;
    }
    if (title)
        title->SetText(TextUtils::EllipsisText(*title, song->Name, songNameWidth));
    if (auto* author = ReferencedComponent<Engine::Text>(m_txtAuthor))
        author->SetText(TextUtils::EllipsisText(*author, song->Author, songNameWidth));
    SetupStatusSong();
    SetUpStar();
    // Set both ways on every call, since a reused row may have shown an imported song before and a
    // catalogue song now.
    if (Engine::Node* remove = m_btnRemove.Get())
        remove->SetActive(ImportedSongs::IsImportedID(song->ID));
    if (Engine::Image* disk = Disk(); disk && sprDisk)
        disk->SetSprite(std::move(sprDisk));
    // No real percentage is -1, so the next ShowDownload that has progress writes the label even
    // if the previous song stood at the same number.
    m_shownPercent = -1;
    ShowDownload();
    // Must come before the check below, because it refreshes m_isListening, which until now still
    // describes the row's previous song. A row that scrolls back in with the playing song thus
    // gets its marquee again.
    SetupPreviewDisplay();
    if (m_isListening)
        PostEvent(this, ON_PLAY_TEXT_SLIDE, SongPreviewEvent{true, this});
}

void PK_UISongListItem::SetupStatusSong() {
    // Every song belongs to the player, so every row offers its play and practice buttons.
    if (Engine::Node* play = m_btnPlay.Get())
        play->SetActive(true);
    if (Engine::Node* practice = m_btnPractice.Get())
        practice->SetActive(true);
}

void PK_UISongListItem::SetUpStar() {
    if (m_songData)
        ShowRecord(m_uiStar, m_txtHighScore, m_gameID, m_songData->ID);
}

void PK_UISongListItem::ShowRecord(const Engine::NodeRef& stars, const Engine::NodeRef& highScore,
                                   MusicGameID gameID, int songID) {
    const ProfileManager* profile = ProfileManager::Instance();
    if (auto* display = ReferencedComponent<Mewtune::UIStarDisplay>(stars))
        display->DisplayStar(profile->Music_GetStarTaked(gameID, songID));
    // A score of zero leaves the text blank instead of showing "0".
    if (auto* best = ReferencedComponent<Engine::Text>(highScore)) {
        const int score = profile->Music_GetHighscoreTaked(gameID, songID);
        best->SetText(score > 0 ? std::to_string(score) : std::string());
    }
}

void PK_UISongListItem::SetupPreviewDisplay(const std::any&) {
    if (Engine::Node* listen = m_imgListen.Get())
        listen->SetActive(true);
    // Only this line writes m_isListening, so a row without a song always ends up as not
    // listening.
    m_isListening = m_songData && SoundManager::Instance()->IsPlayingSong(m_songData->ID);
    if (auto* icon = ReferencedComponent<Engine::Image>(m_imgListen); icon && m_listenSprites.size() == 2)
        icon->SetSprite(m_listenSprites[m_isListening ? 1 : 0]);
    if (!m_isListening)
        if (Engine::Node* disk = m_imgDisk.Get())
            disk->SetLocalRotation(0);
}

// The load event reaches every enabled row, but only the one holding the loaded song starts
// playback; the rest just refresh their display. OnButtonListening also calls this directly, for
// audio that is loaded as soon as the request returns.
void PK_UISongListItem::OnUpdateListenStatus(const std::any&) {
    SoundManager* sound = SoundManager::Instance();
    if (m_songData && sound->CurrentSongLoaded() == m_songData->ID)
        sound->PlaySongListen();
    SetupPreviewDisplay();
}

void PK_UISongListItem::OnButtonPlay() {
    SoundManager::Instance()->PlayButtonSound();
    if (!m_songData)
        return;
    if (m_owner)
        m_owner->PlaySong(*m_songData, m_gameID);
    else
        GameManager::Instance()->PlaySongWithMode(&*m_songData, m_gameID);
}

void PK_UISongListItem::OnButtonListening() {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayButtonSound();
    if (!m_songData)
        return;
    // Stays at its defaults, not playing and no cell, when the tap stops the preview.
    SongPreviewEvent payload;
    if (sound->IsPlayingSong(m_songData->ID)) {
        sound->StopSong();
        PostEvent(this, UPDATE_SONG_PREVIEW);
    } else {
        // The song playing now stops at once: a preview that must first download would
        // otherwise leave it playing (and its disk turning) until the download ends.
        if (const int playing = sound->CurrentSongLoaded(); playing > 0 && sound->IsPlayingSong(playing)) {
            sound->StopSong();
            PostEvent(this, UPDATE_SONG_PREVIEW);
        }
        const int songID = m_songData->ID;
        // The progress callback captures the song id and not the row, so values that arrive after
        // the row was reused are still filed under the right song.
        sound->LoadSongListeningMode(
            m_gameID, &*m_songData, [songID](float value) { SetDownloadProgress(songID, value); }, false);
        // Adds a starting entry so the progress display appears at 0% at once. The test is for a
        // missing entry, not for zero progress, so a value already reported during the load call
        // is not overwritten.
        if (sound->IsDownloadSong(songID) && !DownloadProgress(songID))
            SetDownloadProgress(songID, 0);
        OnUpdateListenStatus();
        payload = {true, this};
    }
    ShowDownload();
    PostEvent(this, ON_PREVIEW_SONG, payload);
}

// Relies on the cached m_isListening, so a row that is not previewing leaves another song's
// playback alone. The direct SetupPreviewDisplay call also covers a disabled row, which no longer
// receives the event.
void PK_UISongListItem::StopListening() {
    if (!m_isListening)
        return;
    SoundManager::Instance()->StopSong();
    PostEvent(this, UPDATE_SONG_PREVIEW);
    SetupPreviewDisplay();
}

void PK_UISongListItem::ShowDownload() {
    Engine::Node* download = m_objDownload.Get();
    if (!download)
        return;
    const std::optional<float> progress = m_songData ? DownloadProgress(m_songData->ID) : std::nullopt;
    download->SetActive(progress.has_value());
    if (!progress)
        return;
    if (auto* fill = ReferencedComponent<Engine::Image>(m_imgDownloadFill))
        fill->SetFillAmount(*progress);
    // Clamped before rounding, so the label stays within 0 to 100: 0.456 gives 46%, and 1.2 gives
    // 100%.
    const int percent = static_cast<int>(std::lround(std::clamp(*progress, 0.0f, 1.0f) * 100));
    if (percent != m_shownPercent)
        if (auto* label = ReferencedComponent<Engine::Text>(m_txtDownload)) {
            label->SetText(std::to_string(percent) + "%");
            // Recorded only once the label has really been written, so it always matches the text
            // on screen.
            m_shownPercent = percent;
        }
}

void PK_UISongListItem::AnimationListening() {
    if (!m_isListening)
        return;
    // Scaled by frame time, so the speed does not depend on the frame rate: a 0.02 s frame turns
    // the disk 0.6 degrees, a full turn takes 12 s. The remainder keeps the angle from growing
    // without end; -359.8 less 0.6 becomes -0.4.
    if (Engine::Node* disk = m_imgDisk.Get())
        disk->SetLocalRotation(std::fmod(
            disk->LocalRotation() - DISK_SPEED * static_cast<float>(Engine::Time::DeltaTime()), 360.0f));
}

void PK_UISongListItem::Update() {
    AnimationListening();
    // The display being active is reason enough to call ShowDownload, since that call is what
    // hides it after the download has ended. The other condition makes it appear for a download
    // that is under way while it is still hidden.
    if (m_objDownload && m_songData &&
        (m_objDownload->ActiveSelf() || SoundManager::Instance()->IsDownloadSong(m_songData->ID)))
        ShowDownload();
}

} // namespace Quillfen::Purrvale::UI
