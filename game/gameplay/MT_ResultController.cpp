/*
 * Drives the result screen with a coroutine that starts when the scene does, while the button
 * handlers wait behind a shared lock. Start connects the handlers and launches OpeningSequence,
 * which reads the finished run from GameManager, settles it through SaveResult, fills the song
 * list, may wait for the chest and then unlocks the screen. m_isReplayReturn is read early because
 * later steps use it to skip paying and storing. m_isLockScene and m_isLeaving are shared by the
 * handlers, the song rows and the opening, and decide who may still load a scene.
 */
#include "game/gameplay/MT_ResultController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/io/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventCallback.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/FlyEndgameCoins.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_UIPopUpReward.h"
#include "game/records/AchievementID.h"
#include "game/records/CurrencyType.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/PopUpAppearType.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIPopUpPracticeSection.h"
#include "game/ui/UIUserInformation.h"

namespace Quillfen::Purrvale::Mewtune {

// m_catWin, m_catLose, m_catAnim, m_btnWatch and the star nodes are not checked here. The code
// that uses them tests each one first and skips one that is unset.
void MT_ResultController::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::CheckReferencedComponent<Engine::Text>(m_txtSongName, "m_txtSongName", "Text", context);
    UI::CheckReferencedComponent<FlyEndgameCoins>(m_flyEndgameCoins, "m_flyEndgameCoins", "FlyEndgameCoins",
                                                  context);
    UI::CheckReferencedComponent<UI::PK_UISongList>(m_songList, "m_songList", "PK_UISongList", context);
    UI::CheckReferencedComponent<Engine::Button>(m_btnReplay, "m_btnReplay", "Button", context);
    UI::CheckReferencedComponent<Engine::Button>(m_btnHome, "m_btnHome", "Button", context);
    UI::CheckReferencedComponent<Engine::Button>(m_btnNextSong, "m_btnNextSong", "Button", context);
    UI::CheckReferencedComponent<Engine::Button>(m_btnPractice, "m_btnPractice", "Button", context);
}

// The table covers 0 to 2 stars, so it is read only below MAX_STAR. With three stars, 7 bonus
// coins pay 140 + 7 = 147, while 35 would give 175 and are cut to 160; a negative bonus counts as
// 0.
int MT_ResultController::CoinReward(int stars, int bonusCoin) {
    const int clamped = std::clamp(stars, 0, GameController::MAX_STAR);
    if (clamped < GameController::MAX_STAR)
        return COIN_BY_STAR[clamped];
    return std::min(COIN_REWARD_MAX, COIN_THREE_STAR_BASE + std::max(bonusCoin, 0));
}

// A reference without a Button is skipped, which lets a scene leave a button out. The handler
// captures this object by bare pointer, so the controller must still exist whenever the button can
// be clicked.
void MT_ResultController::ConnectButton(const Engine::NodeRef& button,
                                        void (MT_ResultController::*onClick)()) {
    if (auto* control = UI::ReferencedComponent<Engine::Button>(button))
        control->OnClick().Connect([this, onClick] { (this->*onClick)(); });
}

void MT_ResultController::Start() {
    ConnectButton(m_btnReplay, &MT_ResultController::OnButtonReplay);
    ConnectButton(m_btnHome, &MT_ResultController::OnButtonHome);
    ConnectButton(m_btnNextSong, &MT_ResultController::OnButtonNextSong);
    ConnectButton(m_btnPractice, &MT_ResultController::OnButtonPractice);
    if (Engine::Node* practice = m_btnPractice.Get())
        if (auto* label = practice->GetComponentInChildren<Engine::Text>(true))
            label->SetText(ScriptLocalization::PRACTICE());
    ConnectButton(m_btnWatch, &MT_ResultController::OnButtonWatch);
    if (Engine::Node* label = m_btnWatch ? m_btnWatch->Find("Label") : nullptr)
        if (auto* text = label->GetComponent<Engine::Text>())
            text->SetText(ScriptLocalization::WATCH());
    GameManager::Instance()->AddButtonBackAction(EventCallback::Bind<&MT_ResultController::OnBackKey>(this));
    StartRoutine(OpeningSequence());
}

void MT_ResultController::OnDestroy() {
    if (GameManager* game = GameManager::Instance())
        game->RemoveButtonBackAction(EventCallback::Bind<&MT_ResultController::OnBackKey>(this));
}

