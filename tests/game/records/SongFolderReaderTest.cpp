/*
 * Builds song folders on disk and checks what SongFolderReader::Read makes of them. Each folder
 * gets a song.ini, a notes.mid assembled by the MidiBytes helpers and, where needed, audio files
 * with no content. The parameterized test picks one difficulty out of the result and compares its
 * note times with hand-worked milliseconds. The other tests cover the choice of track and audio
 * stems, and the file and reason named when a folder is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/records/SongFolderReader.h"
#include "tests/game/records/MidiBytes.h"
#include "tests/support/base/TempFolder.h"

namespace {

using namespace Quillfen::Purrvale;
using namespace MidiBytes;

using Times = std::vector<std::pair<double, double>>;

struct FolderCase {
    const char* Name;
    std::string Ini;
    std::string Midi;
    const char* Difficulty;
    Times Expected; // ms
};

// Without this, a failing case would be printed from its raw contents, binary MIDI included.
void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.Name;
}

// Ends with a newline and inside the [song] section, so a test can append further keys such as
// delay directly.
const std::string INI = "[song]\nname = Folder Song\nartist = Band\n";

// A tempo track and a chart track of these notes (key, start tick, end tick).
std::string Chart(int division, std::vector<Event> tempos,
                  const std::vector<std::tuple<int, int, int>>& notes, const std::string& name = "") {
    std::vector<Event> events;
    if (!name.empty())
        events.push_back(Name(name));
    // The events may be added note by note even when notes overlap, because Track sorts them by
    // tick before it works out the deltas.
    for (const auto& [key, start, end] : notes) {
        events.push_back(On(start, key));
        events.push_back(Off(end, key));
    }
    return File(division, {Track(std::move(tempos)), Track(events)});
}

class SongFolderTimes : public testing::TestWithParam<FolderCase> {};

TEST_P(SongFolderTimes, MatchTheFormatsRulesWithinAMillisecond) {
    TestSupport::TempFolder folder;
    folder.Write("song.ini", GetParam().Ini);
    folder.Write("notes.mid", GetParam().Midi);
    // An empty file will do: the folder has to contain audio, but this test never plays it.
    folder.Write("song.ogg", "");
    const SongFolderReader::Folder read = SongFolderReader::Read(folder.Path());
    ASSERT_TRUE(read.Ok()) << read.Error;
    // Searched by name because a folder can yield several difficulties, and the position of one in
    // the list is not what is being tested.
    auto chart = std::find_if(read.Charts.begin(), read.Charts.end(),
                              [](const SourceChart& c) { return c.Difficulty == GetParam().Difficulty; });
    ASSERT_NE(chart, read.Charts.end());
    ASSERT_EQ(chart->Notes.size(), GetParam().Expected.size());
    for (std::size_t i = 0; i < chart->Notes.size(); ++i) {
        EXPECT_NEAR(chart->Notes[i].Start * 1000, GetParam().Expected[i].first, 1.0) << "note " << i;
        EXPECT_NEAR(chart->Notes[i].End * 1000, GetParam().Expected[i].second, 1.0) << "note " << i;
    }
}

// The key decides the difficulty: here 60 is Easy, 72 to 75 Medium, 84 Hard and 96 Expert. At 120
// BPM a quarter lasts 500 ms, so with 96 ticks to a quarter tick 10 falls at 10 × 500 / 96, about
// 52 ms. With 480 ticks, tick 1000 falls at about 1042 ms. In the delay case tick 480 gives 500 +
// 250 = 750 ms, and tick 500 gives about 521 + 250 = 771 ms.
INSTANTIATE_TEST_SUITE_P(
    SongFolder, SongFolderTimes,
    testing::Values(FolderCase{"Division96",
                               INI,
                               Chart(96, {Tempo(0, 120)}, {{96, 0, 10}, {96, 96, 106}, {96, 192, 202}}),
                               "Expert",
                               {{0, 52}, {500, 552}, {1000, 1052}}},
                    // 120 BPM for two beats, then 60: tick 1440 is 1 s + 1 s.
                    FolderCase{
                        "Division480AndTempoChange",
                        INI,
                        Chart(480, {Tempo(0, 120), Tempo(960, 60)}, {{84, 480, 480 + 240}, {84, 1440, 1920}}),
                        "Hard",
                        {{500, 750}, {2000, 3000}}},
                    // A sustained note ends at its note-off; a chord is two notes at once.
                    FolderCase{"SustainAndChord",
                               INI,
                               Chart(480, {Tempo(0, 120)}, {{72, 0, 1920}, {73, 960, 1000}, {75, 960, 1000}}),
                               "Medium",
                               {{0, 2000}, {1000, 1042}, {1000, 1042}}},
                    // A positive delay plays the notes later.
                    FolderCase{"Delay",
                               INI + "delay = 250\n",
                               Chart(480, {Tempo(0, 120)}, {{60, 480, 500}}),
                               "Easy",
                               {{750, 771}}},
                    // Each difficulty takes its own range only.
                    FolderCase{"DifficultiesApart",
                               INI,
                               Chart(480, {Tempo(0, 120)}, {{60, 0, 20}, {96, 480, 500}}),
                               "Easy",
                               {{0, 21}}}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.Name); });

TEST(SongFolderReader, TakesTheLeadTrackElseTheFirstWithChartNotesAndMixesTheStems) {
    TestSupport::TempFolder folder;
    // Given in milliseconds, and expected back as 12 seconds.
    folder.Write("song.ini", INI + "preview_start_time = 12000\n");
    // An unnamed part with notes out of range, a drum part in range, then the lead part.
    const std::string midi = File(480, {Track({Tempo(0, 100)}), Track({On(0, 40), Off(100, 40)}),
                                        Track({Name("PART DRUMS"), On(0, 96), Off(10, 96)}),
                                        Track({Name("PART GUITAR"), On(480, 96), Off(500, 96)})});
    folder.Write("notes.mid", midi);
    for (const char* stem : {"song.ogg", "guitar.ogg", "drums_1.ogg", "drums_2.ogg", "vocals.ogg"})
        folder.Write(stem, "");
    const SongFolderReader::Folder read = SongFolderReader::Read(folder.Path());
    ASSERT_TRUE(read.Ok()) << read.Error;
    ASSERT_EQ(read.Charts.size(), 1u);
    EXPECT_EQ(read.Charts[0].Title, "Folder Song");
    EXPECT_EQ(read.Charts[0].Artist, "Band");
    EXPECT_DOUBLE_EQ(read.Charts[0].PreviewSeconds, 12.0);
    ASSERT_EQ(read.Charts[0].Notes.size(), 1u);
    // The lead note is one quarter in, which is 0.6 s at 100 BPM. The drum note sits at tick 0, so
    // taking the wrong track would show up here as a start of 0.
    EXPECT_NEAR(read.Charts[0].Notes[0].Start, 0.6, 0.001);
    EXPECT_NEAR(read.Charts[0].Tempos[0].BeatsPerMinute, 100.0, 0.01);
    std::vector<std::string> audio;
    for (const auto& file : read.AudioFiles)
        audio.push_back(file.filename().string());
    // The vector comparison checks order as well as content: song.ogg comes first and the numbered
    // drum stems stay in sequence. The folder also holds vocals.ogg, which must not be in the
    // list.
    EXPECT_EQ(audio, (std::vector<std::string>{"song.ogg", "guitar.ogg", "drums_1.ogg", "drums_2.ogg"}));
}

TEST(SongFolderReader, RefusesABrokenFolderNamingTheFile) {
    const std::string good = Chart(480, {Tempo(0, 120)}, {{96, 0, 10}});
    // Taking 9 bytes off the good file removes the 4-byte end marker, the 4-byte note-off and the
    // last byte of the note-on, while the track header still announces the full length. Keys 40
    // and 110 lie below and above the difficulty ranges. File is the one the error must point at,
    // even for missing audio, where song.ogg is named although it does not exist.
    const struct {
        const char* Name;
        std::string Ini;
        std::string Midi;
        bool Audio;
        const char* File;
        const char* Says;
    } cases[] = {
        {"Truncated", INI, good.substr(0, good.size() - 9), true, "notes.mid", "ends in the middle"},
        {"NotMidi", INI, "RIFF....WAVEfmt ", true, "notes.mid", "not a MIDI file"},
        {"NoNotesInRange", INI, Chart(480, {Tempo(0, 120)}, {{40, 0, 10}, {110, 0, 10}}), true, "notes.mid",
         "no track holds notes in the difficulty ranges"},
        {"NoAudio", INI, good, false, "song.ogg", "no audio"},
        {"NoSongSection", "[other]\nname=x\n", good, true, "song.ini", "no [song] section"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that audio written for one cannot satisfy the case that
        // must have none.
        TestSupport::TempFolder folder;
        folder.Write("song.ini", c.Ini);
        folder.Write("notes.mid", c.Midi);
        if (c.Audio)
            folder.Write("song.ogg", "");
        const SongFolderReader::Folder read = SongFolderReader::Read(folder.Path());
        EXPECT_FALSE(read.Ok()) << c.Name;
        EXPECT_EQ(read.ErrorFile.filename(), c.File) << c.Name;
        EXPECT_NE(read.Error.find(c.Says), std::string::npos) << c.Name << ": " << read.Error;
    }
}

} // namespace
