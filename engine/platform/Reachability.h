#pragma once
#include <cstdint>

struct ifaddrs;

namespace Engine {

// How the device reaches the internet, in a phone's terms. A desktop is either off the
// network or on a local area network.
enum class NetworkReachability : std::uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// Internet reachability as the device reports it: whether a network route exists, not
// whether a given host answers. Asked when needed (opening the shop, starting a download),
// never per frame. Main thread only.
class Reachability {
  public:
    // The forced value when one is set; else LAN while any interface other than loopback is
    // up and running.
    static NetworkReachability Current();
    static bool IsReachable() { return Current() != NetworkReachability::NotReachable; }

    // --offline forces NotReachable; tests force either value.
    static void SetOverride(NetworkReachability reachability);
    static void ClearOverride();

    // True when the interface list holds an interface that is up, running and not loopback.
    static bool HasNetworkRoute(const ifaddrs* interfaces);
};

} // namespace Engine
