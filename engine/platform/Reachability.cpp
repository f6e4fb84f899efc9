/*
 * Answers from a forced value if there is one, else by taking a fresh list of the system's network
 * interfaces on each call and looking for a usable one.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <optional>

namespace Engine {
namespace {

std::optional<NetworkReachability> g_override;

} // namespace

NetworkReachability Reachability::Current() {
    if (g_override)
        return *g_override;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return NetworkReachability::NotReachable;
    // Must come before freeifaddrs, which releases the list being walked.
    bool route = HasNetworkRoute(interfaces);
    freeifaddrs(interfaces);
    return route ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetOverride(NetworkReachability reachability) {
    g_override = reachability;
}
void Reachability::ClearOverride() {
    g_override.reset();
}

bool Reachability::HasNetworkRoute(const ifaddrs* interfaces) {
    constexpr unsigned ACTIVE = IFF_UP | IFF_RUNNING;
    // Both flags are required: an interface can be up yet not running.
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next)
        if ((i->ifa_flags & ACTIVE) == ACTIVE && !(i->ifa_flags & IFF_LOOPBACK))
            return true;
    return false;
}

} // namespace Engine
