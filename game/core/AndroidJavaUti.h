#pragma once
#include <string>

namespace Quillfen {

// The game's bridge to the phone's telephony service. On the desktop the engine stands in for
// it (Engine::Telephony), reporting no mobile network unless the command line gives a country.
class AndroidJavaUti {
  public:
    // The network country: two lower-case letters, or empty when the device is on no mobile
    // network, in which case the caller goes by the system language.
    static std::string GetNetworkCountryISO();
};

} // namespace Quillfen
