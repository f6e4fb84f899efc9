/*
 * Checks that a replay survives being written to text and parsed back, that damaged text is
 * refused with a telling error, and that the chart hash reacts to timing. Sample() supplies the
 * one replay that the first two tests share. The refusal cases are edits of its written text, so
 * they depend on both its values and the exact way ToText prints them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/records/ReplayDataModel.h"

using namespace Quillfen::Purrvale;

namespace {

// The values are picked to be hard to keep: 0.1 + 0.2 is not the same double as 0.3, and NaN has
// no JSON number. Changing the format, steps, screen or input here also means changing the search
// texts in the refusal test.
ReplayDataModel Sample() {
    ReplayDataModel replay;
    replay.GameVersion = "2.0";
    replay.SongID = 100001;
    replay.SongName = "Twinkle Paws";
    replay.ChartHash = "0123456789abcdef";
    replay.Random = "1 2 3";
    replay.Start.FirstJoin = true;
    replay.Start.Coins = 200;
    replay.Start.MoveFactor = 1.68f;
    replay.Start.ScreenWidth = 540;
    replay.Start.ScreenHeight = 960;
    replay.Steps = {{120, 1.0 / 60}, {1, 0.0171}};
    replay.Clock = {0.1 + 0.2, std::nan(""), 2.5};
    Engine::InputStep press;
    press.T = 1.0 / 60;
    press.Kind = Engine::InputStep::Action::Press;
    press.From = {270, 700};
    replay.Input = {press};
    replay.Score = 17;
    replay.Stars = 2;
    return replay;
}

TEST(ReplayDataModelTest, AReplayReadsBackAsItWasWritten) {
    const ReplayDataModel written = Sample();
    std::string error;
    const auto read = ReplayDataModel::Parse(written.ToText(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->ChartHash, written.ChartHash);
    EXPECT_EQ(read->Random, written.Random);
    EXPECT_TRUE(read->Start.FirstJoin);
    EXPECT_EQ(read->Start.Coins, 200);
    EXPECT_EQ(read->Start.MoveFactor, 1.68f);
    EXPECT_EQ(read->Steps, written.Steps);
    // Each step is a frame count with its duration, so 120 + 1 frames.
    EXPECT_EQ(read->FrameCount(), 121);
    ASSERT_EQ(read->Clock.size(), 3u);
    EXPECT_EQ(read->Clock[0], 0.1 + 0.2) << "song clock readings come back to the bit";
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(read->Clock[1])) << "a frame without a clock stays one";
    ASSERT_EQ(read->Input.size(), 1u);
    EXPECT_EQ(read->Input[0].From, (Engine::Vec2{270, 700}));
    EXPECT_EQ(read->Score, 17);
}

TEST(ReplayDataModelTest, ABrokenReplayIsRefusedSayingWhatIsWrong) {
    const std::string text = Sample().ToText();
    // Changes the first match in a copy. If the search text is absent, find returns npos and
    // replace throws std::out_of_range, so an outdated case fails loudly instead of parsing an
    // unedited replay.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string edited = text;
        edited.replace(edited.find(from), from.size(), to);
        return edited;
    };
    struct Case {
        std::string Text;
        const char* Error;
    };
    // The error must also say where the trouble lies: the line for broken JSON, the key for a
    // wrong field, the index for an input step. An empty list of steps is well formed but still
    // refused, since it leaves nothing to play.
    const Case cases[] = {
        {text.substr(0, text.size() - 40), "damaged or cut short (not JSON at line 1"},
        {"", "damaged or cut short"},
        {"[1, 2]", "not a replay"},
        {replaced("\"format\":1", "\"format\":7"), "another format (7)"},
        {replaced("\"chart_hash\"", "\"chart\""), "\"chart_hash\" must be a text"},
        {replaced("[[120,", "[[0,"), "\"steps\" must hold [frames, seconds] pairs"},
        {replaced("\"screen\":[540,960]", "\"screen\":[540,-1]"), "start: \"screen\" must be a width"},
        {replaced("\"press\"", "\"tap_node\""), "input: step 1"},
        {replaced("[[120,0.016666666666666666],[1,0.0171]]", "[]"), "it has no frames"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayDataModel::Parse(c.Text, error)) << c.Error;
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    }
}

TEST(ReplayDataModelTest, TheChartHashFollowsTheNotesAndTheirTiming) {
    SongMusicDataModel chart;
    chart.DurationNote = 0.25f;
    chart.eventList = {{}, {}};
    chart.eventList[1].StartTime = 1.0f;
    const std::string hash = ReplayDataModel::HashChart(chart);
    EXPECT_EQ(hash.size(), 16u);
    // Hashing the same chart twice must agree, or a stored hash could never be matched later.
    EXPECT_EQ(ReplayDataModel::HashChart(chart), hash);
    SongMusicDataModel moved = chart;
    // A shift of one millisecond in a single event is enough to count as another chart.
    moved.eventList[1].StartTime = 1.001f;
    EXPECT_NE(ReplayDataModel::HashChart(moved), hash);
    SongMusicDataModel slower = chart;
    slower.DurationNote = 0.3f;
    EXPECT_NE(ReplayDataModel::HashChart(slower), hash);
}

} // namespace
