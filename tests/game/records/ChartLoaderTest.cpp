/*
 * Checks which chart bytes turn into a chart, which are refused, and what the refusal says. Text
 * goes through ChartLoader::Load, and the tests look at the chart and the error text it returns;
 * charts built in memory go straight to IsPlayable. ParseCount is a running total, so a test reads
 * it before and after a load and compares the two. A refusal over content costs one parse, while a
 * refusal over the byte or event cap costs none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/records/ChartLoader.h"

using Quillfen::Purrvale::ChartLoader;
using Quillfen::Purrvale::SongMusicDataModel;

namespace {

TEST(ChartLoaderTest, AChartFileReadsWithEveryFieldAndMissingKeysAtZero) {
    const ChartLoader::Result read = ChartLoader::Load(R"({
        "SongName": "Two Steps", "DurationNote": 0.6, "TilePerSecond": 1.5,
        "eventList": [
            {"StartTime": 4.2, "EndTime": 4.8, "IsDuet": true, "IsBig": true, "NoteCount": 2},
            {"StartTime": 5.0}
        ],
        "Unknown": "ignored"
    })");
    // An assertion, not an expectation, because the lines below dereference the chart and must not
    // run without one.
    ASSERT_TRUE(read.Chart) << read.Error;
    EXPECT_TRUE(read.Error.empty());
    const SongMusicDataModel& chart = *read.Chart;
    EXPECT_EQ(chart.SongName, "Two Steps");
    EXPECT_FLOAT_EQ(chart.DurationNote, 0.6f);
    EXPECT_FLOAT_EQ(chart.TilePerSecond, 1.5f);
    ASSERT_EQ(chart.eventList.size(), 2u);
    EXPECT_FLOAT_EQ(chart.eventList[0].StartTime, 4.2f);
    EXPECT_FLOAT_EQ(chart.eventList[0].EndTime, 4.8f);
    EXPECT_TRUE(chart.eventList[0].IsDuet && chart.eventList[0].IsBig);
    EXPECT_EQ(chart.eventList[0].NoteCount, 2);
    EXPECT_FLOAT_EQ(chart.eventList[1].StartTime, 5.0f);
    // Compared exactly: a missing key leaves the field at zero itself, not at a rounded value near
    // it.
    EXPECT_EQ(chart.eventList[1].EndTime, 0.0f);
    EXPECT_FALSE(chart.eventList[1].IsDuet);
}

TEST(ChartLoaderTest, BytesThatCannotBePlayedGiveNoChartAndSayWhy) {
    // Says is a fragment the error must contain, so the full wording may change as long as it
    // still names the cause. The number 1e39 is valid JSON and fits a double, but is above the
    // largest float, about 3.4e38.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Says;
    } cases[] = {
        {"no bytes", "", "does not parse"},
        {"an error page", "<html><body>Service unavailable</body></html>", "does not parse"},
        {"cut off", R"({"DurationNote": 0.5, "eventList": [{"StartTime": 1)", "does not parse"},
        {"not an object", R"([{"StartTime": 1}])", "does not parse"},
        {"no event list", R"({"DurationNote": 0.5})", "no events"},
        {"an empty event list", R"({"DurationNote": 0.5, "eventList": []})", "no events"},
        {"no DurationNote", R"({"eventList": [{"StartTime": 1}]})", "DurationNote"},
        {"a zero DurationNote", R"({"DurationNote": 0, "eventList": [{"StartTime": 1}]})", "DurationNote"},
        {"a negative DurationNote", R"({"DurationNote": -0.5, "eventList": [{"StartTime": 1}]})",
         "DurationNote"},
        // A value that does not fit its field leaves it at zero.
        {"a DurationNote as text", R"({"DurationNote": "0.5", "eventList": [{"StartTime": 1}]})",
         "DurationNote"},
        {"a DurationNote past any float", R"({"DurationNote": 1e39, "eventList": [{"StartTime": 1}]})",
         "DurationNote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Earlier loads in the same process have already raised the count, so only the difference
        // belongs to this case.
        const std::uint64_t before = ChartLoader::ParseCount();
        const ChartLoader::Result read = ChartLoader::Load(c.Bytes);
        EXPECT_FALSE(read.Chart);
        EXPECT_NE(read.Error.find(c.Says), std::string::npos) << read.Error;
        // A refused chart was still read once, and only once.
        EXPECT_EQ(ChartLoader::ParseCount() - before, 1u);
    }
}

// Charts made in memory (a tool's, or one a caller assembled) meet the same rule; some of
// its breaches no chart file can express.
TEST(ChartLoaderTest, TheRuleRefusesChartsWithoutAFiniteSpeedOrStart) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Builds a chart of two events. The first one is sound, so a bad second start must be reported
    // under its zero-based index, as "event 1".
    auto chart = [](float durationNote, float secondStart) {
        SongMusicDataModel made;
        made.DurationNote = durationNote;
        made.eventList = {{.StartTime = 1.0f}, {.StartTime = secondStart}};
        return made;
    };
    // The same builder with finite values passes, which pins each refusal below on the one value
    // that was changed.
    EXPECT_TRUE(ChartLoader::IsPlayable(chart(0.5f, 2.0f)));
    const struct {
        const char* Name;
        SongMusicDataModel Chart;
        const char* Says;
    } cases[] = {
        {"an endless DurationNote", chart(inf, 2.0f), "DurationNote"},
        {"a NaN DurationNote", chart(nan, 2.0f), "DurationNote"},
        {"an event at infinity", chart(0.5f, inf), "event 1"},
        {"an event at NaN", chart(0.5f, nan), "event 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string why;
        EXPECT_FALSE(ChartLoader::IsPlayable(c.Chart, &why));
        EXPECT_NE(why.find(c.Says), std::string::npos) << why;
        // The reason is optional: leaving out the pointer must give the same verdict.
        EXPECT_FALSE(ChartLoader::IsPlayable(c.Chart)) << "without asking why";
    }
}

// A chart of `events` small events, with the rest of `bytes` (if given) spaces at the end.
std::string ChartOf(std::size_t events, std::size_t bytes = 0, const std::string& name = "") {
    // The name is pasted in as it stands, so a caller must already have escaped it for JSON.
    std::string text = R"({"SongName": ")" + name + R"(", "DurationNote": 0.5, "eventList": [)";
    for (std::size_t i = 0; i < events; ++i)
        text += i == 0 ? R"({"StartTime":1})" : R"(,{"StartTime":1})";
    text += "]}";
    // Spaces after the closing brace are legal JSON, so padding sets the exact size without
    // changing the chart. Text that is already long enough is left alone, which is why the default
    // of 0 adds nothing.
    if (text.size() < bytes)
        text.append(bytes - text.size(), ' ');
    return text;
}

TEST(ChartLoaderTest, ChartsOverTheCapsAreRefusedWithoutBeingParsed) {
    // Each cap is tried at its limit and one past it, so an off-by-one in either direction fails.
    // The name in the last case holds twice as many braces as events are allowed, then an escaped
    // quote and one more brace: a count that ignored strings, or took the escaped quote for the
    // end of the string, would go wrong.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Says; // empty: it loads
    } cases[] = {
        {"at the byte cap", ChartOf(1, ChartLoader::MAX_BYTES), ""},
        {"one byte over", ChartOf(1, ChartLoader::MAX_BYTES + 1), "larger than"},
        {"at the event cap", ChartOf(ChartLoader::MAX_EVENTS), ""},
        {"one event over", ChartOf(ChartLoader::MAX_EVENTS + 1), "more than"},
        // Braces inside text are not events.
        {"a name full of braces", ChartOf(1, 0, std::string(ChartLoader::MAX_EVENTS * 2, '{') + "\\\"{"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::uint64_t before = ChartLoader::ParseCount();
        const ChartLoader::Result read = ChartLoader::Load(c.Bytes);
        if (*c.Says == '\0') {
            EXPECT_TRUE(read.Chart) << read.Error;
            continue;
        }
        EXPECT_FALSE(read.Chart);
        EXPECT_NE(read.Error.find(c.Says), std::string::npos) << read.Error;
        // An unchanged total shows that the cap was applied before any parsing work was done.
        EXPECT_EQ(ChartLoader::ParseCount(), before) << "refused before the parse";
    }
}

} // namespace
