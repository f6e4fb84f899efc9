#include "game/data/ProfileManager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/BrokenFile.h"
#include "engine/io/SaveFile.h"
#include "game/core/EventDispatcher.h"
#include "game/data/QFGameConfig.h"
#include "game/records/LocalDateTime.h"
#include "game/records/OwnedIdList.h"

namespace Quillfen::Purrvale {
namespace {

// Stores value in field; false when it was already there.
template <class T> bool Change(T& field, T value) {
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

std::vector<ViewedAds> ReadViewedAds(const std::string& text) {
    std::vector<ViewedAds> list;
    if (!text.empty() && !Engine::FromJson(text, list))
        list.clear();
    return list;
}

void PostEvent(QFEventID eventID) {
    EventDispatcher::Instance()->PostEvent(eventID);
}
void PostEvent(std::string_view eventID) {
    EventDispatcher::Instance()->PostEvent(eventID);
}

} // namespace

// Recursive because LoadUserData holds the lock while it calls SaveLocalUserData, which takes it
// again on the same thread; a plain mutex would hang there.
std::recursive_mutex& ProfileManager::FileMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void ProfileManager::InitSingleton() {
    m_sceneChangedToken = Engine::SceneManager::ActiveSceneChanged().Connect(
        [this](int previousBuildIndex, Engine::Scene& scene) {
            OnActiveSceneChanged(previousBuildIndex, scene);
        });
}

void ProfileManager::OnDestroy() {
    // A save still waiting for its key is made now, waiting for the key if it must.
    if (m_saveWhenKeyReady) {
        std::lock_guard lock(FileMutex());
        m_saveWhenKeyReady = false;
        m_hasDeferredSave = !Engine::SaveFile::Save(USER_DATA, Engine::SaveFile::DEFAULT_KEY,
                                                    Engine::ToJson(m_userData), QFGameConfig::SaveSetting());
    }
    if (m_sceneChangedToken)
        Engine::SceneManager::ActiveSceneChanged().Disconnect(m_sceneChangedToken);
}

void ProfileManager::OnActiveSceneChanged(int, Engine::Scene&) {
    if (m_hasDeferredSave)
        SaveLocalUserData(false);
}

// Lifecycle and persistence.

void ProfileManager::Initialize() {
    if (m_isInitialized)
        return;
    m_isInitialized = true;
    const Engine::SaveSettings& settings = QFGameConfig::SaveSetting();
    if (Engine::SaveFile::ReadWouldWait(USER_DATA, settings)) {
        // A returning player's file: deriving its key takes a few hundred milliseconds that
        // the first screen, which shows nothing of the profile, need not wait for.
        m_pendingRead = std::async(std::launch::async, [settings] {
            std::lock_guard lock(FileMutex());
            return Engine::SaveFile::Read(USER_DATA, Engine::SaveFile::DEFAULT_KEY, settings);
        });
        return;
    }
    LoadUserData();
    InitializeAchievements();
}

void ProfileManager::FinishLoad() {
    if (!m_pendingRead.valid())
        return;
    // Taken out first: what follows reads the profile through Data() again.
    Engine::SaveFileRead read = m_pendingRead.get();
    m_pendingRead = {};
    std::lock_guard lock(FileMutex());
    ApplyRead(std::move(read));
    InitializeAchievements();
}

void ProfileManager::InitializeAchievements() {
    if (m_achievementInitializer)
        m_achievementInitializer();
}

void ProfileManager::LoadUserData() {
    // A read still on its worker is superseded by this one.
    if (m_pendingRead.valid())
        m_pendingRead.wait();
    m_pendingRead = {};
    std::lock_guard lock(FileMutex());
    ApplyRead(Engine::SaveFile::Read(USER_DATA, Engine::SaveFile::DEFAULT_KEY, QFGameConfig::SaveSetting()));
}

void ProfileManager::ApplyRead(Engine::SaveFileRead read) {
    // A file that cannot be decrypted reads as nothing; the save of the new profile sets it
    // aside before writing.
    if (read.Status == Engine::SaveFileStatus::Unavailable) {
        // The saved profile may be whole; the system only would not hand it over. This run
        // plays on a fresh profile in memory, and nothing of it is written over that file.
        m_profileUnavailable = true;
        m_userData = UserDataModel{};
        m_userData.FirstTimePlayGame = LocalDateTime::Now();
        Engine::Log::Error("the profile cannot be read (no access or an I/O error); it is left as it is and "
                           "this run's progress is not saved");
        return;
    }
    std::optional<std::string>& text = read.Text;
    if (!text || text->empty()) {
        CreateNewUserData();
        return;
    }
    switch (ReadProfile(*text)) {
    case ProfileRead::Whole:
        return;
    case ProfileRead::Partly:
        SetProfileFileAside();
        SaveLocalUserData(true);
        return;
    case ProfileRead::NotAProfile:
        SetProfileFileAside();
        CreateNewUserData();
        return;
    }
}

ProfileManager::ProfileRead ProfileManager::ReadProfile(const std::string& text) {
    auto json = Engine::ParseJson(text);
    if (!json || !json->is_object())
        return ProfileRead::NotAProfile;
    int mismatches = 0;
    Engine::JsonReadOptions options;
    options.OnMismatch = [&mismatches](std::string_view, std::string_view) { ++mismatches; };
    UserDataModel read;
    Engine::FromJsonValue(*json, read, options);
    m_userData = std::move(read);
    return mismatches == 0 ? ProfileRead::Whole : ProfileRead::Partly;
}

void ProfileManager::SetProfileFileAside() const {
    const auto file = Engine::SaveFile::PathOf(USER_DATA, QFGameConfig::SaveSetting());
    if (auto aside = Engine::BrokenFile::SetAside(file))
        Engine::Log::Error("the profile could not be read whole; the file is kept as " + aside->string());
    else
        Engine::Log::Error("the profile could not be read whole and its file could not be set aside");
}

void ProfileManager::CreateNewUserData() {
    m_userData = UserDataModel{};
    m_userData.FirstTimePlayGame = LocalDateTime::Now();
    // A new profile's first save derives the file's key, a few hundred milliseconds of work
    // the first screen does not need: a worker derives it, and the first frame after that
    // (or any save before, waiting for it, or the end of the run) writes the profile.
    const Engine::SaveSettings& settings = QFGameConfig::SaveSetting();
    Engine::SaveFile::PrepareToSave(settings);
    m_saveWhenKeyReady = Engine::SaveFile::SaveWouldWait(settings);
    if (m_saveWhenKeyReady)
        m_hasDeferredSave = true;
    else
        SaveLocalUserData(true);
}

void ProfileManager::SaveLocalUserData(bool forceSave) {
    // Never a profile in memory over the saved one still being read.
    FinishLoad();
    std::lock_guard lock(FileMutex());
    if (m_batchDepth > 0) {
        m_batchHasSave = true;
        m_batchForcesSave = m_batchForcesSave || forceSave;
        return;
    }
    // Until the new profile's key is derived a save that may wait does so in memory; a forced
    // one waits for the key.
    if (!forceSave && m_saveWhenKeyReady && Engine::SaveFile::SaveWouldWait(QFGameConfig::SaveSetting())) {
        m_hasDeferredSave = true;
        return;
    }
    const Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    if (!forceSave && scene && scene->BuildIndex() == MAIN_GAME_SCENE) {
        m_hasDeferredSave = true;
        return;
    }
    WriteUserData();
}

void ProfileManager::EndSaveBatch() {
    if (--m_batchDepth > 0 || !std::exchange(m_batchHasSave, false))
        return;
    SaveLocalUserData(std::exchange(m_batchForcesSave, false));
}

void ProfileManager::Update() {
    if (m_pendingRead.valid() &&
        (m_pendingRead.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
         ++m_framesWaitedForRead >= MAX_FRAMES_FOR_KEY))
        FinishLoad();
    if (!m_saveWhenKeyReady)
        return;
    // Once the key is there, or a few frames on at the latest (then waiting for it), so the
    // profile is on disk early in the run.
    if (!Engine::SaveFile::SaveWouldWait(QFGameConfig::SaveSetting()) ||
        ++m_framesWaitedForKey >= MAX_FRAMES_FOR_KEY) {
        std::lock_guard lock(FileMutex());
        m_saveWhenKeyReady = false;
        SaveLocalUserData(true);
    }
}

void ProfileManager::WriteUserData() {
    if (m_profileUnavailable)
        return;
    m_saveWhenKeyReady = false;
    // The file is replaced whole, so a failed save leaves the last good one in place; the
    // change stays pending and the next save writes it.
    m_hasDeferredSave = !Engine::SaveFile::Save(USER_DATA, Engine::SaveFile::DEFAULT_KEY,
                                                Engine::ToJson(m_userData), QFGameConfig::SaveSetting());
    if (m_hasDeferredSave)
        Engine::Log::Error("the profile could not be saved; it is kept in memory");
}

// Properties.

int ProfileManager::Level() const {
    return Data().Level < 0 ? 1 : Data().Level;
}

void ProfileManager::SetStarCollected(int value) {
    if (!Change(Data().StarCollected, value))
        return;
    SaveLocalUserData(true);
    PostEvent(EVENT_STAR_COLLECTED);
}

void ProfileManager::SetIsRated(bool value) {
    if (Change(Data().IsRated, value))
        SaveLocalUserData(false);
}

void ProfileManager::SetAchievementUserValue(std::string value) {
    Data().AchievementUserValue = std::move(value);
}

void ProfileManager::SetAchievementPropertiesValue(std::string value) {
    Data().AchievementPropertiesValue = std::move(value);
}

void ProfileManager::SetCurrentMewtuneSkin(int value) {
    if (Change(Data().CurrentMewtuneSkin, value))
        SaveLocalUserData(true);
}

void ProfileManager::SetCurrentMewtuneTheme(int value) {
    if (Change(Data().CurrentMewtuneTheme, value))
        SaveLocalUserData(true);
}

void ProfileManager::SetListMewtuneSkinUnlocked(std::string value) {
    if (Change(Data().ListMewtuneSkinUnlocked, std::move(value)))
        SaveLocalUserData(true);
}

void ProfileManager::SetListMewtuneThemeUnlocked(std::string value) {
    if (Change(Data().ListMewtuneThemeUnlocked, std::move(value)))
        SaveLocalUserData(true);
}

std::vector<ViewedAds> ProfileManager::ListViewedCatSkin() const {
    return ReadViewedAds(Data().ListViewedCatSkin);
}

void ProfileManager::SetListViewedCatSkin(const std::vector<ViewedAds>& value) {
    Data().ListViewedCatSkin = Engine::ToJson(value);
    SaveLocalUserData(true);
}

std::vector<ViewedAds> ProfileManager::ListViewedCatTheme() const {
    return ReadViewedAds(Data().ListViewedCatTheme);
}

void ProfileManager::SetListViewedCatTheme(const std::vector<ViewedAds>& value) {
    Data().ListViewedCatTheme = Engine::ToJson(value);
    SaveLocalUserData(true);
}

void ProfileManager::SetMT_NoteCount(int value) {
    if (Change(Data().MT_NoteCount, value))
        SaveLocalUserData(false);
}

void ProfileManager::SetMT_KeyCollected(int value) {
    if (Change(Data().MT_KeyCollected, value))
        SaveLocalUserData(false);
}

void ProfileManager::SetMT_RewardTimes(int value) {
    if (Change(Data().MT_RewardTimes, value))
        SaveLocalUserData(false);
}

void ProfileManager::SetMT_PlaySoungCount(int value) {
    if (Change(Data().MT_PlaySongCount, value))
        SaveLocalUserData(true);
}

void ProfileManager::SetMT_TrialThemeID(int value) {
    if (Change(Data().MT_ThemeTrialID, value))
        SaveLocalUserData(true);
}

// Currencies.

void ProfileManager::CurrencyCoinEarn(int value, std::string_view source, int level) {
    if (Tracking.LogEarn)
        Tracking.LogEarn(CURRENCY_COIN, value, source, LevelOrProfileLevel(level));
    Data().Coin += value;
    PostEvent(QFEventID::CoinChanged);
    SaveLocalUserData(true);
}

void ProfileManager::CurrencyCoinSpend(int value, std::string_view itemID, int level) {
    if (Tracking.LogSpend)
        Tracking.LogSpend(CURRENCY_COIN, value, itemID, LevelOrProfileLevel(level));
    Data().Coin -= value;
    PostEvent(QFEventID::CoinChanged);
    SaveLocalUserData(true);
}

void ProfileManager::CurrencyFreeskipEarn(int value, std::string_view source, int level) {
    Data().FreeSkipAds += value;
    PostEvent(EVENT_UPDATE_FREE_SKIP);
    SaveLocalUserData(true);
    if (Tracking.LogEarn)
        Tracking.LogEarn(CURRENCY_SKIP_ADS, value, source, LevelOrProfileLevel(level));
}

void ProfileManager::CurrencyFreeskipSpend(int value, std::string_view itemID, int level) {
    Data().FreeSkipAds -= value;
    PostEvent(EVENT_UPDATE_FREE_SKIP);
    SaveLocalUserData(true);
    if (Tracking.LogSpend)
        Tracking.LogSpend(CURRENCY_SKIP_ADS, value, itemID, LevelOrProfileLevel(level));
}

// Songs.

bool ProfileManager::IsOwnSong(const SongDataModel&) const {
    return true;
}

void ProfileManager::UnlockSong(const SongDataModel&) {}

MuiscSongDataModel* ProfileManager::FindMusicData(MusicGameID gameID, int songID) {
    auto found = std::ranges::find_if(Data().ListMusicData, [&](const MuiscSongDataModel& entry) {
        return entry.GameID == gameID && entry.SongID == songID;
    });
    return found == Data().ListMusicData.end() ? nullptr : &*found;
}

const MuiscSongDataModel* ProfileManager::FindMusicData(MusicGameID gameID, int songID) const {
    // The cast borrows the search of the other overload, which changes nothing, and the result is
    // const again.
    return const_cast<ProfileManager*>(this)->FindMusicData(gameID, songID);
}

int ProfileManager::Music_GetStarTaked(MusicGameID gameID, int songID) const {
    const MuiscSongDataModel* entry = FindMusicData(gameID, songID);
    return entry ? entry->HighStar : 0;
}

int ProfileManager::Music_GetHighscoreTaked(MusicGameID gameID, int songID) const {
    const MuiscSongDataModel* entry = FindMusicData(gameID, songID);
    return entry ? entry->HighScore : 0;
}

void ProfileManager::Music_TakeStar(MusicGameID gameID, int songID, int star) {
    MuiscSongDataModel* entry = FindMusicData(gameID, songID);
    const int previousBest = entry ? entry->HighStar : 0;
    if (star < 1 || star <= previousBest)
        return;
    if (entry)
        entry->HighStar = star;
    else
        Data().ListMusicData.push_back({gameID, songID, 0, star});
    Data().StarCollected += star - previousBest;
    PostEvent(EVENT_STAR_COLLECTED);
    SaveLocalUserData(false);
}

void ProfileManager::Music_TakeHighscore(MusicGameID gameID, int songID, int score) {
    MuiscSongDataModel* entry = FindMusicData(gameID, songID);
    if (entry && entry->HighScore >= score)
        return;
    if (entry)
        entry->HighScore = score;
    else
        Data().ListMusicData.push_back({gameID, songID, score, 0});
    SaveLocalUserData(false);
}

// Cosmetics.

void ProfileManager::UnlockMewtuneSkin(int skinId) {
    // Owning is a set: a second unlock of the same skin (a chest can draw it twice) would
    // otherwise store its id again.
    std::vector<int> owned = OwnedIdList::Split(Data().ListMewtuneSkinUnlocked);
    if (std::ranges::find(owned, skinId) != owned.end())
        return;
    owned.push_back(skinId);
    SetListMewtuneSkinUnlocked(OwnedIdList::Join(owned));
    SetCurrentMewtuneSkin(skinId);
}

void ProfileManager::UnlockMewtuneTheme(int id) {
    std::vector<int> owned = OwnedIdList::Split(Data().ListMewtuneThemeUnlocked);
    if (std::ranges::find(owned, id) != owned.end())
        return;
    owned.push_back(id);
    SetListMewtuneThemeUnlocked(OwnedIdList::Join(owned));
    SetCurrentMewtuneTheme(id);
}

// Bookkeeping.

int ProfileManager::CountDayPlayGame() {
    const auto created = LocalDateTime::ParseDate(Data().FirstTimePlayGame);
    if (!created) {
        Data().FirstTimePlayGame = LocalDateTime::Now();
        return 0;
    }
    return LocalDateTime::DaysBetween(*created, LocalDateTime::Today());
}

} // namespace Quillfen::Purrvale
