/*
 * Reads the ad settings asset once, brings its numbers into range and answers whether a country's
 * players need the consent form. Callers share one constant instance, so a changed asset has no
 * effect until the next run.
 */
#include "game/services/ads/QFAdsSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"

namespace Quillfen {
namespace {

bool SameCountry(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // std::toupper is undefined for negative char values, hence the casts. Lengths must match
        // too: "de" equals "DE" but not "DEU".
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

QFAdsSettings Load() {
    QFAdsSettings settings;
    auto asset = Engine::Resources::Load<Engine::TextAsset>(QFAdsSettings::RESOURCE);
    if (!asset || !Engine::FromJson(asset->Text, settings)) {
        Engine::Log::Error("the ad settings do not read; rewarded videos stay off");
        // Returns fresh defaults, as a failed read may have filled some fields.
        return QFAdsSettings{};
    }
    // A fill rate of 1.4 becomes 1, and a clip of 0.2 seconds lasts 1.
    settings.RewardedFillRate = std::clamp(settings.RewardedFillRate, 0.0f, 1.0f);
    settings.RewardedLoadSeconds = std::max(settings.RewardedLoadSeconds, 0.0f);
    settings.RewardedClipSeconds = std::max(settings.RewardedClipSeconds, 1.0f);
    return settings;
}

} // namespace

const QFAdsSettings& QFAdsSettings::Instance() {
    static const QFAdsSettings instance = Load();
    return instance;
}

bool QFAdsSettings::IsConsentRequired(std::string_view countryCode) const {
    if (IsEUConsent)
        return true;
    return std::ranges::any_of(ConsentCountries, [countryCode](const std::string& listed) {
        return SameCountry(listed, countryCode);
    });
}

} // namespace Quillfen