Engine::Routine MT_ResultController::OpeningSequence() {
    m_gameID = ProfileManager::Instance()->CurrentGameID();
    m_isLockScene = true;
    GameManager* game = GameManager::Instance();
    // Must be set before SaveResult and CheckRewardKeys are reached, as it decides whether the run
    // is paid for or only shown.
    m_isReplayReturn = game->ResultIsReplayReturn;
    // Watch replays the run this screen shows: the last one recorded, of this song.
    if (m_btnWatch)
        m_btnWatch->SetActive(game->LastRunReplay && game->CurrentSong &&
                              game->LastRunReplay->SongID == game->CurrentSong->ID);
    if (game->CurrentSong) {
        const SongDataModel song = *game->CurrentSong;
        SaveResult(song);
        m_listSongData = game->GetSongResultIndex(static_cast<int>(m_gameID), song, SONG_SUGGESTIONS);
    }
    // Runs after m_listSongData is filled, since it hands that list to the view. With no current
    // song the list is handed over empty.
    UpdateListSong();
    CheckNextSong();
    co_await Engine::WaitForSeconds(TIME_STEP);
    UILoadingScreen::Instance()->OffLoadingScreen();
    if (m_isReplayReturn && !game->ReplayRefusal.empty()) {
        if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
            popups->CreateNotificationPopUp(ScriptLocalization::REPLAY_PLAYING(), game->ReplayRefusal,
                                            nullptr);
    }
    if (m_gameID == MusicGameID::Mewtune && !m_isReplayReturn)
        CheckRewardKeys();
    // The wait ends in one of two ways: the callback given in OpenRewardKeys clears the flag, or
    // this loop finds the chest gone or inactive. The second way keeps the screen from staying
    // locked if the callback never comes.
    while (m_isShowingRewardKey) {
        co_await Engine::WaitForSeconds(TIME_STEP);
        // The chest hands itself back to the popup manager when it closes.
        const Engine::Node* chest = m_rewardPopUp.Get();
        if (!chest || !chest->ActiveInHierarchy())
            m_isShowingRewardKey = false;
    }
    // A song row can be tapped during the opening, because its handler tests m_isLeaving and not
    // the lock. If that happened the screen stays locked, otherwise the buttons open here.
    m_isLockScene = m_isLeaving;
    m_isOpening = false;
    // The stars run as a routine of their own, so the buttons already respond while they appear.
    StartRoutine(StarAnimation(m_currentStar));
}

void MT_ResultController::SaveResult(const SongDataModel& song) {
    GameManager* game = GameManager::Instance();
    m_currentStar = std::clamp(game->Song_CurrentStar, 0, GameController::MAX_STAR);
    m_coinEarned = CoinReward(m_currentStar, GameController::BonusCoin);
    if (auto* coins = UI::ReferencedComponent<FlyEndgameCoins>(m_flyEndgameCoins))
        coins->Setup(m_coinEarned);
    ShowResult(song);
    // The stars, coin sum and song name are set by now, so a replay shows them as well. Paying,
    // storing and logging all come after this return.
    if (m_isReplayReturn)
        return;

    ProfileManager::Instance()->CurrencyCoinEarn(m_coinEarned, MusicGameIDName(m_gameID), 0);
    // A run without a star keeps nothing but its coins.
    if (m_currentStar >= 1)
        StoreBest(song, game->Song_CurrentScore);

    const bool won = m_currentStar == GameController::MAX_STAR;
    AchievementManager* achievements = AchievementManager::Instance();
    if (won)
        achievements->LogAchievement(AchievementID::DAILY_3_STAR);
    // The run's start was counted without a save; this save keeps it with the result.
    achievements->SaveAchievementData();
    if (m_gameID == MusicGameID::Mewtune && won)
        SoundManager::Instance()->PlaySoundInstance(WIN_SOUND);
    TrackingManager* tracking = TrackingManager::Instance();
    tracking->LogSongEvent(TrackingEventName::SONG_END, song, m_gameID);
    if (won)
        tracking->LogSongEvent(TrackingEventName::SONG_COMPLETED, song, m_gameID);
}

void MT_ResultController::ShowResult(const SongDataModel& song) {
    if (auto* name = UI::ReferencedComponent<Engine::Text>(m_txtSongName))
        name->SetText(song.Name);
    // The stars come in with their animation.
    for (const Engine::NodeRef& star : m_objStar) {
        if (star)
            star->SetActive(false);
    }
    // Only a full three stars count as a win, so 2 stars still show m_catLose.
    const bool won = m_currentStar == GameController::MAX_STAR;
    if (m_catWin)
        m_catWin->SetActive(won);
    if (m_catLose)
        m_catLose->SetActive(!won);
    if (m_gameID != MusicGameID::Mewtune)
        return;
    if (auto* cat = UI::ReferencedComponent<CatSkinController>(m_catAnim)) {
        cat->ViewSkin(CatSkinController::CurrentSkin);
    }
}

