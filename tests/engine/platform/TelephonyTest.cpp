/*
 * Checks the stored network country: empty at first, lower-cased when set, and unchanged by a
 * refused code.
 */
#include <gtest/gtest.h>

#include "engine/platform/Telephony.h"

using Engine::Telephony;

namespace {

TEST(Telephony, DesktopReportsNoNetworkCountry) {
    EXPECT_EQ(Telephony::NetworkCountryIso(), "");
}

TEST(Telephony, CountryIsStoredLowerCaseAndBadCodesAreRefused) {
    ASSERT_TRUE(Telephony::SetNetworkCountryIso("FR"));
    EXPECT_EQ(Telephony::NetworkCountryIso(), "fr");
    ASSERT_TRUE(Telephony::SetNetworkCountryIso("bR"));
    EXPECT_EQ(Telephony::NetworkCountryIso(), "br");

    // The last code is one letter but two bytes in UTF-8, so a check of the byte length alone
    // would let it through.
    for (const char* bad : {"usa", "u", "1x", "d-", "é"}) {
        EXPECT_FALSE(Telephony::SetNetworkCountryIso(bad)) << bad;
        EXPECT_EQ(Telephony::NetworkCountryIso(), "br") << bad;
    }

    // Empty is accepted and clears the country, which also restores the starting state.
    ASSERT_TRUE(Telephony::SetNetworkCountryIso(""));
    EXPECT_EQ(Telephony::NetworkCountryIso(), "");
}

} // namespace
