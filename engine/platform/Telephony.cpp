/*
 * Holds one country code, checked and lower-cased when it is set, so readers get it without
 * further work.
 */
#include "engine/platform/Telephony.h"

#include <algorithm>
#include <cctype>

namespace Engine {
namespace {

std::string g_networkCountry;

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

} // namespace

const std::string& Telephony::NetworkCountryIso() {
    return g_networkCountry;
}

bool Telephony::SetNetworkCountryIso(std::string_view code) {
    // Checked before anything is stored, so a refused code such as "FRA" or "f1" leaves the
    // previous one.
    if (!code.empty() && (code.size() != 2 || !std::all_of(code.begin(), code.end(), IsLetter)))
        return false;
    g_networkCountry.assign(code);
    for (char& c : g_networkCountry)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

} // namespace Engine
