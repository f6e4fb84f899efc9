/*
 * Checks the shipped ad settings and the rule that decides where a player must be asked for
 * consent.
 */
#include <gtest/gtest.h>

#include "game/services/ads/QFAdsSettings.h"

using Quillfen::QFAdsSettings;

namespace {

TEST(QFAdsSettingsTest, TheShippedSettingsHaveAnAppKeyAndAskConsentInTheEuropeanEconomicAreaAndTheUK) {
    const QFAdsSettings& shipped = QFAdsSettings::Instance();
    EXPECT_FALSE(shipped.AppID.empty());
    EXPECT_GT(shipped.RewardedFillRate, 0.0f);
    // Norway and Iceland belong to the area without being in the EU, and lower-case codes count
    // too.
    for (const char* country : {"FR", "de", "NO", "GB", "is"})
        EXPECT_TRUE(shipped.IsConsentRequired(country)) << country;
    for (const char* country : {"US", "ch", "JP", ""})
        EXPECT_FALSE(shipped.IsConsentRequired(country)) << country;
}

TEST(QFAdsSettingsTest, AskingEveryPlayerRequiresConsentWherever) {
    QFAdsSettings settings;
    // The flag overrides the country, even an unknown one.
    settings.IsEUConsent = true;
    EXPECT_TRUE(settings.IsConsentRequired("US"));
    EXPECT_TRUE(settings.IsConsentRequired(""));
}

} // namespace
