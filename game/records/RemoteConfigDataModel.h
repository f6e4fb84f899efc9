/*
 * Holds the tunable settings as one plain value, together with a template method that shows them
 * to a visitor. A default-constructed object is complete in itself: the numbers and switches start
 * at the values given here and the strings start empty. Reflect passes a key and a reference to
 * the field, so one listing can serve a visitor that fills the fields as well as one that writes
 * them out. Nothing is checked or clamped on the way, so whoever reads a field gets the value the
 * visitor stored. The member list and the listing in Reflect are kept by hand and have to change
 * together.
 */
#pragma once
#include <string>

namespace Quillfen::Purrvale {

// Every remotely tunable setting of the game. The field names are the keys of the
// remote-settings document, of the built-in settings file and of the saved copy; fields
// stand in the order the files list them. Many fields are carried for the remote
// template's sake and read by nothing in the game.
struct RemoteConfigDataModel {
    // The strings have no initialiser and start empty, so a reader must be ready for an empty text
    // until a visitor has filled the field.
    std::string ABSegment;
    std::string URLNewGame;
    bool IsEUConsent = false;
    std::string URLGame;
    std::string URLMoreGame;
    std::string URLPolicy;
    std::string URLTermOfService;
    std::string URLStorages;
    std::string LocalizeSupport;
    bool AppOpenEnable = false;
    bool AppOpenEnableGameOpen = false;
    bool AppOpenEnableFirstTime = false;
    bool IsAdsReloadAfterFailed = false;
    float InterstitialTimeWaitLoad = 0;
    // The first switch here that starts on. With a visitor that leaves a field alone when its key
    // is absent, it stays true until a file says false outright.
    bool IsFirstUserShowInterstitial = true;
    float InterstitialFirstTimeShow = 30;
    int InterstitialMaxTimePlay = 3;
    float InterstitialTimeShow = 30;
    bool InterstitialLoadBackup = false;
    float RewardedTimeShow = 15;
    bool RewardedWaitLoad = true;
    float RewardedAdsTimeWaitLoad = 5;
    bool RewardedCanSkip = false;
    int BannerPosition = 0;
    int BannerType = 1;
    bool BannerDisableDisplay = true;
    bool BannerEnableGame = false;
    bool RewardedContinueForceShow = true;
    float ContinueTimeClose = 5;
    bool IsAutoClosePopupContinue = true;
    float ContinueTimeShowButtonClose = 0;
    int SongIndex = 0;
    bool SongUseRegion = true;
    bool SongUseCountry = true;
    int PopupMenuHomeCountToShow = 0;
    bool PopupDailyReward = true;
    bool PopupRateUs = true;
    int RateMinStar = 3;
    int RateMaxCountShow = 2;
    float MusicTimeLatency = 0;
    int CustomDuration = 30;
    int CustomAmplitude = 60;
    int GameResultSongDisplay = 10;
    int FirstTimeCoin = 100;
    float TimeSongDisplayImpression = 3;
    bool FirstTimeChooseGamePlay = true;
    int FirstTimeGameID = 1;
    int DecorateEnableStarRequired = 3;
    bool BannerHomeEnable = true;
    bool FreeSongByInterstitial = true;
    bool Mewtune_MusicVer2 = false;
    bool Mewtune_ResultShowPiano = true;
    int Mewtune_KeyNoteRequired = 90;
    bool Mewtune_EnableSoundEat = false;
    bool Mewtune_PlaygameTut = true;
    int Mewtune_MoveType = 0;
    int Mewtune_MoveAtFirst = 0;
    // A float cannot hold 1.68 exactly, so comparing this field with the double 1.68 is false even
    // while it still has its default.
    float Mewtune_MoveFactor = 1.68f;
    int Mewtune_VibrationDuration = 10;
    // No underscore follows the prefix in this name or the next. Their keys are spelled the same
    // way, and evening out the style would change the key under which a value is looked up.
    int MewtuneDefaultTheme = 5;
    int MewtuneFlow = 1;
    int DailyRewardStarRequired = 1;

