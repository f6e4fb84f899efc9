#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Quillfen {

// The ad settings the game ships with: the ad network's app key, how our own rewarded-video
// provider behaves, and where players are asked for their consent to ads. It is configuration
// (the app key belongs to the game's account), read once from the settings asset and then
// kept; values out of their range are brought into it where they are read.
class QFAdsSettings {
  public:
    static constexpr const char* RESOURCE = "Data/QFAdsSettings";

    // The ad network's key for this game; the network does not start without one.
    std::string AppID;
    // Our provider: the chance (0–1) that a load brings a video, the seconds each load takes
    // (a load without a video is tried again), and the length of the clip in seconds.
    float RewardedFillRate = 1.0f;
    float RewardedLoadSeconds = 2.0f;
    float RewardedClipSeconds = 5.0f;
    // Network countries (two letters, either case) whose players are asked for consent.
    std::vector<std::string> ConsentCountries;
    // Asks every player for consent, wherever they are.
    bool IsEUConsent = false;

    template <class V> void Reflect(V& v) {
        v("AppID", AppID);
        v("RewardedFillRate", RewardedFillRate);
        v("RewardedLoadSeconds", RewardedLoadSeconds);
        v("RewardedClipSeconds", RewardedClipSeconds);
        v("ConsentCountries", ConsentCountries);
        v("IsEUConsent", IsEUConsent);
    }

    // The shipped settings, loaded on first use; the defaults above when the asset does not
    // read (the network then never starts, for want of an app key).
    static const QFAdsSettings& Instance();

    // Whether a player on that network country must answer the consent form.
    bool IsConsentRequired(std::string_view countryCode) const;
};

} // namespace Quillfen
