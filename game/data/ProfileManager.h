#pragma once
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/io/SaveFile.h"
#include "game/core/SingletonMono.h"
#include "game/records/MusicGameID.h"
#include "game/records/UserDataModel.h"
#include "game/records/ViewedAds.h"

namespace Engine {
class Scene;
}

namespace Quillfen::Purrvale {

struct SongDataModel;

// Owns the player's profile: currencies, cosmetics, best results and the key-and-chest
// counters. Every change goes through here; it raises the matching bus event, reports
// currency movements to tracking and saves the profile to one encrypted file. Changes that
// can wait are not written while a song is being played (the gameplay scene is active):
// they are written by the next forced save, or when the player leaves that scene.
class ProfileManager : public SingletonMono<ProfileManager> {
  public:
    static constexpr const char* CLASS_NAME = "ProfileManager";
    static constexpr const char* USER_DATA = "user_data";
    // The gameplay scene's build index, during which saves that can wait do.
    static constexpr int MAIN_GAME_SCENE = 3;
    static constexpr const char* EVENT_UPDATE_FREE_SKIP = "UpdateFreeSkip";
    static constexpr const char* EVENT_STAR_COLLECTED = "User_StarCollected";
    static constexpr const char* CURRENCY_COIN = "coin";
    static constexpr const char* CURRENCY_SKIP_ADS = "skipads";

    // Where currency movements are reported, set by the tracking side; either may be empty.
    struct CurrencyTracking {
        std::function<void(std::string_view currencyName, int value, std::string_view source, int level)>
            LogEarn;
        std::function<void(std::string_view currencyName, int value, std::string_view itemName, int level)>
            LogSpend;
    };
    CurrencyTracking Tracking;

    // Loads the profile, or makes one on a first launch; only the first call does anything.
    // A saved profile whose key this process has not derived yet is read on a worker thread,
    // so start-up does not wait for the derivation: the first use of the profile waits for
    // that read (its achievements start then), and the read is taken in within
    // MAX_FRAMES_FOR_KEY frames at the latest.
    void Initialize();
    // Initialize has run and the profile is in memory.
    bool IsInitialized() const { return m_isInitialized && !m_pendingRead.valid(); }
    // The achievements rebuild themselves from each loaded profile; their manager, a floor
    // above, installs what runs (nothing while none is installed).
    void SetAchievementInitializer(std::function<void()> initializer) {
        m_achievementInitializer = std::move(initializer);
    }
    // Reads the profile file. A file that cannot be decrypted, or whose text is not a profile,
    // is set aside beside itself with a timestamp and a new profile is saved in its place; a
    // profile of which some values do not read is loaded as far as it reads, and its file
    // is set aside too, so the values that did not read are never overwritten.
    void LoadUserData();
    // A new profile stamped with the current time, saved at once.
    void CreateNewUserData();
    // Writes the profile unless `forceSave` is false and a song is being played, in which
    // case it is written later. A failed save leaves the file as it was and the profile in
    // memory, for the next save to write.
    void SaveLocalUserData(bool forceSave);

    // While a batch lives, saves are held and its end writes them as one, so changes that
    // belong together (the coins paid and the item they bought) reach the file together or
    // not at all. Batches nest; the outermost one writes.
    class [[nodiscard]] SaveBatch {
      public:
        explicit SaveBatch(ProfileManager& profile) : m_profile(&profile) { ++profile.m_batchDepth; }
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
        ~SaveBatch() { m_profile->EndSaveBatch(); }

      private:
        ProfileManager* m_profile;
    };
    SaveBatch BatchSaves() { return SaveBatch(*this); }

    const UserDataModel& UserData() const { return Data(); }

    int Coin() const { return Data().Coin; }
    int StarCollected() const { return Data().StarCollected; }
    void SetStarCollected(int value);
    int FreeSkipAds() const { return Data().FreeSkipAds; }
    MusicGameID CurrentGameID() const { return MusicGameID::Mewtune; }
    int Level() const;
    void SetIsRated(bool value);

    // The achievements save these through their own flow, so a change is only stored.
    const std::string& AchievementUserValue() const { return Data().AchievementUserValue; }
    void SetAchievementUserValue(std::string value);
    const std::string& AchievementPropertiesValue() const { return Data().AchievementPropertiesValue; }
    void SetAchievementPropertiesValue(std::string value);

    int CurrentMewtuneSkin() const { return Data().CurrentMewtuneSkin; }
    void SetCurrentMewtuneSkin(int value);
    int CurrentMewtuneTheme() const { return Data().CurrentMewtuneTheme; }
    void SetCurrentMewtuneTheme(int value);
    const std::string& ListMewtuneSkinUnlocked() const { return Data().ListMewtuneSkinUnlocked; }
    void SetListMewtuneSkinUnlocked(std::string value);
    const std::string& ListMewtuneThemeUnlocked() const { return Data().ListMewtuneThemeUnlocked; }
    void SetListMewtuneThemeUnlocked(std::string value);

