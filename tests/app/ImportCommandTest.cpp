/*
 * Drives the song import from the command line, first through the parser alone, then through
 * Application::Main with its output caught in string streams. Sources go in one temporary folder
 * and the game's data in another. The last test calls Main again for each imported song with the
 * same data folder, so those runs play what the import left there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen {
namespace {

TEST(ImportCommand, TakesEveryPathUpToTheNextOptionWithItsChoices) {
    const CommandLineParse parse =
        CommandLine::Parse({"--import", "a.osu", "songs/", "--difficulty", "Expert", "--density", "easy"});
    ASSERT_TRUE(parse.Ok()) << parse.Error;
    EXPECT_EQ(parse.Options.Import, (std::vector<std::string>{"a.osu", "songs/"}));
    EXPECT_EQ(parse.Options.Difficulty, "Expert");
    EXPECT_EQ(parse.Options.Density, Purrvale::ChartDensity::Easy);
    // A density that is not one of the known names fails the parse; it does not fall back to a
    // default.
    EXPECT_FALSE(CommandLine::Parse({"--import", "a", "--density", "brutal"}).Ok());
}

TEST(ImportCommand, PrintsOneRowPerSongAndFailsWhenAnyIsRefused) {
    TestSupport::TempFolder data, sources;
    ImportFixtures::WriteAudio(sources.Path() / "a.wav", 20.0);
    sources.Write("good/a.osu", ImportFixtures::OsuText("a.wav", "Hard", 30));
    std::filesystem::copy_file(sources.Path() / "a.wav", sources.Path() / "good/a.wav");
    // The audio named here does exist one folder up, so the refusal is about its place outside the
    // imported folder and not about a missing file.
    sources.Write("bad/b.osu", ImportFixtures::OsuText("../a.wav", "Hard", 30));

    const std::string dataDir = data.Path().string(), good = (sources.Path() / "good").string(),
                      bad = (sources.Path() / "bad").string();
    const char* argv[] = {"purrvale", "--data-dir", dataDir.c_str(), "--import", good.c_str(), bad.c_str()};
    std::ostringstream out, err;
    // One refused song fails the whole run, yet the good one beside it still gets its id and its
    // row.
    EXPECT_EQ(Application::Main(6, argv, out, err), ExitCode::RUN_FAILED);
    const std::string table = out.str();
    // A search by rfind from position 0 can match only at the very start, so this asks that the
    // table opens with its header.
    EXPECT_EQ(table.rfind("id ", 0), 0u) << table;
    EXPECT_NE(table.find("900000001  Imported Tune  Someone  osu     Hard"), std::string::npos) << table;
    EXPECT_NE(table.find("refused: " + bad + "/b.osu: its audio \"../a.wav\" lies outside"),
              std::string::npos)
        << table;
    EXPECT_NE(err.str().find("100%"), std::string::npos);
}

// One song of each kind, imported from the command line, is won by the human-paced bot.
TEST(ImportCommand, ASongOfEachKindIsWonAtAFingersPace) {
    TestSupport::TempFolder data, sources;
    std::vector<double> beats;
    // 36 beats half a second apart from 1 s; the last falls at 1 + 35 * 0.5 = 18.5 s, inside the
    // 20 s of audio.
    for (int i = 0; i < 36; ++i)
        beats.push_back(1.0 + i * 0.5);
    ImportFixtures::WriteAudio(sources.Path() / "osu/a.wav", 20.0, beats);
    sources.Write("osu/a.osu", ImportFixtures::OsuText("a.wav", "Hard", 36));
    ImportFixtures::WriteAudio(sources.Path() / "sm/a.wav", 20.0, beats);
    // At 120 beats a minute a beat lasts 0.5 s, and the offset of -1 puts the first at 1 s, so the
    // steps fall on the same beats as the audio.
    std::string sm =
        "#TITLE:Steps;\n#MUSIC:a.wav;\n#OFFSET:-1;\n#BPMS:0=120;\n#NOTES:dance-single::Hard:5:0:\n";
    // Nine measures of four rows give the 36 notes. A comma parts two measures, so it goes before
    // each but the first.
    for (int measure = 0; measure < 9; ++measure)
        sm += std::string(measure ? ",\n" : "") + "1000\n0100\n0010\n0001\n";
    sources.Write("sm/a.sm", sm + ";\n");
    ImportFixtures::WriteAudio(sources.Path() / "plain/tune.wav", 20.0, beats);
    // A song folder as older files write it: the chart track unnamed, the song and a stem as Ogg.
    ImportFixtures::WriteSongFolder(sources.Path() / "band", 36, {{"song.ogg", 20.0}, {"guitar.ogg", 20.0}},
                                    1.0, "");
    const std::string dataDir = data.Path().string(), from = sources.Path().string();
    {
        const char* argv[] = {"purrvale", "--data-dir", dataDir.c_str(), "--import", from.c_str()};
        std::ostringstream out, err;
        ASSERT_EQ(Application::Main(5, argv, out, err), ExitCode::OK) << out.str() << err.str();
        EXPECT_NE(out.str().find("song folder  Expert"), std::string::npos) << out.str();
    }
    for (int id = 900000001; id <= 900000004; ++id) {
        // Named variables, since argv keeps only pointers into their characters and these must
        // last through the call to Main.
        const std::string song = std::to_string(id),
                          report = (data.Path() / ("run" + song + ".json")).string();
        const char* argv[] = {
            "purrvale",         "--headless", "--data-dir", dataDir.c_str(), "--song", song.c_str(),
            "--autoplay=human", "--until",    "4",          "--seed",        "7",      "--report",
            report.c_str()};
        std::ostringstream out, err;
        ASSERT_EQ(Application::Main(13, argv, out, err), ExitCode::OK) << err.str();
        std::ifstream in(report);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("\"ended\": \"won\""), std::string::npos) << song << ": " << text;
        EXPECT_NE(text.find("\"misses\": 0"), std::string::npos) << song << ": " << text;
    }
}

} // namespace
} // namespace Quillfen
