/*
 * Pins down which events the tracking calls store, under which names and with which parameters,
 * types and order. The tests call the tracking manager directly or through the profile, game and
 * storage managers, then read the rows back from analytics.sqlite. Parameters are compared as
 * parsed JSON, so spacing in the expected text does not matter while the order of the list does.
 * Song orders, accumulated counts and sent checkpoints are kept per install, so within a test a
 * call can build on those before it, and Restart() shows what outlives a launch.
 */
#include <functional>
#include <optional>

#include "engine/core/Json.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/StorageManager.h"
#include "tests/game/services/analytics/TrackingTest.h"

using namespace Quillfen::Purrvale;

namespace {

// Text that does not parse is reported as a failure and becomes an empty value, so the test goes
// on instead of dereferencing an empty optional.
Engine::Json Parsed(std::string_view text) {
    std::optional<Engine::Json> json = Engine::ParseJson(text);
    EXPECT_TRUE(json) << text;
    return json ? *json : Engine::Json();
}

class TrackingEventsTest : public TrackingTest {
  protected:
    // The parameters of the only (or the latest) event of that name, as JSON.
    Engine::Json LatestParameters(const std::string& eventName) const {
        const std::vector<std::string> all = ParametersOf(eventName);
        if (all.empty()) {
            ADD_FAILURE() << "no event " << eventName;
            return {};
        }
        // ParametersOf() lists the events in the order they were logged, so the last is the
        // latest.
        return Parsed(all.back());
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& row : Events())
            names.push_back(row[0]);
        return names;
    }
    // One parameter's value in the latest event of that name.
    Engine::Json Value(const std::string& eventName, std::string_view parameterName) const {
        // For an event that was never logged the loop has nothing to walk, and a second failure
        // follows the one from LatestParameters().
        for (const Engine::Json& parameter : LatestParameters(eventName))
            if (parameter["name"] == parameterName)
                return parameter["value"];
        ADD_FAILURE() << eventName << " has no parameter " << parameterName;
        return {};
    }
};

// The price type is what events report as song_unlock_type: the default shows up as Free, and
// PriceType::Ads as Ads.
SongDataModel Song(int id, std::string name, PriceType unlock = PriceType::Free) {
    SongDataModel song;
    song.ID = id;
    song.SongNameDownload = std::move(name);
    song.Price = ItemPrice{unlock, 0};
    return song;
}

// One row of the table below: Log makes the call, and the latest event named EventName must then
// hold exactly Parameters. What only labels a failure.
struct ParameterCase {
    const char* What;
    std::function<void()> Log;
    const char* EventName;
    const char* Parameters;
};

} // namespace

