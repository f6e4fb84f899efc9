#include "game/gameplay/MT_ResultController.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/io/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/records/AchievementID.h"
#include "game/records/CurrencyType.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/analytics/PurrvaleEventID.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

int MT_ResultController::CoinReward(int stars, int bonusCoin) {
    const int clamped = std::clamp(stars, 0, GameController::MAX_STAR);
    if (clamped < GameController::MAX_STAR)
        return COIN_BY_STAR[clamped];
    return std::min(COIN_REWARD_MAX, COIN_THREE_STAR_BASE + std::max(bonusCoin, 0));
}

void MT_ResultController::Start() {
    StartRoutine(OpeningSequence());
}

Engine::Routine MT_ResultController::OpeningSequence() {
    m_gameID = ProfileManager::Instance()->CurrentGameID();
    m_isLockScene = true;
    if (const auto& song = GameManager::Instance()->CurrentSong)
        SaveResult(*song);
    co_await Engine::WaitForSeconds(TIME_STEP);
    UILoadingScreen::Instance()->OffLoadingScreen();
    if (m_gameID == MusicGameID::Mewtune)
        CheckRewardKeys();
    m_isLockScene = false;
}

void MT_ResultController::SaveResult(const SongDataModel& song) {
    GameManager* game = GameManager::Instance();
    m_currentStar = std::clamp(game->Song_CurrentStar, 0, GameController::MAX_STAR);
    m_coinEarned = CoinReward(m_currentStar, GameController::BonusCoin);
    ShowResult(song);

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
    if (auto* coins = UI::ReferencedComponent<Engine::Text>(m_txtCoinReward)) {
        char text[16] = {'+'};
        const auto end = std::to_chars(text + 1, text + sizeof text, m_coinEarned).ptr;
        coins->SetText(std::string_view(text, end - text));
    }
    for (std::size_t i = 0; i < m_objStar.size(); ++i) {
        if (m_objStar[i])
            m_objStar[i]->SetActive(static_cast<int>(i) < m_currentStar);
    }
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

void MT_ResultController::StoreBest(const SongDataModel& song, int score) {
    ProfileManager* profile = ProfileManager::Instance();
    const int oldStar = profile->Music_GetStarTaked(m_gameID, song.ID);
    if (oldStar < m_currentStar) {
        TrackingManager::Instance()->LogStarCollect(m_currentStar - oldStar, m_gameID, song.SongNameDownload);
        AchievementManager::Instance()->LogAchievement(AchievementID::GET_STAR, m_currentStar - oldStar);
        profile->Music_TakeStar(m_gameID, song.ID, m_currentStar);
        EventDispatcher::Instance()->PostEvent(PurrvaleEventID::ForceDisplayCurrency,
                                               std::pair(CurrencyType::Star, profile->StarCollected()));
    }
    if (profile->Music_GetHighscoreTaked(m_gameID, song.ID) < score) {
        profile->Music_TakeHighscore(m_gameID, song.ID, score);
    }
}

void MT_ResultController::CheckRewardKeys() {
    SaveRewardDataMewtune();
    // The first run that wins a star ends the first-join guidance.
    Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
    if (prefs.GetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 0) == 0 && m_currentStar >= 1) {
        prefs.SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
    }
}

void MT_ResultController::SaveRewardDataMewtune() {
    ProfileManager* profile = ProfileManager::Instance();
    profile->SetMT_NoteCount(MT_RewardKeyManager::NoteCount);
    profile->SetMT_KeyCollected(MT_RewardKeyManager::KeyCollected);
    profile->SaveLocalUserData(true);
}

} // namespace Quillfen::Purrvale::Mewtune
