#pragma once
#include <string>
#include <vector>

#include "game/records/MuiscSongDataModel.h"
#include "game/records/SongScoreDataModel.h"

namespace Quillfen::Purrvale {

// The player's saved profile, changed only through ProfileManager. Several fields are
// carried in the file for older profiles and never written by the game.
struct UserDataModel {
    // When the profile was made, as local date-and-time text (see LocalDateTime).
    std::string FirstTimePlayGame;
    double LTVCurrent = 0;
    int D0_AdsCount = 0;
    int Level = 1;
    std::string ID;
    std::string FacebookID;
    std::string Name;
    int Coin = 0;
    std::vector<int> ListSongOwned;
    std::vector<int> ListSongFavorited;
    bool IsRated = false;
    int CountShowRate = 0;
    std::vector<SongScoreDataModel> ListHighScore;
    // Owned and written by the achievements.
    std::string AchievementUserValue;
    std::string AchievementPropertiesValue;
    int StarCollected = 0;
    int FreeSkipAds = 0;
    std::vector<MuiscSongDataModel> ListMusicData;
    int CurrentMewtuneSkin = 0;
    int CurrentMewtuneTheme = 0;
    // Owned ids joined by "," (see OwnedIdList).
    std::string ListMewtuneSkinUnlocked;
    std::string ListMewtuneThemeUnlocked;
    // JSON arrays of ViewedAds.
    std::string ListViewedCatSkin;
    std::string ListViewedCatTheme;
    int MT_NoteCount = 0;
    int MT_KeyCollected = 0;
    int MT_RewardTimes = 0;
    int MT_PlaySongCount = 0;
    int MT_ThemeTrialID = -1;

    template <class V> void Reflect(V& v) {
        v("FirstTimePlayGame", FirstTimePlayGame);
        v("LTVCurrent", LTVCurrent);
        v("D0_AdsCount", D0_AdsCount);
        v("Level", Level);
        v("ID", ID);
        v("FacebookID", FacebookID);
        v("Name", Name);
        v("Coin", Coin);
        v("ListSongOwned", ListSongOwned);
        v("ListSongFavorited", ListSongFavorited);
        v("IsRated", IsRated);
        v("CountShowRate", CountShowRate);
        v("ListHighScore", ListHighScore);
        v("AchievementUserValue", AchievementUserValue);
        v("AchievementPropertiesValue", AchievementPropertiesValue);
        v("StarCollected", StarCollected);
        v("FreeSkipAds", FreeSkipAds);
        v("ListMusicData", ListMusicData);
        v("CurrentMewtuneSkin", CurrentMewtuneSkin);
        v("CurrentMewtuneTheme", CurrentMewtuneTheme);
        v("ListMewtuneSkinUnlocked", ListMewtuneSkinUnlocked);
        v("ListMewtuneThemeUnlocked", ListMewtuneThemeUnlocked);
        v("ListViewedCatSkin", ListViewedCatSkin);
        v("ListViewedCatTheme", ListViewedCatTheme);
        v("MT_NoteCount", MT_NoteCount);
        v("MT_KeyCollected", MT_KeyCollected);
        v("MT_RewardTimes", MT_RewardTimes);
        v("MT_PlaySongCount", MT_PlaySongCount);
        v("MT_ThemeTrialID", MT_ThemeTrialID);
    }
};

} // namespace Quillfen::Purrvale