TEST_F(TrackingEventsTest, EachOperationStoresItsParametersInOrderWithTheirTypes) {
    // The managers that report through tracking are there before it, as in the managers prefab.
    ProfileManager::Instance()->Initialize();
    GameManager::Instance();
    StorageManager::Instance();
    Tracking();
    // The cases run in this order against one store and one set of counters, so a case added among
    // them can change the orders or counts that later ones expect. song_fail comes without a
    // LogSongStart() before it, hence its empty play type and the mode normal.
    const std::vector<ParameterCase> cases = {
        {"coins earned, through the profile",
         [] { ProfileManager::Instance()->CurrencyCoinEarn(20, "result", 3); }, "earn_virtual_currency",
         R"([{"name":"virtual_currency_name","type":"text","value":"coin"},{"name":"value","type":"integer","value":20},
             {"name":"source","type":"text","value":"result"},{"name":"level","type":"integer","value":3}])"},
        {"free skips spent, through the profile",
         [] { ProfileManager::Instance()->CurrencyFreeskipSpend(1, "continue", 2); },
         "spend_virtual_currency",
         R"([{"name":"virtual_currency_name","type":"text","value":"skipads"},{"name":"value","type":"integer","value":1},
             {"name":"item_name","type":"text","value":"continue"},{"name":"level","type":"integer","value":2}])"},
        {"ad impression",
         [] { Tracking().LogAdImpression("mediation", "house", "rewarded_1", "REWARDED", 0.25, "USD"); },
         "ad_impression",
         R"([{"name":"ad_platform","type":"text","value":"mediation"},{"name":"ad_source","type":"text","value":"house"},
             {"name":"ad_unit_name","type":"text","value":"rewarded_1"},{"name":"ad_format","type":"text","value":"REWARDED"},
             {"name":"value","type":"double","value":0.25},{"name":"currency","type":"text","value":"USD"}])"},
        {"one double", [] { Tracking().LogEvent("e_double", "value", 2.5); }, "e_double",
         R"([{"name":"value","type":"double","value":2.5}])"},
        {"a bare value is the id", [] { Tracking().LogEvent("e_id", "pack_3"); }, "e_id",
         R"([{"name":"id","type":"text","value":"pack_3"}])"},
        {"five texts are two pairs",
         [] {
             // Read as name and value in turn: a with 1, b with 2. The fifth text has no partner
             // and is dropped, whereas LogEventAccumulated() sends nothing at all for an odd list.
             Tracking().LogEvent("e_pairs", std::vector<std::string>{"a", "1", "b", "2", "c"});
         },
         "e_pairs", R"([{"name":"a","type":"text","value":"1"},{"name":"b","type":"text","value":"2"}])"},
        {"accumulated song event",
         [] { Tracking().LogSongEvent("song_start", Song(100001, "twinkle"), MusicGameID::Mewtune); },
         "song_start",
         R"([{"name":"song_name","type":"text","value":"twinkle"},{"name":"song_mode","type":"text","value":"Mewtune"},
             {"name":"connection","type":"text","value":"offline"},{"name":"accumulated_count","type":"integer","value":0}])"},
        {"long song event", [] { Tracking().LogSongFail(Song(100001, "twinkle"), 64, 212, "miss"); },
         "song_fail",
         R"([{"name":"song_name","type":"text","value":"twinkle"},{"name":"song_unlock_type","type":"text","value":"Free"},
             {"name":"song_play_type","type":"text","value":""},{"name":"song_mode","type":"text","value":"normal"},
             {"name":"song_order","type":"integer","value":1},{"name":"song_progress","type":"integer","value":64},
             {"name":"song_last_note","type":"integer","value":212},{"name":"die_reason","type":"text","value":"miss"},
             {"name":"connection","type":"text","value":"offline"},{"name":"accumulated_count","type":"integer","value":0}])"},
        {"stars collected, as text", [] { Tracking().LogStarCollect(3, MusicGameID::Mewtune, "twinkle"); },
         "star_collected",
         R"([{"name":"value","type":"text","value":"3"},{"name":"song_name","type":"text","value":"twinkle"},
             {"name":"song_mode","type":"text","value":"Mewtune"}])"},
        {"stars spent, as text", [] { Tracking().LogStarSpend(40); }, "star_spend",
         R"([{"name":"value","type":"text","value":"40"}])"},
        {"decorated map", [] { Tracking().LogPassDecorateMap(2, 1); }, "decorate_pass_map",
         R"([{"name":"id","type":"text","value":"7"}])"},
        {"booster earned", [] { Tracking().LogBoosterEarn("magnet", 2, "shop", 4); }, "booster_earn",
         R"([{"name":"id","type":"text","value":"magnet"},{"name":"value","type":"integer","value":2},
             {"name":"source","type":"text","value":"shop"},{"name":"level","type":"integer","value":4}])"},
        {"booster spent during the current song",
         [] {
             // LogBoosterSpend() is given no song; the lullaby in the expected parameters comes
             // from CurrentSong, which has to be set first.
             GameManager::Instance()->CurrentSong = Song(100002, "lullaby");
             Tracking().LogBoosterSpend("shield");
         },
         "booster_spend",
         R"([{"name":"name","type":"text","value":"shield"},{"name":"song_name","type":"text","value":"lullaby"}])"},
        {"a manager's event with one parameter, through its hook",
         [] { GameManager::Instance()->LogEvent("user_location_detected", "location", "global"); },
         "user_location_detected", R"([{"name":"location","type":"text","value":"global"}])"},
        {"a manager's event without parameters, through its hook",
         [] { StorageManager::Instance()->LogEvent("download_file_cancel", "", ""); }, "download_file_cancel",
         "[]"},
        {"tutorial, on the first day after two song starts",
         [] {
             // The number comes back in level_start as the text "2". Setting the counter here also
             // makes the case independent of the song events logged above.
             Engine::PrefsStore::Instance().SetInt("song_start", 2);
             Tracking().LogTutorial("tutorial_begin");
         },
         "tutorial_begin",
         R"([{"name":"day_played","type":"text","value":"0"},{"name":"level_start","type":"text","value":"2"}])"},
    };
    for (const ParameterCase& c : cases) {
        // The comparison follows each call at once, since LatestParameters() sees only the last
        // event of a name.
        c.Log();
        EXPECT_EQ(LatestParameters(c.EventName), Parsed(c.Parameters)) << c.What;
    }
    // One LogAdImpression() call stores two events, and both must carry the same parameters.
    EXPECT_EQ(ParametersOf("qf_ad_impression"), ParametersOf("ad_impression"));
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt("song_start"), 2)
        << "the tutorial only reads the counter";
}

TEST_F(TrackingEventsTest, AnAdImpressionGoesOutAsTheFrameworkEventFirst) {
    // An impression worth 0.0 still stores both events.
    Tracking().LogAdImpression("mediation", "house", "rewarded_1", "REWARDED", 0.0, "USD");
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"qf_ad_impression", "ad_impression"}));
}

