#pragma once
#include <cstdint>

namespace Quillfen {

// Ids of the event bus's numbered events. None of them carries a payload. The values are
// fixed: 18 to 20 are unused.
enum class QFEventID : std::int32_t {
    None = 0,
    RemoteServicesInitSuccess = 1,
    RemoteServicesLoadRemoteCompleted = 2,
    RemoteServicesSignInSuccess = 3,
    RemoteServicesSignOut = 4,
    RemoteServicesGetUserDatabaseSuccess = 5,
    RemoteServicesGetUserDatabaseFailed = 6,
    RemoteServicesSyncDataSuccess = 7,
    FacebookInitSuccess = 8,
    FacebookLoadAvatarSuccess = 9,
    FacebookLogInFailed = 10,
    FacebookLogInSuccess = 11,
    FacebookLogOut = 12,
    AdsInterstitialClosed = 13,
    RewardedAdShow = 14,
    RewardedAdClosed = 15,
    AdsStartWaitToShow = 16,
    AdsWaitCompleted = 17,
    DownloadSongFailed = 21,
    LoadSongDownloadStart = 22,
    LoadSongSuccess = 23,
    LoadSongFailed = 24,
    LoadSongMP3Success = 25,
    AchievementDisplayStatus = 26,
    CoinChanged = 27,
    ListSongRefresh = 28,
    GetLeaderboardSong = 29,
};

} // namespace Quillfen