// Stars and score are compared on their own, so a run with fewer stars than the best can still
// raise the high score. Only the gain in stars is logged: going from 1 to 3 reports 2, and
// repeating a 3 reports nothing.
void MT_ResultController::StoreBest(const SongDataModel& song, int score) {
    ProfileManager* profile = ProfileManager::Instance();
    const int oldStar = profile->Music_GetStarTaked(m_gameID, song.ID);
    if (oldStar < m_currentStar) {
        TrackingManager::Instance()->LogStarCollect(m_currentStar - oldStar, m_gameID, song.SongNameDownload);
        AchievementManager::Instance()->LogAchievement(AchievementID::GET_STAR, m_currentStar - oldStar);
        profile->Music_TakeStar(m_gameID, song.ID, m_currentStar);
        UI::UIUserInformation::ShowProfileValue(CurrencyType::Star);
    }
    if (profile->Music_GetHighscoreTaked(m_gameID, song.ID) < score) {
        profile->Music_TakeHighscore(m_gameID, song.ID, score);
    }
}

void MT_ResultController::UpdateListSong() {
    auto* list = UI::ReferencedComponent<UI::PK_UISongList>(m_songList);
    if (!list)
        return;
    // A row starts its song as the list does anywhere, unless a button already left the
    // screen; after it the buttons stay locked, so one tap loads one scene.
    list->OnPlaySong = [this](const SongDataModel& song) {
        if (m_isLeaving)
            return;
        // Both flags are needed: m_isLeaving turns away further rows, and m_isLockScene turns away
        // the buttons.
        m_isLeaving = true;
        m_isLockScene = true;
        GameManager::Instance()->PlaySongWithMode(&song, m_gameID);
    };
    list->SetUp(m_listSongData);
}

void MT_ResultController::CheckNextSong() {
    // Cleared first, so that a missing song or list leaves no next song and hides the button
    // below.
    m_nextSong.reset();
    GameManager* game = GameManager::Instance();
    if (game->CurrentSong) {
        const auto list = game->GetListSongByGame(m_gameID);
        const std::size_t next = list ? GameManager::SongAfterIndex(*list, game->CurrentSong->ID) : 0;
        // The index is checked against the size before use, which also covers an empty list. In a
        // list of one song the song after the last is the same song, and the ID test then leaves
        // the button hidden.
        if (list && next < list->size() && (*list)[next].ID != game->CurrentSong->ID)
            m_nextSong = (*list)[next];
    }
    if (m_btnNextSong)
        m_btnNextSong->SetActive(m_nextSong.has_value());
}

void MT_ResultController::CheckRewardKeys() {
    if (MT_RewardKeyManager::KeyCollected >= REWARD_KEYS_REQUIRE)
        OpenRewardKeys();
    // Saving follows the chest, so the MT_RewardTimes raised in OpenRewardKeys is set before
    // SaveLocalUserData runs. It also happens when no chest opened, which carries the notes and
    // keys to the next run.
    SaveRewardDataMewtune();
    // The first run that wins a star ends the first-join guidance.
    Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
    if (prefs.GetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 0) == 0 && m_currentStar >= 1) {
        prefs.SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
    }
}

bool MT_ResultController::OpenRewardKeys() {
    UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    // Without the chest the keys stay for a later result screen, and nothing is counted.
    Engine::Node* chest =
        popups ? popups->CreatePopUp(RewardPopUpPath, UI::PopUpAppearType::None,
                                     UI::UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, false)
               : nullptr;
    if (!chest)
        return false;
    m_rewardPopUp = chest;
    // Set before Setup is given its callback, so the callback's false cannot be overwritten by
    // this true.
    m_isShowingRewardKey = true;
    ProfileManager* profile = ProfileManager::Instance();
    if (auto* reward = chest->GetComponent<MT_UIPopUpReward>()) {
        // The chest may have dressed the cat in a new skin; the result cat wears it at once.
        reward->Setup([this] {
            m_isShowingRewardKey = false;
            if (auto* cat = UI::ReferencedComponent<CatSkinController>(m_catAnim))
                cat->ViewSkin(CatSkinController::CurrentSkin);
        });
    }
    profile->SetMT_RewardTimes(profile->MT_RewardTimes() + 1);
    return true;
}

