/*
 * Feeds small beatmap texts to OsuChartReader::Read and checks the note times, metadata and
 * refusals that come back. Osu() assembles a whole file around the timing points and hit objects a
 * case cares about. The parameterized test then compares every note's start and end with times
 * worked out by hand in milliseconds, while the reader gives seconds. The metadata test writes its
 * file out in full, because it also needs a byte order mark and CRLF line ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records/OsuChartReader.h"

namespace {

using namespace Quillfen::Purrvale;

// Start and end of each note in milliseconds.
using Times = std::vector<std::pair<double, double>>;

struct OsuCase {
    const char* Name;
    std::string Text;
    Times Expected;
};

// Each argument must end its own last line with a newline, or the section header that follows
// would be glued to it. Timing points and objects may be empty, which leaves a section with a
// header and no lines.
std::string Osu(int version, const std::string& timing, const std::string& objects,
                const std::string& difficulty = "SliderMultiplier:1.4\n") {
    return "osu file format v" + std::to_string(version) +
           "\n[General]\nAudioFilename: a.ogg\n[Metadata]\nTitle:T\nArtist:A\nVersion:Hard\n[Difficulty]\n" +
           difficulty + "[TimingPoints]\n" + timing + "[HitObjects]\n" + objects;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OsuCase. A failure then shows the case name instead of a dump of the struct.
void PrintTo(const OsuCase& c, std::ostream* out) {
    *out << c.Name;
}

class OsuTimes : public testing::TestWithParam<OsuCase> {};

TEST_P(OsuTimes, MatchTheFormatsRulesWithinAMillisecond) {
    const SourceRead read = OsuChartReader::Read(GetParam().Text);
    ASSERT_TRUE(read.Ok()) << read.Error;
    ASSERT_EQ(read.Charts.size(), 1u);
    const auto& notes = read.Charts[0].Notes;
    // The loop indexes both lists by the same number, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(notes.size(), GetParam().Expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_NEAR(notes[i].Start * 1000, GetParam().Expected[i].first, 1.0) << "note " << i;
        EXPECT_NEAR(notes[i].End * 1000, GetParam().Expected[i].second, 1.0) << "note " << i;
    }
}

// At 1.4 a beat covers 140 px. With -50 it covers 280, so three slides of 140 px take 3 × 250 ms
// and end at 1750. In SeveralTempos the first slider takes 250 ms, the second a full beat of 300
// ms. In the v4 case 70 px is half a beat, so 2000 + 24 runs to 2274. With -200 a beat covers only
// 70 px, giving 500 ms. The names become test names, so they must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Osu, OsuTimes,
    testing::Values(
        OsuCase{"Circles",
                Osu(14, "0,500,4,2,0,100,1,0\n", "1,1,1000,1,0\n2,2,1500,5,0\n"),
                {{1000, 1000}, {1500, 1500}}},
        // 140 px at 1.4 × 100 px a beat is one beat of 500 ms; two slides give 1000 ms.
        OsuCase{"SliderWithRepeat",
                Osu(14, "0,500,4,2,0,100,1,0\n", "1,1,1000,2,0,B|2:2,2,140\n"),
                {{1000, 2000}}},
        // An inherited point of -50 doubles the velocity: each slide takes half a beat.
        OsuCase{"SliderOnInheritedVelocity",
                Osu(14, "0,500,4,2,0,100,1,0\n800,-50,4,2,0,100,0,0\n", "1,1,1000,2,0,L|2:2,3,140\n"),
                {{1000, 1750}}},
        // A new tempo sets the velocity back to 1 and times the slider by its own beat.
        OsuCase{"SeveralTempos",
                Osu(14, "0,500,4,2,0,100,1,0\n500,-50,4,2,0,100,0,0\n2000,300,4,2,0,100,1,0\n",
                    "1,1,1000,2,0,L|2:2,1,140\n1,1,2500,2,0,L|2:2,1,140\n"),
                {{1000, 1250}, {2500, 2800}}},
        OsuCase{"SpinnerAndManiaHold",
                Osu(14, "0,500,4,2,0,100,1,0\n", "256,192,1000,12,0,3000\n64,192,3500,128,0,4200:0:0:0:0:\n"),
                {{1000, 3000}, {3500, 4200}}},
        // v4 and older files are timed 24 ms early; a two-field timing point is uninherited.
        OsuCase{"EarlyVersionOffset",
                Osu(4, "0,500\n", "1,1,1000,1,0\n1,1,2000,2,0,B|2:2,1,70\n"),
                {{1024, 1024}, {2024, 2274}}},
        // Before v6 a negative beat length alone marks an inherited point.
        OsuCase{
            "OldInheritedPoint", Osu(5, "0,500\n900,-200\n", "1,1,1000,2,0,B|2:2,1,70\n"), {{1000, 1500}}}),
    [](const testing::TestParamInfo<OsuCase>& info) { return std::string(info.param.Name); });

TEST(OsuChartReader, ReadsMetadataAndAudioName) {
    // TitleUnicode wins over Title when both are given. The preview time is in milliseconds, and a
    // beat of 400 ms makes 60000 / 400 = 150 BPM.
    const SourceRead read = OsuChartReader::Read(
        "\xEF\xBB\xBFosu file format v14\r\n[General]\r\nAudioFilename: my song.mp3\r\nPreviewTime: 1500\r\n"
        "[Metadata]\r\nTitle:Plain\r\nTitleUnicode:Fancy\r\nArtist:Band\r\nVersion:Insane\r\n"
        "[TimingPoints]\r\n0,400,4,2,0,100,1,0\r\n[HitObjects]\r\n1,1,100,1,0\r\n");
    ASSERT_TRUE(read.Ok()) << read.Error;
    const SourceChart& chart = read.Charts[0];
    EXPECT_EQ(chart.AudioName, "my song.mp3");
    EXPECT_EQ(chart.Title, "Fancy");
    EXPECT_EQ(chart.Artist, "Band");
    EXPECT_EQ(chart.Difficulty, "Insane");
    EXPECT_DOUBLE_EQ(chart.PreviewSeconds, 1.5);
    ASSERT_EQ(chart.Tempos.size(), 1u);
    EXPECT_DOUBLE_EQ(chart.Tempos[0].BeatsPerMinute, 150.0);
}

TEST(OsuChartReader, RefusesWhatIsNotAPlayableBeatmap) {
    // Apart from the header cases, each text breaks one thing in an otherwise complete file. The
    // last one holds only a circle, so a zero SliderMultiplier is refused even when no slider
    // would use it.
    const struct {
        std::string Text;
        std::string Says;
    } cases[] = {
        {"[General]\nAudioFilename: a.ogg\n", "not an .osu file"},
        {"osu file format v2\n", "version"},
        {"osu file format vX\n", "version"},
        {Osu(14, "0,0,4,2,0,100,1,0\n", "1,1,1000,1,0\n"), "zero or negative BPM"},
        {Osu(14, "0,-500,4,2,0,100,1,0\n", "1,1,1000,1,0\n"), "zero or negative BPM"},
        {Osu(14, "0,500,4,2,0,100,1,0\n", ""), "no hit objects"},
        {Osu(14, "", "1,1,1000,1,0\n"), "no timing point"},
        {Osu(14, "0,500,4,2,0,100,1,0\n", "1,1,banana,1,0\n"), "hit object"},
        {Osu(14, "0,500\n", "1,1,1,1,0\n", "SliderMultiplier:0\n"), "SliderMultiplier"},
    };
    for (const auto& c : cases) {
        const SourceRead read = OsuChartReader::Read(c.Text);
        EXPECT_FALSE(read.Ok()) << c.Text;
        EXPECT_NE(read.Error.find(c.Says), std::string::npos) << read.Error;
    }
}

} // namespace