TEST_F(TrackingEventsTest, AccumulatedEventsCountPerInstallAndAnOddListSendsNothing) {
    // The count is that of the earlier sends, so the first event carries 0.
    Tracking().LogEventAccumulated("game_open", {});
    // Three texts leave stray without a value: no event is stored and the counter stays, so the
    // next good call gets 1 rather than 2.
    Tracking().LogEventAccumulated("game_open", {"source", "icon", "stray"});
    // Turns the connection parameter from offline, which the table of cases above expects, to
    // online.
    Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Tracking().LogEventAccumulated("game_open", {"source", "icon"});
    Restart();
    Tracking().LogEventAccumulated("game_open", {});

    EXPECT_EQ(EventNames(), (std::vector<std::string>(3, "game_open")));
    const std::vector<std::string> all = ParametersOf("game_open");
    // accumulated_count is the last parameter, so back() finds it however many come before it.
    std::vector<Engine::Json> counts;
    for (const std::string& text : all)
        counts.push_back(Parsed(text).back()["value"]);
    EXPECT_EQ(counts, (std::vector<Engine::Json>{0, 1, 2}))
        << "the odd list counted nothing; a restart keeps counting";
    EXPECT_EQ(Parsed(all[1]), Parsed(R"([{"name":"source","type":"text","value":"icon"},
        {"name":"connection","type":"text","value":"online"},{"name":"accumulated_count","type":"integer","value":1}])"));
}

TEST_F(TrackingEventsTest, TheFirstFiftySongsGetAnOrderEventAndLaterOnesOnlyAnOrder) {
    // Songs 1001 to 1051 get the orders 1 to 51 as they are first started, one more than there are
    // order events.
    for (int song = 1; song <= 51; ++song)
        Tracking().LogSongStart(Song(1000 + song, "song" + std::to_string(song)), "home", "");
    // Song 1001 keeps its order 1: this is the 52nd song_start, but it takes no new order, so
    // max_index_of_song stays at 51.
    Tracking().LogSongStart(Song(1001, "song1"), "result", "");

    int orderEvents = 0;
    for (const std::string& name : EventNames())
        orderEvents += name.starts_with("y_play_song_with_order_");
    EXPECT_EQ(orderEvents, 50) << "a replayed song gets no second order event";
    EXPECT_EQ(LatestParameters("y_play_song_with_order_50"),
              Parsed(R"([{"name":"song_name","type":"text","value":"song50"}])"));
    EXPECT_TRUE(ParametersOf("y_play_song_with_order_51").empty());

    const std::vector<std::string> starts = ParametersOf("song_start");
    ASSERT_EQ(starts.size(), 52u);
    // Index 4 holds the song's order. starts[50] is the first start of the 51st song, and
    // starts[51] is the replay of the first.
    EXPECT_EQ(Parsed(starts[50])[4]["value"], 51) << "song 51's events still carry its order";
    EXPECT_EQ(Parsed(starts[51])[4]["value"], 1);
    // The song had one earlier start, so its count is 1 although song_start was sent 51 times
    // before: the count is kept per song.
    EXPECT_EQ(Parsed(starts[51]).back()["value"], 1) << "the song's own start counter";
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt("max_index_of_song"), 51);
}

TEST_F(TrackingEventsTest, ASongGivenItsOrderByAQueryGetsNoOrderEventLater) {
    // Asking for an order is no mere read: the first call for song 7 assigns it 1 and the second
    // finds that again. LogSongOrder() then meets a song that has its order and sends nothing, and
    // song 8 gets the next number, 2.
    EXPECT_EQ(TrackingManager::GetSongOrder(7), 1);
    EXPECT_EQ(TrackingManager::GetSongOrder(7), 1);
    Tracking().LogSongOrder(Song(7, "seven"));
    EXPECT_EQ(TrackingManager::GetSongOrder(8), 2);
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(TrackingEventsTest, ASongRunKeepsThePlayTypeAndModeOfItsStart) {
    const SongDataModel five = Song(5, "five", PriceType::Ads);
    // The empty mode is reported as normal.
    Tracking().LogSongStart(five, "next_song", "");
    // LogSongEnd() and LogSongCompleted() are given no play type or mode, so what they report must
    // have been kept from the last LogSongStart(). The replay in hard mode replaces it for the
    // second completion.
    Tracking().LogSongEnd(five, 100, 80, "win");
    Tracking().LogSongCompleted(five);
    Tracking().LogSongStart(five, "replay", "hard");
    Tracking().LogSongCompleted(five);

    EXPECT_EQ(Value("song_end", "song_unlock_type"), "Ads");
    EXPECT_EQ(Value("song_end", "song_mode"), "normal");
    EXPECT_EQ(Value("song_end", "song_play_type"), "next_song");
    const std::vector<std::string> completed = ParametersOf("song_completed");
    ASSERT_EQ(completed.size(), 2u);
    // In song_completed the mode is at index 1 and the play type at index 3.
    EXPECT_EQ(Parsed(completed[0])[1]["value"], "normal");
    EXPECT_EQ(Parsed(completed[1])[1]["value"], "hard");
    EXPECT_EQ(Parsed(completed[1])[3]["value"], "replay");
}

TEST_F(TrackingEventsTest, EachCheckpointIsSentOncePerInstallUpToTwenty) {
    // 3 comes twice and is sent once, 7 is padded to 07, 20 is still sent, and 21 and -1 are
    // dropped. The 3 after the restart shows that what was sent is remembered across launches.
    for (int index : {3, 3, 7, 20, 21, -1})
        Tracking().LogCheckpoint(index);
    Restart();
    Tracking().LogCheckpoint(3);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"checkpoint_03", "checkpoint_07", "checkpoint_20"}));
    EXPECT_EQ(ParametersOf("checkpoint_03"), std::vector<std::string>{"[]"});
}