void MT_ResultController::SaveRewardDataMewtune() {
    ProfileManager* profile = ProfileManager::Instance();
    profile->SetMT_NoteCount(MT_RewardKeyManager::NoteCount);
    profile->SetMT_KeyCollected(MT_RewardKeyManager::KeyCollected);
    profile->SaveLocalUserData(true);
}

// A null star reference still takes its turn with sound and pause. Three stars take 3 × 0.35 s
// plus the final 0.2 s, about 1.25 s, before the coins fly; with no star the coins start at once.
Engine::Routine MT_ResultController::StarAnimation(int stars) {
    SoundManager* sound = SoundManager::Instance();
    for (int i = 0; i < stars && i < static_cast<int>(m_objStar.size()); ++i) {
        Engine::Node* star = m_objStar[static_cast<std::size_t>(i)].Get();
        if (star)
            star->SetActive(true);
        sound->PlaySound(SoundManager::PK_STAR_TAKE);
        co_await Engine::WaitForSeconds(STAR_INTERVAL);
        Engine::Node* holder = star ? star->Parent() : nullptr;
        if (auto* image = holder ? holder->GetComponent<Engine::Image>() : nullptr)
            image->SetEnabled(false);
    }
    if (stars >= 1 && stars <= GameController::MAX_STAR) {
        co_await Engine::WaitForSeconds(TIME_STEP);
        // The sound name is built from the count, so 2 stars play PK_STAR followed by "2". The
        // range test above keeps that number within 1 to MAX_STAR.
        sound->PlaySound(SoundManager::PK_STAR + std::to_string(stars));
    }
    // Back from a replay nothing is paid, so no coins fly.
    if (auto* coins = UI::ReferencedComponent<FlyEndgameCoins>(m_flyEndgameCoins); coins && !m_isReplayReturn)
        coins->Show();
}

// Test and lock happen in one call, so a handler must make this its last condition: a true result
// has already locked the screen. The handler then has to load a scene or, as OnButtonWatch does,
// undo the lock.
bool MT_ResultController::TakePress() {
    if (m_isLockScene)
        return false;
    m_isLockScene = true;
    m_isLeaving = true;
    SoundManager::Instance()->PlayButtonSound();
    return true;
}

void MT_ResultController::OnButtonReplay() {
    if (!TakePress())
        return;
    SoundManager::Instance()->StopSong();
    GameManager* game = GameManager::Instance();
    if (game->CurrentSong)
        TrackingManager::Instance()->LogSongEvent(TrackingEventName::SONG_START, *game->CurrentSong,
                                                  m_gameID);
    QFSceneManager::Instance()->LoadScene(SceneID::MainGame, {}, true);
}

void MT_ResultController::OnButtonHome() {
    if (!TakePress())
        return;
    QFSceneManager::Instance()->LoadScene(SceneID::MenuHome, {}, true);
}

void MT_ResultController::OnButtonNextSong() {
    // m_nextSong is tested first, so a press with no next song returns before TakePress can lock
    // the screen.
    if (!m_nextSong || !TakePress())
        return;
    GameManager::Instance()->PlaySong(*m_nextSong, NEXT_SONG_PLAY_TYPE, MusicGameIDName(m_gameID));
}

void MT_ResultController::OnButtonPractice() {
    // The picker opens over the screen, which stays: the player may close it and choose again.
    const GameManager* game = GameManager::Instance();
    if (m_isLockScene || !game->CurrentSong)
        return;
    SoundManager::Instance()->PlayButtonSound();
    UI::UIPopUpPracticeSection::Open(*game->CurrentSong);
}

void MT_ResultController::OnButtonWatch() {
    GameManager* game = GameManager::Instance();
    if (!game->LastRunReplay || !TakePress())
        return;
    SoundManager::Instance()->StopSong();
    // On success the lock from TakePress stays on while the replay takes over.
    if (game->PlayReplay(game->LastRunReplay))
        return;
    // Refused before it loaded (another version): this screen stays, and says why.
    m_isLockScene = m_isLeaving = false;
    if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
        popups->CreateNotificationPopUp(ScriptLocalization::REPLAY_PLAYING(), game->ReplayRefusal, nullptr);
}

void MT_ResultController::OnBackKey() {
    // The back stack gives up its entry when run; while the opening runs the key is ignored,
    // as the buttons are, and the entry goes back for the next press.
    if (m_isOpening) {
        GameManager::Instance()->AddButtonBackAction(
            EventCallback::Bind<&MT_ResultController::OnBackKey>(this));
        return;
    }
    // Goes through TakePress like a tap on the home button, so a back press after another button
    // has locked the screen does nothing.
    OnButtonHome();
}

} // namespace Quillfen::Purrvale::Mewtune
