/*
 * Checks the network test on made-up interface lists and then on the machine's own.
 * HasNetworkRoute takes the head of a getifaddrs list, so the flag rules can be tried without real
 * hardware. The last test covers the static override and compares the live answer with that same
 * function.
 */
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>

#include <vector>

#include "engine/platform/Reachability.h"

using Engine::NetworkReachability;
using Engine::Reachability;

namespace {

// An interface list as getifaddrs returns it, one entry per flag set.
class InterfaceList {
  public:
    // The vector gets its full size at once because the entries point at each other, and growing
    // it later would leave those links dangling. The fields not set here are zero.
    explicit InterfaceList(std::vector<unsigned> flags) : m_entries(flags.size()) {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            m_entries[i].ifa_flags = flags[i];
            // Three flag sets link entry 0 to 1 and 1 to 2, and entry 2 ends the list with null.
            m_entries[i].ifa_next = i + 1 < flags.size() ? &m_entries[i + 1] : nullptr;
        }
    }
    // An empty list is a null head.
    const ifaddrs* Head() const { return m_entries.empty() ? nullptr : m_entries.data(); }

  private:
    std::vector<ifaddrs> m_entries;
};

TEST(Reachability, RouteNeedsAnInterfaceUpRunningAndNotLoopback) {
    constexpr unsigned ACTIVE = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* what;
        std::vector<unsigned> flags;
        bool expected;
    };
    // One interface must have both flags itself: in the last row, IFF_UP and IFF_RUNNING on
    // separate entries do not add up.
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {ACTIVE | IFF_LOOPBACK}, false},
        {"cable unplugged", {ACTIVE | IFF_LOOPBACK, IFF_UP}, false},
        {"administratively down", {IFF_RUNNING}, false},
        {"wired network", {ACTIVE | IFF_LOOPBACK, ACTIVE | IFF_BROADCAST}, true},
        {"active one last in the list", {IFF_UP, IFF_RUNNING, ACTIVE | IFF_LOOPBACK, ACTIVE}, true},
    };
    // The temporary list lives until the call has returned, so its head stays valid.
    for (const Case& c : cases)
        EXPECT_EQ(Reachability::HasNetworkRoute(InterfaceList(c.flags).Head()), c.expected) << c.what;
}

TEST(Reachability, OverrideWinsUntilCleared) {
    Reachability::SetOverride(NetworkReachability::NotReachable);
    EXPECT_FALSE(Reachability::IsReachable());
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Reachability::IsReachable());

    Reachability::ClearOverride();
    // The expected value depends on the machine, so it is worked out here from the live list
    // instead of being fixed.
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    const bool route = Reachability::HasNetworkRoute(interfaces);
    freeifaddrs(interfaces);
    EXPECT_EQ(Reachability::IsReachable(), route);
}

} // namespace