TEST_F(TrackingEventsTest, LifetimeValueNamesRoundTheConfiguredThresholds) {
    const Quillfen::QFGameConfig& config = *Quillfen::QFGameConfig::Instance();
    // Each day expects ten names, from 010 to 100 in that order, so ListLTVCheckpoint must hold
    // ten values that round to these percentages. A change to the configured list has to be
    // matched here.
    std::vector<std::string> expected;
    for (int day : config.ListLTVDay) {
        for (double checkpoint : config.ListLTVCheckpoint)
            Tracking().LogLTVCheckPoint(day, checkpoint);
        for (const char* percent : {"010", "020", "030", "040", "050", "060", "070", "080", "090", "100"})
            expected.push_back("LTV_D" + std::to_string(day) + "_" + percent);
    }
    // A fraction becomes a percentage of three digits: 0.05 gives 005.
    Tracking().LogLTVCheckPoint(3, 0.05);
    expected.push_back("LTV_D3_005");
    EXPECT_EQ(EventNames(), expected);
}

TEST_F(TrackingEventsTest, NamesAndValuesThatLookLikeSqlAreStoredAsTheyAre) {
    // The quotes would close an SQL literal if these texts were pasted into a statement. Logging
    // another event afterwards shows that the table is still there and takes rows.
    const std::string name = "x'); DROP TABLE events; --";
    const std::string value = "'; DELETE FROM events WHERE '1'='1";
    Tracking().LogEvent(name, "it's", value);
    Tracking().LogEvent("after");
    EXPECT_EQ(Events(), (Rows{{name, "pending"}, {"after", "pending"}}));
    EXPECT_EQ(LatestParameters(name),
              Parsed(R"([{"name":"it's","type":"text","value":"'; DELETE FROM events WHERE '1'='1"}])"));
}

TEST_F(TrackingEventsTest, TheParameterViewListsEachParameterOnARow) {
    Tracking().LogVirtualCurrencyEarn("coin", 20, "result", 3);
    // Positions count from zero, and Query() returns 20 and 3 as text while the type column still
    // says integer.
    const Rows rows =
        Query("analytics.sqlite",
              "SELECT event, position, name, type, value FROM event_parameters ORDER BY position");
    EXPECT_EQ(rows, (Rows{{"earn_virtual_currency", "0", "virtual_currency_name", "text", "coin"},
                          {"earn_virtual_currency", "1", "value", "integer", "20"},
                          {"earn_virtual_currency", "2", "source", "text", "result"},
                          {"earn_virtual_currency", "3", "level", "integer", "3"}}));
}

TEST_F(TrackingEventsTest, EachEventIsStampedInUtcAndEpochMillisecondsThatAgree) {
    Tracking().LogEvent("a");
    // substr counts from 1: characters 1 to 19 reach the whole second and 21 to 23 are the
    // milliseconds. For a text ending in 05.123Z, the epoch seconds times 1000 plus 123 must equal
    // time_ms, and SQLite gives 1 for a comparison that holds.
    const Rows rows =
        Query("analytics.sqlite", "SELECT time_utc, (unixepoch(substr(time_utc, 1, 19)) * 1000 + "
                                  "CAST(substr(time_utc, 21, 3) AS INTEGER)) = time_ms FROM events");
    ASSERT_EQ(rows.size(), 1u);
    // Only the sample's length counts here, not the moment it names.
    EXPECT_EQ(rows[0][0].size(), std::string("2024-01-16T09:30:05.123Z").size()) << rows[0][0];
    EXPECT_EQ(rows[0][0].back(), 'Z');
    EXPECT_EQ(rows[0][1], "1");
}
