/*
 * Feeds simfile text built in memory to StepChartReader::Read and compares the notes it returns
 * with times worked out by hand. Sm wraps timing tags and the output of Measure into a complete
 * .sm text, and Taps turns a list of milliseconds into expected notes. The parameterized StepTimes
 * suite puts one check over a table of timing rules, while the two plain tests cover .ssc charts
 * with their own timing and the errors for text that cannot be played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records/StepChartReader.h"

namespace {

using namespace Quillfen::Purrvale;

// Start and end of each note in milliseconds.
using Times = std::vector<std::pair<double, double>>;

// Name also becomes the last part of the generated test's name, so it must be unique in the table
// and made of characters that gtest accepts there, with no spaces.
struct StepCase {
    const char* Name;
    std::string Text;
    Times Expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of StepCase;
// without it a failure would dump the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.Name;
}

// An .sm file with these song tags and one dance-single chart of these measures.
std::string Sm(const std::string& tags, const std::string& measures) {
    // The chart block has six fields parted by colons: steps type, an empty description,
    // difficulty, meter, radar values and the measures. The tags go before it, at song level.
    return "#TITLE:Song;\n#ARTIST:Band;\n#MUSIC:song.ogg;\n" + tags +
           "\n#NOTES:\n     dance-single:\n     :\n     Hard:\n     9:\n     0,0,0,0,0:\n" + measures +
           "\n;\n";
}

// Rows of one measure: each string one row, the measure's four beats split evenly.
std::string Measure(const std::vector<std::string>& rows) {
    std::string text;
    // The row count alone sets the spacing: 4 rows are a beat apart, 8 rows half a beat, 12 rows a
    // third. The caller adds the comma between measures.
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// One tap on each of beats 0 to 7, so at a steady 120 BPM they would fall at 0, 500 and so on up
// to 3500 ms; a timing tag shows as a departure from that.
const std::string QUARTERS =
    Measure({"1000", "1000", "1000", "1000"}) + "," + Measure({"1000", "1000", "1000", "1000"});

class StepTimes : public testing::TestWithParam<StepCase> {};

TEST_P(StepTimes, MatchTheFormatsRulesWithinAMillisecond) {
    const SourceRead read = StepChartReader::Read(GetParam().Text);
    ASSERT_TRUE(read.Ok()) << read.Error;
    ASSERT_EQ(read.Charts.size(), 1u);
    const auto& notes = read.Charts[0].Notes;
    // Has to stop the test on a mismatch, because the loop indexes the expected list by the note's
    // position.
    ASSERT_EQ(notes.size(), GetParam().Expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The reader gives seconds and the table holds milliseconds.
        EXPECT_NEAR(notes[i].Start * 1000, GetParam().Expected[i].first, 1.0) << "note " << i;
        EXPECT_NEAR(notes[i].End * 1000, GetParam().Expected[i].second, 1.0) << "note " << i;
    }
}

Times Taps(std::vector<double> ms) {
    Times times;
    for (double t : ms)
        times.push_back({t, t});
    return times;
}

// Worked values: at 120 BPM a beat lasts 500 ms. With a stop of -0.75 s at beat 1, time falls from
// 500 to -250 ms, beat 2 lands at 250 and beat 3 at 750. Beats 1 and 2 are dropped, so the second
// note played is at 750. In the warp case beat 3 is where the warp ends, and it is played at 500.
INSTANTIATE_TEST_SUITE_P(
    Sm, StepTimes,
    testing::Values(
        // A negative offset puts beat 0 that far into the audio.
        StepCase{"OffsetSign", Sm("#OFFSET:-0.100;\n#BPMS:0=120;", Measure({"1000", "0000", "0100", "0000"})),
                 Taps({100, 1100})},
        StepCase{"PositiveOffset",
                 Sm("#OFFSET:0.250;\n#BPMS:0=120;", Measure({"0000", "1000", "0000", "1000"})),
                 Taps({250, 1250})},
        StepCase{"SeveralTempos", Sm("#OFFSET:0;\n#BPMS:0=120,4=60;", QUARTERS),
                 Taps({0, 500, 1000, 1500, 2000, 3000, 4000, 5000})},
        // A stop pauses after the notes of its beat.
        StepCase{"Stop", Sm("#OFFSET:0;\n#BPMS:0=120;\n#STOPS:1=0.5;", QUARTERS),
                 Taps({0, 500, 1500, 2000, 2500, 3000, 3500, 4000})},
        // A delay pauses before them.
        StepCase{"Delay", Sm("#OFFSET:0;\n#BPMS:0=120;\n#DELAYS:1=0.5;", QUARTERS),
                 Taps({0, 1000, 1500, 2000, 2500, 3000, 3500, 4000})},
        // Beats 1 to 3 take no time, and their notes are not played.
        StepCase{"Warp", Sm("#OFFSET:0;\n#BPMS:0=120;\n#WARPS:1=2;", QUARTERS),
                 Taps({0, 500, 1000, 1500, 2000, 2500})},
        // Beats 1 to 2 run back half a second: their notes, and those until that time comes
        // again, are warped over.
        StepCase{"NegativeBpm", Sm("#OFFSET:0;\n#BPMS:0=120,1=-120,2=120;", QUARTERS),
                 Taps({0, 500, 1000, 1500, 2000, 2500})},
        StepCase{"NegativeStop", Sm("#OFFSET:0;\n#BPMS:0=120;\n#STOPS:1=-0.75;", QUARTERS),
                 Taps({0, 750, 1250, 1750, 2250, 2750})},
        // Holds and rolls end at their tail; mines, lifts and fakes are no notes; a row of two is a chord.
        StepCase{"HoldsRollsAndChords",
                 Sm("#OFFSET:0;\n#BPMS:0=120;", Measure({"2M00", "0L40", "3F00", "0030"}) + "," +
                                                    Measure({"1100", "0000", "0000", "0000"})),
                 {{0, 1000}, {500, 1500}, {2000, 2000}, {2000, 2000}}},
        StepCase{"EighthsAndTriplets",
                 Sm("#OFFSET:0;\n#BPMS:0=60;",
                    Measure({"1000", "1000", "0000", "0000", "0000", "0000", "0000", "0000"}) + "," +
                        Measure({"1000", "1000", "1000", "0000", "0000", "0000", "0000", "0000", "0000",
                                 "0000", "0000", "0000"})),
                 Taps({0, 500, 4000, 4333.333, 4666.667})}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.Name); });

// The first chart takes the song's 120 BPM and offset 0, so its second row is at 0.5 s. The second
// replaces both: offset -1 puts beat 0 at 1 s and 60 BPM puts beat 1 at 2 s. It names no music and
// keeps the song's, and its difficulty carries the steps type as a prefix.
TEST(StepChartReader, SscChartsMayBringTheirOwnTiming) {
    const std::string text = "#VERSION:0.83;\n#TITLE:Song;\n#MUSIC:song.ogg;\n#OFFSET:0;\n#BPMS:0=120;\n"
                             "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Easy;\n#NOTES:\n" +
                             Measure({"1000", "1000", "0000", "0000"}) +
                             ";\n#NOTEDATA:;\n#STEPSTYPE:dance-double;\n#DIFFICULTY:Challenge;\n#BPMS:0=60;\n"
                             "#OFFSET:-1;\n#NOTES:\n" +
                             Measure({"10000000", "01000000", "0000000", "0000000"}) + ";\n";
    const SourceRead read = StepChartReader::Read(text);
    ASSERT_TRUE(read.Ok()) << read.Error;
    ASSERT_EQ(read.Charts.size(), 2u);
    EXPECT_EQ(read.Charts[0].Difficulty, "Easy");
    EXPECT_NEAR(read.Charts[0].Notes[1].Start, 0.5, 0.001);
    EXPECT_EQ(read.Charts[1].Difficulty, "dance-double Challenge");
    EXPECT_NEAR(read.Charts[1].Notes[0].Start, 1.0, 0.001);
    EXPECT_NEAR(read.Charts[1].Notes[1].Start, 2.0, 0.001);
    EXPECT_EQ(read.Charts[1].AudioName, "song.ogg");
    EXPECT_NEAR(read.Charts[1].Tempos[0].BeatsPerMinute, 60.0, 1e-9);
}

// Says is a fragment to be found in the message, so the wording around it may change. A chart
// holding just a mine counts as having no notes.
TEST(StepChartReader, RefusesWhatIsNotAPlayableSimfile) {
    const struct {
        std::string Text;
        std::string Says;
    } cases[] = {
        {"<html>404</html>", "not a simfile"},
        {Sm("#BPMS:0=0;", QUARTERS), "zero BPM"},
        {Sm("#BPMS:0=-120;", QUARTERS), "negative BPM"},
        {Sm("#BPMS:0=banana;", QUARTERS), "#BPMS has an entry that is not beat=value"},
        {Sm("#BPMS:0=120;\n#OFFSET:soon;", QUARTERS), "#OFFSET"},
        {Sm("#BPMS:0=120;", Measure({"0000", "M000"})), "no chart with notes"},
        {"#NOTES:dance-single:only three;", "six fields"},
    };
    for (const auto& c : cases) {
        const SourceRead read = StepChartReader::Read(c.Text);
        EXPECT_FALSE(read.Ok()) << c.Text;
        EXPECT_NE(read.Error.find(c.Says), std::string::npos) << read.Error;
    }
}

} // namespace
