/*
 * Tests the event bus: registering, removing and posting under numbered and string keys, changes
 * made from inside a post, exceptions, allocations, and the extension calls that components use.
 * Listener objects append their tag to one shared log, so a single vector comparison checks who
 * was called, how often and in which order. The fixture restarts the frame loop, empties the log
 * and then fetches the bus. A test that judges a later post on its own clears the log first.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"

using namespace Quillfen;
using Calls = std::vector<std::string>;

namespace {

// Shared by the listeners of a test, because the order between different listeners is what many
// cases compare. It sits outside the fixture so that lambdas without captures can write to it too.
Calls g_calls;

// A listener object that logs its tag; Hook runs after logging, to act in the middle of a post.
class Listener {
  public:
    explicit Listener(std::string tag) : Tag(std::move(tag)) {}
    std::string Tag;
    std::function<void()> Hook;
    // Payload of the latest OnPayload call; an empty std::any after a post means that the event
    // carried none.
    std::any LastPayload;

    void OnEvent() {
        g_calls.push_back(Tag);
        // Calling an empty std::function throws std::bad_function_call, so a listener without a
        // hook stops at the log entry.
        if (Hook)
            Hook();
    }
    void OnOther() { g_calls.push_back(Tag + ".other"); }
    void OnPayload(const std::any& payload) {
        g_calls.push_back(Tag);
        LastPayload = payload;
    }
    // Makes a new callback on every call. Tests pass a second one to RemoveListener, so removal
    // has to compare the object and the method, not the instance that was registered.
    EventCallback Callback() { return EventCallback::Bind<&Listener::OnEvent>(this); }
};

class EventDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::FrameLoop::Reset();
        g_calls.clear();
        // Fetched after the reset, so that no pointer from before the restart is kept.
        Bus = EventDispatcher::Instance();
    }
    void TearDown() override { Engine::FrameLoop::Reset(); }

    EventDispatcher* Bus = nullptr;
    Listener A{"a"}, B{"b"};
};

// The two kinds of key share one list behaviour; each case runs against both.
template <class K> class EventDispatcherKeyTest : public EventDispatcherTest {
  protected:
    // The deduced return type lets one test body reach either the QFEventID or the string
    // overloads of the bus.
    static auto Key() { return K::Key(); }
};
struct NumberedKey {
    static QFEventID Key() { return QFEventID::CoinChanged; }
};
struct StringKey {
    static std::string_view Key() { return "UpdateFreeSkip"; }
};
using KeyKinds = ::testing::Types<NumberedKey, StringKey>;
// Runs each TYPED_TEST below twice, once per key kind. The bodies need `this->` because the
// fixture is then a dependent base class.
TYPED_TEST_SUITE(EventDispatcherKeyTest, KeyKinds);

TYPED_TEST(EventDispatcherKeyTest, RegisteringTwiceCallsTwiceAndRemovingOnceLeavesOne) {
    this->Bus->RegisterListener(this->Key(), this->A.Callback());
    this->Bus->RegisterListener(this->Key(), this->A.Callback());
    this->Bus->PostEvent(this->Key());
    // Equal registrations are not merged: the same callback holds two entries, and one removal
    // takes away one of them.
    EXPECT_EQ(g_calls, (Calls{"a", "a"}));

    g_calls.clear();
    this->Bus->RemoveListener(this->Key(), this->A.Callback());
    this->Bus->PostEvent(this->Key());
    EXPECT_EQ(g_calls, (Calls{"a"}));
}

TYPED_TEST(EventDispatcherKeyTest, RemovingTakesOutTheLastEqualEntry) {
    this->Bus->RegisterListener(this->Key(), this->A.Callback());
    this->Bus->RegisterListener(this->Key(), this->B.Callback());
    this->Bus->RegisterListener(this->Key(), this->A.Callback());
    this->Bus->RemoveListener(this->Key(), this->A.Callback());
    this->Bus->PostEvent(this->Key());
    // From a, b, a the removal leaves a, b. Taking out the first match would leave b, a, so the
    // order tells the two apart.
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
}

TYPED_TEST(EventDispatcherKeyTest, AnEmptiedKeyKeepsItsEntryUntilTheNextPostDropsIt) {
    this->Bus->RegisterListener(this->Key(), this->A.Callback());
    this->Bus->RemoveListener(this->Key(), this->A.Callback());
    // HasEntry reports whether the key is in the table, not whether it has listeners; here the
    // list under it is already empty.
    EXPECT_TRUE(this->Bus->HasEntry(this->Key()));

    this->Bus->PostEvent(this->Key());
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(this->Bus->HasEntry(this->Key()));

    this->Bus->RegisterListener(this->Key(), this->A.Callback());
    this->Bus->PostEvent(this->Key());
    EXPECT_EQ(g_calls, (Calls{"a"})) << "the key works again after its entry was dropped";
}

TYPED_TEST(EventDispatcherKeyTest, AKeyWithoutAnEntryIgnoresPostsAndRemovals) {
    this->Bus->RemoveListener(this->Key(), this->A.Callback());
    this->Bus->PostEvent(this->Key());
    // Neither call may create the entry as a side effect, as an indexing look-up in a map would.
    EXPECT_FALSE(this->Bus->HasEntry(this->Key()));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventDispatcherTest, ClearAllListenerEmptiesBothTables) {
    Bus->RegisterListener(QFEventID::CoinChanged, A.Callback());
    Bus->RegisterListener("UpdateFreeSkip", A.Callback());
    Bus->ClearAllListener();
    EXPECT_FALSE(Bus->HasEntry(QFEventID::CoinChanged));
    EXPECT_FALSE(Bus->HasEntry("UpdateFreeSkip"));
    Bus->PostEvent(QFEventID::CoinChanged);
    Bus->PostEvent("UpdateFreeSkip");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventDispatcherTest, RemovalMatchesTheSameTargetAndMethodOnly) {
    // A wrapped lambda offers no object and method to compare. Copies of this one EventCallback
    // must match each other, while a second lambda with the same body must not.
    const EventCallback wrapped = [](const std::any&) { g_calls.push_back("lambda"); };
    struct Case {
        const char* name;
        EventCallback registered;
        EventCallback removal;
        bool removed;
    } cases[] = {
        {"a freshly made callback for the same object and method", A.Callback(), A.Callback(), true},
        {"the same method on another object", A.Callback(), B.Callback(), false},
        {"another method on the same object", A.Callback(), EventCallback::Bind<&Listener::OnOther>(&A),
         false},
        {"a copy of a wrapped callable", wrapped, wrapped, true},
        {"an identical callable wrapped again", wrapped, [](const std::any&) { g_calls.push_back("lambda"); },
         false},
    };
    for (const Case& c : cases) {
        // The cases share one bus, and a removal that does not match leaves its listener
        // registered. Without this the next case would hear it.
        Bus->ClearAllListener();
        Bus->RegisterListener("UpdateFreeSkip", c.registered);
        Bus->RemoveListener("UpdateFreeSkip", c.removal);
        g_calls.clear();
        Bus->PostEvent("UpdateFreeSkip");
        // An empty log means that the removal matched, so it is compared directly with the
        // expected flag.
        EXPECT_EQ(g_calls.empty(), c.removed) << c.name;
    }
}

TEST_F(EventDispatcherTest, PayloadReachesListenersThatTakeIt) {
    Bus->RegisterListener("ForceDisplayCurrency", EventCallback::Bind<&Listener::OnPayload>(&A));
    Bus->RegisterListener("ForceDisplayCurrency", A.Callback());
    Bus->PostEvent("ForceDisplayCurrency", std::pair<int, int>(0, 250));
    EXPECT_EQ(g_calls, (Calls{"a", "a"})) << "a listener without a parameter hears it too";
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type has
    // to be exactly std::pair<int, int>, as posted.
    const auto* shown = std::any_cast<std::pair<int, int>>(&A.LastPayload);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->second, 250);

    Bus->RegisterListener(QFEventID::LoadSongSuccess, EventCallback::Bind<&Listener::OnPayload>(&B));
    // Filled beforehand so that an empty payload afterwards proves that OnPayload ran and
    // overwrote it; a fresh std::any would be empty anyway.
    B.LastPayload = 1;
    Bus->PostEvent(QFEventID::LoadSongSuccess);
    EXPECT_FALSE(B.LastPayload.has_value()) << "numbered events carry no payload";
}

TEST_F(EventDispatcherTest, KeysAreSeparateAndStringsAreCaseSensitive) {
    Bus->RegisterListener("UpdateFreeSkip", A.Callback());
    Bus->RegisterListener(QFEventID::CoinChanged, B.Callback());
    // Three near misses: a string in the wrong case, a numbered key's name posted as a string, and
    // a different numbered key.
    Bus->PostEvent("updatefreeskip");
    Bus->PostEvent("CoinChanged");
    Bus->PostEvent(QFEventID::LoadSongSuccess);
    EXPECT_TRUE(g_calls.empty());
    Bus->PostEvent(QFEventID::CoinChanged);
    EXPECT_EQ(g_calls, (Calls{"b"}));
}

// A listener that changes the listeners while a post is delivered.
TEST_F(EventDispatcherTest, ListenersRemovedDuringAPostStillHearItButNotTheNext) {
    A.Hook = [this] { Bus->RemoveListener("UpdateFreeSkip", B.Callback()); };
    Bus->RegisterListener("UpdateFreeSkip", A.Callback());
    Bus->RegisterListener("UpdateFreeSkip", B.Callback());
    Bus->PostEvent("UpdateFreeSkip");
    // A removes B before B's turn, yet B is still called: delivery follows the listeners as they
    // stood when the post began.
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
    g_calls.clear();
    Bus->PostEvent("UpdateFreeSkip");
    EXPECT_EQ(g_calls, (Calls{"a"}));
}

TEST_F(EventDispatcherTest, ListenersAddedDuringAPostHearOnlyTheNext) {
    A.Hook = [this] { Bus->RegisterListener("UpdateFreeSkip", B.Callback()); };
    Bus->RegisterListener("UpdateFreeSkip", A.Callback());
    Bus->PostEvent("UpdateFreeSkip");
    EXPECT_EQ(g_calls, (Calls{"a"}));
    // Left in place, the hook would register B once more on every post.
    A.Hook = nullptr;
    g_calls.clear();
    Bus->PostEvent("UpdateFreeSkip");
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
}

TEST_F(EventDispatcherTest, AListenerRemovingItselfAndClearingEverythingDoesNotBreakTheDelivery) {
    A.Hook = [this] {
        Bus->RemoveListener("UpdateFreeSkip", A.Callback());
        Bus->ClearAllListener();
    };
    Bus->RegisterListener("UpdateFreeSkip", A.Callback());
    Bus->RegisterListener("UpdateFreeSkip", B.Callback());
    Bus->PostEvent("UpdateFreeSkip");
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
    // The post must not put the key back when it finishes after the table was cleared beneath it.
    EXPECT_FALSE(Bus->HasEntry("UpdateFreeSkip"));
}

TEST_F(EventDispatcherTest, APostFromInsideAPostIsDeliveredWholeBeforeTheOuterGoesOn) {
    bool reposted = false;
    A.Hook = [&] {
        // std::exchange returns the old value, so only the first run posts again. Without the
        // guard, A would post to itself without end.
        if (std::exchange(reposted, true))
            return;
        Bus->PostEvent("UpdateFreeSkip");
        Bus->PostEvent(QFEventID::CoinChanged);
    };
    Listener c{"c"};
    Bus->RegisterListener("UpdateFreeSkip", A.Callback());
    Bus->RegisterListener("UpdateFreeSkip", B.Callback());
    Bus->RegisterListener(QFEventID::CoinChanged, c.Callback());
    Bus->PostEvent("UpdateFreeSkip");
    // The outer post calls a, whose hook posts again: that inner post gives a and b, the numbered
    // event gives c, and only then does the outer post reach its own b.
    EXPECT_EQ(g_calls, (Calls{"a", "a", "b", "c", "b"}));
}

TEST_F(EventDispatcherTest, AThrowingListenerStopsThatPostOnlyAndTheBusStaysUsable) {
    bool fail = true;
    A.Hook = [&] {
        if (fail)
            throw std::runtime_error("listener failed");
    };
    Bus->RegisterListener("UpdateFreeSkip", A.Callback());
    Bus->RegisterListener("UpdateFreeSkip", B.Callback());
    // The exception passes through PostEvent to the caller, and b, next in line, is not called.
    EXPECT_THROW(Bus->PostEvent("UpdateFreeSkip"), std::runtime_error);
    EXPECT_EQ(g_calls, (Calls{"a"}));

    fail = false;
    g_calls.clear();
    Bus->PostEvent("UpdateFreeSkip");
    // The same two listeners are still registered, and nothing of the interrupted delivery holds
    // back this one.
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
}

TEST_F(EventDispatcherTest, PostingToWarmKeysAllocatesNothing) {
    Listener c{"c"};
    for (Listener* l : {&A, &B, &c}) {
        Bus->RegisterListener("UpdateFreeSkip", EventCallback::Bind<&Listener::OnOther>(l));
        Bus->RegisterListener(QFEventID::CoinChanged, EventCallback::Bind<&Listener::OnOther>(l));
    }
    // The log must not grow while counting: 2 warm-up posts and 10 measured ones, with 3 listeners
    // each, add 36 entries, which fit in 64.
    g_calls.reserve(64);
    // One uncounted post per key lets the bus set up whatever it keeps for later posts.
    Bus->PostEvent("UpdateFreeSkip");
    Bus->PostEvent(QFEventID::CoinChanged);

    const std::uint64_t before = Engine::AllocCounter::Total();
    for (int i = 0; i < 5; ++i) {
        Bus->PostEvent("UpdateFreeSkip");
        Bus->PostEvent(QFEventID::CoinChanged);
    }
    EXPECT_EQ(Engine::AllocCounter::Total() - before, 0u);
}

// The form components use: listen while enabled, through the extension calls.
class FreeSkipBadge : public Engine::Behaviour {
  public:
    int Heard = 0;

  protected:
    void OnEnable() override { RegisterListener(this, "UpdateFreeSkip", Callback()); }
    void OnDisable() override { RemoveListener(this, "UpdateFreeSkip", Callback()); }

  private:
    void OnUpdateFreeSkip() { ++Heard; }
    // OnEnable and OnDisable each make their own callback here, so both must bind the same method
    // for the removal to match.
    EventCallback Callback() { return EventCallback::Bind<&FreeSkipBadge::OnUpdateFreeSkip>(this); }
};

TEST_F(EventDispatcherTest, ComponentsListenWhileEnabledThroughTheExtension) {
    Engine::Node* node = Engine::Node::Create("Badge");
    auto* badge = node->AddComponent<FreeSkipBadge>();
    PostEvent(badge, "UpdateFreeSkip");
    EXPECT_EQ(badge->Heard, 1);

    // Deactivating the node has to run OnDisable, which takes the listener off the bus, so Heard
    // stays at 1.
    node->SetActive(false);
    PostEvent(badge, "UpdateFreeSkip");
    EXPECT_EQ(badge->Heard, 1);
    EXPECT_EQ(EventDispatcher::Instance(), Bus);
}

} // namespace