    // Calls v once per field in declaration order. The field arrives as a non-const reference of
    // its own type, so the visitor can tell text, bool, int and float apart by overload. What v
    // returns is ignored: a visitor that meets a bad value has to remember it itself, and the
    // remaining fields are visited all the same.
    template <class V> void Reflect(V& v) {
        v("ABSegment", ABSegment);
        v("URLNewGame", URLNewGame);
        v("IsEUConsent", IsEUConsent);
        v("URLGame", URLGame);
        v("URLMoreGame", URLMoreGame);
        v("URLPolicy", URLPolicy);
        v("URLTermOfService", URLTermOfService);
        v("URLStorages", URLStorages);
        v("LocalizeSupport", LocalizeSupport);
        v("AppOpenEnable", AppOpenEnable);
        v("AppOpenEnableGameOpen", AppOpenEnableGameOpen);
        v("AppOpenEnableFirstTime", AppOpenEnableFirstTime);
        v("IsAdsReloadAfterFailed", IsAdsReloadAfterFailed);
        v("InterstitialTimeWaitLoad", InterstitialTimeWaitLoad);
        v("IsFirstUserShowInterstitial", IsFirstUserShowInterstitial);
        v("InterstitialFirstTimeShow", InterstitialFirstTimeShow);
        v("InterstitialMaxTimePlay", InterstitialMaxTimePlay);
        v("InterstitialTimeShow", InterstitialTimeShow);
        v("InterstitialLoadBackup", InterstitialLoadBackup);
        v("RewardedTimeShow", RewardedTimeShow);
        v("RewardedWaitLoad", RewardedWaitLoad);
        v("RewardedAdsTimeWaitLoad", RewardedAdsTimeWaitLoad);
        v("RewardedCanSkip", RewardedCanSkip);
        v("BannerPosition", BannerPosition);
        v("BannerType", BannerType);
        v("BannerDisableDisplay", BannerDisableDisplay);
        v("BannerEnableGame", BannerEnableGame);
        v("RewardedContinueForceShow", RewardedContinueForceShow);
        v("ContinueTimeClose", ContinueTimeClose);
        v("IsAutoClosePopupContinue", IsAutoClosePopupContinue);
        v("ContinueTimeShowButtonClose", ContinueTimeShowButtonClose);
        v("SongIndex", SongIndex);
        v("SongUseRegion", SongUseRegion);
        v("SongUseCountry", SongUseCountry);
        v("PopupMenuHomeCountToShow", PopupMenuHomeCountToShow);
        v("PopupDailyReward", PopupDailyReward);
        v("PopupRateUs", PopupRateUs);
        v("RateMinStar", RateMinStar);
        v("RateMaxCountShow", RateMaxCountShow);
        v("MusicTimeLatency", MusicTimeLatency);
        v("CustomDuration", CustomDuration);
        v("CustomAmplitude", CustomAmplitude);
        v("GameResultSongDisplay", GameResultSongDisplay);
        v("FirstTimeCoin", FirstTimeCoin);
        v("TimeSongDisplayImpression", TimeSongDisplayImpression);
        v("FirstTimeChooseGamePlay", FirstTimeChooseGamePlay);
        v("FirstTimeGameID", FirstTimeGameID);
        v("DecorateEnableStarRequired", DecorateEnableStarRequired);
        v("BannerHomeEnable", BannerHomeEnable);
        v("FreeSongByInterstitial", FreeSongByInterstitial);
        v("Mewtune_MusicVer2", Mewtune_MusicVer2);
        v("Mewtune_ResultShowPiano", Mewtune_ResultShowPiano);
        v("Mewtune_KeyNoteRequired", Mewtune_KeyNoteRequired);
        v("Mewtune_EnableSoundEat", Mewtune_EnableSoundEat);
        v("Mewtune_PlaygameTut", Mewtune_PlaygameTut);
        v("Mewtune_MoveType", Mewtune_MoveType);
        v("Mewtune_MoveAtFirst", Mewtune_MoveAtFirst);
        v("Mewtune_MoveFactor", Mewtune_MoveFactor);
        v("Mewtune_VibrationDuration", Mewtune_VibrationDuration);
        v("MewtuneDefaultTheme", MewtuneDefaultTheme);
        v("MewtuneFlow", MewtuneFlow);
        // A member added to the struct without a line here still compiles, but no visitor ever
        // sees it and it keeps its default whatever the settings hold.
        v("DailyRewardStarRequired", DailyRewardStarRequired);
    }
};

} // namespace Quillfen::Purrvale
