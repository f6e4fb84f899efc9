/*
 * Imports small generated sources from one temporary folder into a library kept in another, then
 * reads back the results, the library and the stored files. The good cases cover .osu files,
 * simfiles, song folders and plain audio, with their ids, difficulties, lengths and preview times.
 * The bad cases are a table run through one test: each builds a source with one thing wrong and
 * gives the text that the error must contain. After a refusal the library must be empty, work
 * folders included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/platform/DataFolder.h"
#include "game/data/GameManager.h"
#include "game/data/ImportedSongs.h"
#include "game/import/SongImporter.h"
#include "game/records/ChartLoader.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/support/base/TempFolder.h"

namespace {

using namespace Quillfen::Purrvale;
namespace fs = std::filesystem;
using ImportFixtures::OsuText;
using ImportFixtures::WriteAudio;
using ImportFixtures::WriteSongFolder;

// Makes the parent folders as needed and replaces a file that is already there. Binary mode keeps
// the text byte for byte.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Each test gets its own pair of folders, so ids start afresh and sources from one test are not
// seen by another.
class SongImporterTest : public testing::Test {
  protected:
    // The members are built before this body runs, so the folder exists when the library is
    // pointed at it. The destructor's body in turn runs before the members go, so the override is
    // lifted while the folder is still there.
    SongImporterTest() { Engine::DataFolder::SetOverride(m_data.Path()); }
    ~SongImporterTest() override { Engine::DataFolder::SetOverride({}); }

    const fs::path& Sources() const { return m_sources.Path(); }

    // What the library folder holds, work folders included.
    std::vector<std::string> LibraryEntries() const {
        std::vector<std::string> names;
        std::error_code error;
        // The error code form is used because the library folder may not exist yet, as after a
        // refused import; that gives an empty list instead of an exception.
        for (fs::directory_iterator it(ImportedSongs::Folder(), error), end; !error && it != end; ++it)
            names.push_back(it->path().filename().string());
        return names;
    }

    // One path can give several results: a folder is searched, and each song found in it has its
    // own.
    std::vector<SongImporter::Result> Import(const fs::path& path, SongImporter::Options options = {}) {
        return SongImporter::Import({path}, options);
    }

  private:
    TestSupport::TempFolder m_data;
    TestSupport::TempFolder m_sources;
};

TEST_F(SongImporterTest, AnOsuBeatmapBecomesASongOfTheLibrary) {
    WriteAudio(Sources() / "tune.wav", 20.0);
    // Thirty circles from 1000 ms, 500 ms apart, end at 15500 ms, well inside the 20 s of audio.
    Write(Sources() / "tune.osu", OsuText("tune.wav", "Hard", 30));
    std::vector<double> fractions;
    SongImporter::Options options;
    options.OnProgress = [&](double fraction, std::string_view) { fractions.push_back(fraction); };
    const auto results = Import(Sources(), options);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Ok()) << results[0].Error;
    const ImportedSongDataModel& song = results[0].Song;
    EXPECT_EQ(song.ID, ImportedSongs::FIRST_ID);
    EXPECT_EQ(song.Name, "Imported Tune");
    EXPECT_EQ(song.Author, "Someone");
    EXPECT_EQ(song.SourceFormat, "osu");
    EXPECT_EQ(song.Difficulty, "Hard");
    EXPECT_NEAR(song.LengthSeconds, 20.0, 0.01);
    // Progress may repeat a value but must not go back, and it has to finish at exactly 1.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    // The stored chart is one the game plays, and the audio is Ogg Vorbis.
    std::ifstream chartFile(ImportedSongs::ChartFile(song.ID));
    const std::string chartText((std::istreambuf_iterator<char>(chartFile)), {});
    const ChartLoader::Result chart = ChartLoader::Load(chartText);
    ASSERT_TRUE(chart.Chart) << chart.Error;
    // The count kept with the song must agree with the chart file, and the first event must fall
    // at 1 s, where the first circle is.
    EXPECT_EQ(static_cast<int>(chart.Chart->eventList.size()), song.Events);
    EXPECT_FLOAT_EQ(chart.Chart->eventList[0].StartTime, 1.0f);
    std::ifstream audio(ImportedSongs::AudioFile(song.ID), std::ios::binary);
    char magic[4] = {};
    audio.read(magic, 4);
    // The source was a WAV file, so these first four bytes show that the audio was converted and
    // not just copied.
    EXPECT_EQ(std::string(magic, 4), "OggS");

    // The library lists it under an id of its own range; the game finds it by that id.
    ASSERT_EQ(ImportedSongs::Instance().Songs().size(), 1u);
    EXPECT_EQ(ImportedSongs::Instance().Find(song.ID)->Name, "Imported Tune");
    // The song's folder, named by its id, must be the one entry left; a work folder still lying
    // there would show up as a second.
    EXPECT_EQ(LibraryEntries(), std::vector<std::string>{std::to_string(song.ID)});
}

TEST_F(SongImporterTest, ImportingAgainUpdatesTheSongInPlaceAndAnotherDensityIsAnotherSong) {
    WriteAudio(Sources() / "tune.wav", 20.0);
    Write(Sources() / "tune.osu", OsuText("tune.wav", "Hard", 30));
    const int first = Import(Sources())[0].Song.ID;
    // The same source with the same options must find its earlier song again and keep its id.
    EXPECT_EQ(Import(Sources())[0].Song.ID, first);
    SongImporter::Options easy;
    easy.Density = ChartDensity::Easy;
    const auto other = Import(Sources(), easy);
    ASSERT_TRUE(other[0].Ok()) << other[0].Error;
    EXPECT_EQ(other[0].Song.ID, first + 1);
    // This imports the source at the default density once more, which updates the first song in
    // place, so the library still holds two songs below.
    EXPECT_LT(other[0].Song.Events, Import(Sources())[0].Song.Events);
    EXPECT_EQ(ImportedSongs::Instance().Songs().size(), 2u);

    std::string error;
    ASSERT_TRUE(ImportedSongs::Instance().Remove(first, error)) << error;
    EXPECT_EQ(ImportedSongs::Instance().Find(first), nullptr);
    EXPECT_FALSE(fs::exists(ImportedSongs::SongFolder(first)));
    // A second removal of the same id must report failure, as there is no longer such a song.
    EXPECT_FALSE(ImportedSongs::Instance().Remove(first, error));
}

TEST_F(SongImporterTest, TheDifficultyIsChosenByNameOrElseTheBusiestIsTaken) {
    WriteAudio(Sources() / "tune.wav", 30.0);
    Write(Sources() / "easy.osu", OsuText("tune.wav", "Easy", 12, 1000, 2000));
    Write(Sources() / "insane.osu", OsuText("tune.wav", "Insane", 50));
    SongImporter::Options options;
    // Written in lower case on purpose: it must match the file's "Easy".
    options.Difficulty = "easy";
    auto results = Import(Sources() / "easy.osu", options);
    ASSERT_TRUE(results[0].Ok()) << results[0].Error;
    EXPECT_EQ(results[0].Song.Difficulty, "Easy");
    options.Difficulty = "Expert";
    results = Import(Sources() / "insane.osu", options);
    ASSERT_FALSE(results[0].Ok());
    // The message has to list what the file does offer, so that the user can pick a name that
    // exists.
    EXPECT_NE(results[0].Error.find("no difficulty \"Expert\" (it has Insane)"), std::string::npos)
        << results[0].Error;
}

// A simfile with quarter notes from beat 0 at 120 BPM and these extra tags.
std::string SmText(const std::string& music, int beats, const std::string& tags = "") {
    // An offset of -1.0 puts beat 0 at 1 s, and at 120 BPM beat n falls at 1 + n / 2 seconds. The
    // extra tags go before #NOTES, with the other header tags.
    std::string text = "#TITLE:Step Song;\n#ARTIST:Stepper;\n#MUSIC:" + music +
                       ";\n#OFFSET:-1.0;\n#BPMS:0=120;\n" + tags +
                       "\n#NOTES:dance-single::Hard:9:0,0,0,0,0:\n";
    // A measure is four rows, with a comma before beats 4, 8 and so on, but none before beat 0.
    for (int beat = 0; beat < beats; ++beat)
        text += std::string(beat % 4 == 0 && beat > 0 ? ",\n" : "") + "1000\n";
    // Fills the last measure up to four rows. Six beats leave a rest of 2, so two empty rows are
    // added; eight beats leave 0 and add none.
    for (int rest = beats % 4; rest != 0 && rest < 4; ++rest)
        text += "0000\n";
    return text + ";\n";
}

TEST_F(SongImporterTest, ASimfileAndASongFolderImportWithTheirAudio) {
    Write(Sources() / "steps/song.sm", SmText("song.wav", 40));
    WriteAudio(Sources() / "steps/song.wav", 25.0);
    // An .ssc of the same name stands for the .sm beside it.
    Write(Sources() / "steps/song.ssc", SmText("song.wav", 48));
    WriteSongFolder(Sources() / "band", 30,
                    {{"song.wav", 20.0}, {"guitar.wav", 22.0}, {"drums_1.wav", 21.0}});
    // Two results for three charts, because the .sm gives way to the .ssc. The checks below rely
    // on the order: "band" comes before "steps".
    const auto results = Import(Sources());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results)
        ASSERT_TRUE(result.Ok()) << result.Error;
    const auto& folder = results[0].Song;
    EXPECT_EQ(folder.SourceFormat, "song folder");
    EXPECT_EQ(folder.Name, "Folder Song");
    // The folder's chart has notes in both the Expert and the Easy range, and with no difficulty
    // asked for Expert is taken.
    EXPECT_EQ(folder.Difficulty, "Expert");
    // The stems are mixed into one track as long as the longest.
    EXPECT_NEAR(folder.LengthSeconds, 22.0, 0.01);
    const auto& steps = results[1].Song;
    EXPECT_EQ(steps.SourceFormat, "ssc");
    // Only the .ssc may have been read; the .sm has the same title and would pass the checks on
    // name and difficulty.
    EXPECT_EQ(steps.SourceFile, "song.ssc");
    EXPECT_EQ(steps.Name, "Step Song");
    EXPECT_EQ(steps.Difficulty, "Hard");
    std::ifstream chartFile(ImportedSongs::ChartFile(steps.ID));
    const std::string chartText((std::istreambuf_iterator<char>(chartFile)), {});
    const ChartLoader::Result chart = ChartLoader::Load(chartText);
    ASSERT_TRUE(chart.Chart) << chart.Error;
    EXPECT_FLOAT_EQ(chart.Chart->eventList[0].StartTime, 1.0f);
    // Half a second is one beat at 120 BPM.
    EXPECT_FLOAT_EQ(chart.Chart->DurationNote, 0.5f);
}

TEST_F(SongImporterTest, PreviewsStartWhereTheSourceSaysElseAtTheBusiestStretch) {
    WriteAudio(Sources() / "osu/a.wav", 20.0);
    Write(Sources() / "osu/a.osu", OsuText("a.wav", "Hard", 30)); // PreviewTime: 2000
    WriteAudio(Sources() / "sm/song.wav", 25.0);
    Write(Sources() / "sm/song.sm", SmText("song.wav", 40, "#SAMPLESTART:7.5;"));
    WriteSongFolder(Sources() / "band", 30, {{"song.ogg", 20.0}});
    // Appended after WriteSongFolder has written the file, so the key lands in its [Song] section.
    // The value is in milliseconds: 4250 becomes 4.25 s.
    std::ofstream(Sources() / "band/song.ini", std::ios::app) << "preview_start_time = 4250\n";
    // Plain audio: a pluck every two seconds, and a busy run from 20 s to 30 s.
    std::vector<double> onsets;
    // The times are 1, 3 and so on to 19, then 21, then every half second up to 30, then 32 to 38.
    // The step is chosen from the time just added, so the quick steps begin at 21.
    for (double t = 1.0; t < 40.0; t += t >= 20.0 && t < 30.0 ? 0.5 : 2.0)
        onsets.push_back(t);
    WriteAudio(Sources() / "plain/tune.wav", 45.0, onsets);

    std::map<std::string, float> previews;
    // Keyed by format, so the checks do not depend on the order of the results; this works because
    // the four sources are of four different formats.
    for (const auto& result : Import(Sources())) {
        ASSERT_TRUE(result.Ok()) << result.Error;
        previews[result.Song.SourceFormat] = result.Song.PreviewSeconds;
        // The library keeps it for the song list.
        EXPECT_EQ(ImportedSongs::Instance().Info(result.Song.ID)->PreviewSeconds, result.Song.PreviewSeconds);
    }
    EXPECT_FLOAT_EQ(previews["osu"], 2.0f);
    EXPECT_FLOAT_EQ(previews["sm"], 7.5f);
    EXPECT_FLOAT_EQ(previews["song folder"], 4.25f);
    // The busy run is heard whole in the previewed stretch.
    EXPECT_LE(previews["audio"], 20.0f);
    // Together the two bounds say that the window starts by 20 s and reaches at least 30 s. For a
    // window of 15 s, a start from 15 to 20 would do.
    EXPECT_GE(previews["audio"] + PREVIEW_WINDOW_SECONDS, 30.0f);
}

struct BadInput {
    // Used as the end of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* Name;
    // Writes the sources; returns the path to import.
    std::function<fs::path(const fs::path&)> Make;
    // The file the message must name, and what it must say.
    const char* Names;
    const char* Says;
};

// GoogleTest finds this by the argument's type and prints the case's name with it; otherwise it
// would fall back on a dump of the struct's bytes.
void PrintTo(const BadInput& c, std::ostream* out) {
    *out << c.Name;
}

// Takes the temporary folders and Import from the fixture and adds the table's case as the
// parameter.
class SongImporterBadInput : public SongImporterTest, public testing::WithParamInterface<BadInput> {};

TEST_P(SongImporterBadInput, IsRefusedNamingTheFileAndLeavesNothingBehind) {
    const fs::path path = GetParam().Make(Sources());
    const auto results = Import(path);
    // A refused source must still give a result, with the error inside it, and not an empty list.
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].Ok());
    EXPECT_NE(results[0].Error.find(GetParam().Names), std::string::npos) << results[0].Error;
    EXPECT_NE(results[0].Error.find(GetParam().Says), std::string::npos) << results[0].Error;
    // Checks the folder on disk and the list in memory separately, since either could keep a trace
    // of a failed import.
    EXPECT_TRUE(LibraryEntries().empty());
    EXPECT_TRUE(ImportedSongs::Instance().Songs().empty());
}

// The prefix "Osu" is part of all these test names, including the simfile and song folder cases.
INSTANTIATE_TEST_SUITE_P(
    Osu, SongImporterBadInput,
    testing::Values(BadInput{"AudioOutsideTheFolder",
                             [](const fs::path& dir) {
                                 // The audio exists and can be decoded, but it lies one level
                                 // above the chart's folder, so its place is the reason for the
                                 // refusal.
                                 WriteAudio(dir / "tune.wav", 10.0);
                                 Write(dir / "map/tune.osu", OsuText("../tune.wav", "Hard", 12));
                                 return dir / "map/tune.osu";
                             },
                             "tune.osu", "outside the song's folder; refused"},
                    BadInput{"AbsoluteAudioPath",
                             [](const fs::path& dir) {
                                 WriteAudio(dir / "tune.wav", 10.0);
                                 // This file is in the chart's own folder; an absolute path is
                                 // refused even then.
                                 Write(dir / "tune.osu", OsuText((dir / "tune.wav").string(), "Hard", 12));
                                 return dir / "tune.osu";
                             },
                             "tune.osu", "outside the song's folder; refused"},
                    BadInput{"AudioLinkLeadingOut",
                             [](const fs::path& dir) {
                                 WriteAudio(dir / "tune.wav", 10.0);
                                 fs::create_directories(dir / "map");
                                 // The name "link.wav" looks local, so the check has to follow the
                                 // link to see that its target is outside.
                                 fs::create_symlink(dir / "tune.wav", dir / "map/link.wav");
                                 Write(dir / "map/tune.osu", OsuText("link.wav", "Hard", 12));
                                 return dir / "map/tune.osu";
                             },
                             "tune.osu", "outside the song's folder; refused"},
                    BadInput{"MissingAudio",
                             [](const fs::path& dir) {
                                 // No audio is written, and the message must name the missing
                                 // file, not the chart that asks for it.
                                 Write(dir / "tune.osu", OsuText("gone.ogg", "Hard", 12));
                                 return dir / "tune.osu";
                             },
                             "gone.ogg", "missing"},
                    BadInput{"UndecodableAudio",
                             [](const fs::path& dir) {
                                 // The name promises Ogg but the content is text, so the failure
                                 // has to come from decoding and not from the extension.
                                 Write(dir / "tune.ogg", "this is not audio at all");
                                 Write(dir / "tune.osu", OsuText("tune.ogg", "Hard", 12));
                                 return dir / "tune.osu";
                             },
                             "tune.ogg", "cannot be decoded"},
                    BadInput{"NotesAfterTheAudioEnds",
                             [](const fs::path& dir) {
                                 WriteAudio(dir / "tune.wav", 5.0);
                                 // Twenty circles end at 1000 + 19 * 500 = 10500 ms, long after
                                 // the 5 s of audio.
                                 Write(dir / "tune.osu", OsuText("tune.wav", "Hard", 20));
                                 return dir / "tune.osu";
                             },
                             "tune.osu", "after the audio ends"},
                    BadInput{"TextThatIsNotTheFormat",
                             [](const fs::path& dir) {
                                 Write(dir / "tune.osu", "<html>not found</html>");
                                 return dir / "tune.osu";
                             },
                             "tune.osu", "not an .osu file"},
                    BadInput{"ZeroBpm",
                             [](const fs::path& dir) {
                                 WriteAudio(dir / "tune.wav", 10.0);
                                 // The last argument is the beat length. A length of 0 ms gives no
                                 // usable tempo, though the circles have valid times of their own.
                                 Write(dir / "tune.osu", OsuText("tune.wav", "Hard", 12, 1000, 500, 0));
                                 return dir / "tune.osu";
                             },
                             "tune.osu", "zero or negative BPM"},
                    BadInput{"TooFewNotes",
                             [](const fs::path& dir) {
                                 WriteAudio(dir / "tune.wav", 10.0);
                                 // The four circles end at 2.5 s, inside the audio, so their
                                 // number is what is wrong.
                                 Write(dir / "tune.osu", OsuText("tune.wav", "Hard", 4));
                                 return dir / "tune.osu";
                             },
                             "tune.osu", "cannot be played"},
                    BadInput{"ChartOverTheSizeLimit",
                             [](const fs::path& dir) {
                                 Write(dir / "tune.osu", OsuText("tune.wav", "Hard", 12));
                                 // Growing the file pads it with zero bytes to one byte over the
                                 // limit. The audio is left out, so the size must be checked
                                 // before the audio is looked for.
                                 fs::resize_file(dir / "tune.osu", SongImporter::MAX_CHART_BYTES + 1);
                                 return dir / "tune.osu";
                             },
                             "tune.osu", "larger than"},
                    BadInput{"StopLongerThanTheSong",
                             [](const fs::path& dir) {
                                 WriteAudio(dir / "song.wav", 10.0);
                                 // Without the stop the 16 beats would end at 8.5 s, inside the 10
                                 // s of audio; the 30 s stop at beat 4 alone is longer than that.
                                 Write(dir / "song.sm", SmText("song.wav", 16, "#STOPS:4=30;"));
                                 return dir / "song.sm";
                             },
                             "song.sm", "a stop of 30.000 s is longer than the song"},
                    BadInput{"SimfileMusicOutsideTheFolder",
                             [](const fs::path& dir) {
                                 WriteAudio(dir / "song.wav", 10.0);
                                 Write(dir / "sub/song.sm", SmText("../song.wav", 16));
                                 return dir / "sub/song.sm";
                             },
                             "song.sm", "outside the song's folder; refused"},
                    BadInput{"TruncatedNotesMid",
                             [](const fs::path& dir) {
                                 WriteSongFolder(dir / "band", 20, {{"song.wav", 15.0}});
                                 // Cuts the last ten bytes off a complete file, so its header is
                                 // whole but its last track stops short.
                                 fs::resize_file(dir / "band/notes.mid",
                                                 fs::file_size(dir / "band/notes.mid") - 10);
                                 return dir / "band";
                             },
                             "notes.mid", "ends in the middle"},
                    BadInput{"StemOfAnotherRate",
                             [](const fs::path& dir) {
                                 WriteSongFolder(dir / "band", 20, {{"song.wav", 15.0}});
                                 // Replaces nothing: it adds a second stem at 22050 Hz beside the
                                 // 44100 Hz one. The stems are mixed into one track, so their
                                 // rates must agree, and the message names the stem that differs.
                                 WriteAudio(dir / "band/guitar.wav", 15.0, {}, 22050);
                                 return dir / "band";
                             },
                             "guitar.wav", "sample rate"},
                    BadInput{"NothingImportable",
                             [](const fs::path& dir) {
                                 // The folder itself is imported, and a text file in it does not
                                 // count as a source.
                                 Write(dir / "readme.txt", "hello");
                                 return dir;
                             },
                             "", "nothing here to import"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.Name); });

} // namespace
