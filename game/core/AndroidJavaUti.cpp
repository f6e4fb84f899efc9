/*
 * Passes the engine's network country code on to the game unchanged.
 */
#include "game/core/AndroidJavaUti.h"

#include "engine/platform/Telephony.h"

namespace Quillfen {

std::string AndroidJavaUti::GetNetworkCountryISO() {
    return Engine::Telephony::NetworkCountryIso();
}

} // namespace Quillfen
