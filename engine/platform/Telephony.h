#pragma once
#include <string>
#include <string_view>

namespace Engine {

// The phone's telephony service, reduced to what a game asks of it: the country of the
// mobile network. A desktop is on no mobile network, so the code is empty unless the
// command line reports one (--country). Main thread only.
class Telephony {
  public:
    // Two lower-case letters ("fr"), or empty when not on a mobile network.
    static const std::string& NetworkCountryIso();

    // Takes a two-letter code in either case and stores it lower-cased; an empty code clears
    // it. Anything else is refused (false) and changes nothing.
    static bool SetNetworkCountryIso(std::string_view code);
};

} // namespace Engine
