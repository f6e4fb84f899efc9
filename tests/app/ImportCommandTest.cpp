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
    EXPECT_FALSE(CommandLine::Parse({"--import", "a", "--density", "brutal"}).Ok());
}

TEST(ImportCommand, PrintsOneRowPerSongAndFailsWhenAnyIsRefused) {
    TestSupport::TempFolder data, sources;
    ImportFixtures::WriteWav(sources.Path() / "a.wav", 20.0);
    sources.Write("good/a.osu", ImportFixtures::OsuText("a.wav", "Hard", 30));
    std::filesystem::copy_file(sources.Path() / "a.wav", sources.Path() / "good/a.wav");
    sources.Write("bad/b.osu", ImportFixtures::OsuText("../a.wav", "Hard", 30));

    const std::string dataDir = data.Path().string(), good = (sources.Path() / "good").string(),
                      bad = (sources.Path() / "bad").string();
    const char* argv[] = {"purrvale", "--data-dir", dataDir.c_str(), "--import", good.c_str(), bad.c_str()};
    std::ostringstream out, err;
    EXPECT_EQ(Application::Main(6, argv, out, err), ExitCode::RUN_FAILED);
    const std::string table = out.str();
    EXPECT_EQ(table.rfind("id ", 0), 0u) << table;
    EXPECT_NE(table.find("900000001  Imported Tune  Someone  osu     Hard"), std::string::npos) << table;
    EXPECT_NE(table.find("refused: " + bad + "/b.osu: its audio \"../a.wav\" lies outside"),
              std::string::npos)
        << table;
    EXPECT_NE(err.str().find("100%"), std::string::npos);
}

} // namespace
} // namespace Quillfen