    // Ads watched towards each skin or theme; a stored list that does not read is empty.
    // Setting always saves.
    std::vector<ViewedAds> ListViewedCatSkin() const;
    void SetListViewedCatSkin(const std::vector<ViewedAds>& value);
    std::vector<ViewedAds> ListViewedCatTheme() const;
    void SetListViewedCatTheme(const std::vector<ViewedAds>& value);

    int MT_NoteCount() const { return Data().MT_NoteCount; }
    void SetMT_NoteCount(int value);
    int MT_KeyCollected() const { return Data().MT_KeyCollected; }
    void SetMT_KeyCollected(int value);
    int MT_RewardTimes() const { return Data().MT_RewardTimes; }
    void SetMT_RewardTimes(int value);
    int MT_PlaySoungCount() const { return Data().MT_PlaySongCount; }
    void SetMT_PlaySoungCount(int value);
    int MT_TrialThemeID() const { return Data().MT_ThemeTrialID; }
    void SetMT_TrialThemeID(int value);

    // Balances have no cap and no floor: callers check that the player can pay. A level of
    // 0 or less reports the profile's level.
    void CurrencyCoinEarn(int value, std::string_view source, int level = 0);
    void CurrencyCoinSpend(int value, std::string_view itemID, int level = 0);
    void CurrencyFreeskipEarn(int value, std::string_view source, int level = 0);
    void CurrencyFreeskipSpend(int value, std::string_view itemID, int level = 0);

    // Every song of the catalogue is the player's, so no song is ever locked.
    bool IsOwnSong(const SongDataModel& song) const;
    void UnlockSong(const SongDataModel& song);
    // The stored best of a song in a mode; 0 when it has none.
    int Music_GetStarTaked(MusicGameID gameID, int songID) const;
    int Music_GetHighscoreTaked(MusicGameID gameID, int songID) const;
    // Stores a better star count and adds the improvement to the star balance. A count
    // that does not beat the stored best changes nothing, so no stars are ever taken back.
    void Music_TakeStar(MusicGameID gameID, int songID, int star);
    void Music_TakeHighscore(MusicGameID gameID, int songID, int score);

    // Owns and applies the skin; an owned skin changes nothing, not even the applied one.
    void UnlockMewtuneSkin(int skinId);
    // Owns and applies the theme; an owned theme changes nothing, not even the applied one.
    void UnlockMewtuneTheme(int id);

    // Calendar days since the profile was made (0 on its first day). A creation time that
    // does not read is reset to now in memory, and the count is 0.
    int CountDayPlayGame();

  protected:
    void InitSingleton() override;
    void Update() override;
    void OnDestroy() override;

  private:
    enum class ProfileRead { Whole, Partly, NotAProfile };

    // The profile, once a read still on its worker (if any) is taken in.
    UserDataModel& Data() {
        FinishLoad();
        return m_userData;
    }
    const UserDataModel& Data() const { return const_cast<ProfileManager*>(this)->Data(); }
    // Takes in the worker's read, waiting for it, and starts the achievements on it.
    void FinishLoad();
    void ApplyRead(Engine::SaveFileRead read);
    ProfileRead ReadProfile(const std::string& text);
    void SetProfileFileAside() const;
    void WriteUserData();
    void EndSaveBatch();
    void OnActiveSceneChanged(int previousBuildIndex, Engine::Scene& scene);
    // The achievements' start lands with the achievement manager; there is nothing to start yet.
    void InitializeAchievements();
    MuiscSongDataModel* FindMusicData(MusicGameID gameID, int songID);
    const MuiscSongDataModel* FindMusicData(MusicGameID gameID, int songID) const;
    int LevelOrProfileLevel(int level) const { return level > 0 ? level : Level(); }

    // Serialises every load and save of the file, whichever thread asks; a load that makes
    // a new profile saves it while holding the lock.
    static std::recursive_mutex& FileMutex();

    UserDataModel m_userData;
    bool m_isInitialized = false;
    // The saved profile being read on a worker; frames waited for it.
    std::future<Engine::SaveFileRead> m_pendingRead;
    int m_framesWaitedForRead = 0;
    std::function<void()> m_achievementInitializer;
    bool m_hasDeferredSave = false;
    int m_batchDepth = 0;
    // Saves asked for inside the open batch: none, one that can wait, or one that cannot.
    bool m_batchHasSave = false;
    bool m_batchForcesSave = false;
    // A save waits for the file's key, which a worker is deriving; frames it has waited. The
    // same bound holds for a saved profile read on a worker.
    bool m_saveWhenKeyReady = false;
    int m_framesWaitedForKey = 0;
    static constexpr int MAX_FRAMES_FOR_KEY = 10;
    // The saved profile could not be read (not damaged: denied or an I/O error), so nothing
    // is saved over it this run.
    bool m_profileUnavailable = false;
    Engine::Signal<int, Engine::Scene&>::Token m_sceneChangedToken = 0;
};

} // namespace Quillfen::Purrvale
