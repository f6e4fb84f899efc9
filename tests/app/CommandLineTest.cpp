/*
 * Tests the argument parser by itself, without starting an application. Argument lists go through
 * the Parse helper, and the tests then look at the options that came out or at the error text.
 * Accepted lists are judged by a predicate on the options, refused ones by a fragment of the
 * message. An option added to the parser needs a row in the table of valid cases and an entry in
 * the help list to be covered here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using namespace Quillfen;

namespace {

// The list begins with the first option, with no program name before it. The views point at string
// literals, so they stay valid after the call.
CommandLineParse Parse(std::vector<std::string_view> args) {
    return CommandLine::Parse(args);
}

// Holds receives the parsed options and tells whether the row's value reached its field.
struct ValidCase {
    std::vector<std::string_view> Args;
    std::function<bool(const CommandLineOptions&)> Holds;
};

TEST(CommandLineTest, ReadsEveryOptionIntoItsField) {
    // The seed is the largest unsigned 64-bit number, which would be lost on the way through a
    // signed or floating-point type. --dt=0.5 covers the joined form of name and value. Seconds is
    // optional, so comparing it with 0.0 also tells a zero that was given from no value at all.
    const ValidCase cases[] = {
        {{"--data-dir", "/tmp/d"}, [](auto& o) { return o.DataDir == std::filesystem::path("/tmp/d"); }},
        {{"--offline"}, [](auto& o) { return o.Offline; }},
        {{"--country", "FR"}, [](auto& o) { return o.Country == "FR"; }},
        {{"--language", "pt-BR"}, [](auto& o) { return o.Language == "pt-BR"; }},
        {{"--safe-area-top", "0"}, [](auto& o) { return o.SafeAreaTop == 0; }},
        {{"--safe-area-top", "88"}, [](auto& o) { return o.SafeAreaTop == 88; }},
        {{"--headless"}, [](auto& o) { return o.Headless; }},
        {{"--dt", "0.01"}, [](auto& o) { return o.Dt == 0.01 && o.FixedStep() == 0.01; }},
        {{"--dt=0.5"}, [](auto& o) { return o.Dt == 0.5; }},
        {{"--seed", "18446744073709551615"}, [](auto& o) { return o.Seed == 18446744073709551615ull; }},
        {{"--scene", "Gallery"}, [](auto& o) { return o.Scene == "Gallery"; }},
        {{"--song", "100001"}, [](auto& o) { return o.Song == 100001; }},
        {{"--autoplay"}, [](auto& o) { return o.Autoplay; }},
        {{"--script", "steps.json"}, [](auto& o) { return o.Script == "steps.json"; }},
        {{"--until", "3"}, [](auto& o) { return o.Until == "3"; }},
        {{"--seconds", "0"}, [](auto& o) { return o.Seconds == 0.0; }},
        {{"--seconds", "12.5"}, [](auto& o) { return o.Seconds == 12.5; }},
        {{"--report", "r.json"}, [](auto& o) { return o.Report == "r.json"; }},
        {{"--list-songs"}, [](auto& o) { return o.ListSongs; }},
        {{"--listen", "7"}, [](auto& o) { return o.Listen == 7; }},
        {{"--listen-sfx"}, [](auto& o) { return o.ListenSfx; }},
        {{"--help"}, [](auto& o) { return o.Help; }},
        // A value that looks like an option is still the value of the option before it.
        {{"--report", "--seconds"}, [](auto& o) { return o.Report == "--seconds" && !o.Seconds; }},
    };
    for (const ValidCase& c : cases) {
        CommandLineParse parse = Parse(c.Args);
        EXPECT_TRUE(parse.Ok()) << c.Args[0] << ": " << parse.Error;
        EXPECT_TRUE(c.Holds(parse.Options)) << c.Args[0];
    }
}

TEST(CommandLineTest, DefaultsLeaveEverythingUnset) {
    CommandLineParse parse = Parse({});
    ASSERT_TRUE(parse.Ok());
    const CommandLineOptions& o = parse.Options;
    EXPECT_FALSE(o.Headless);
    EXPECT_FALSE(o.Dt || o.Seed || o.DataDir || o.Seconds || o.Song);
    // Dt is unset here, so FixedStep has to supply the default by itself. Frame counts of runs
    // without --dt rest on it: one second is 60 frames.
    EXPECT_DOUBLE_EQ(o.FixedStep(), 1.0 / 60);
    EXPECT_TRUE(o.Until.empty() && o.Report.empty() && o.ContentUrls.empty() && o.Screenshots.empty());
}

TEST(CommandLineTest, RefusesUnknownOptionsAndBadValuesNamingTheOption) {
    // Numbers must be used up to their last character, so 0.01s is refused and not read as 0.01. A
    // step of 0 is refused because the clock would never move, while --seconds accepts 0. A
    // negative number after an option is taken as its value and then refused, not read as another
    // option. The last three rows cover the pairing of --screenshot and --at: a time without a
    // file, a file without a time, and a second file before the first has its time.
    const std::pair<std::vector<std::string_view>, std::string_view> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"song.json"}, "unexpected argument 'song.json'"},
        {{"--dt"}, "--dt needs a value"},
        {{"--dt", "abc"}, "--dt 'abc'"},
        {{"--dt", "0"}, "--dt '0'"},
        {{"--dt", "-0.01"}, "--dt '-0.01'"},
        {{"--dt", "inf"}, "--dt 'inf'"},
        {{"--dt", "0.01s"}, "--dt '0.01s'"},
        {{"--seconds", "-1"}, "--seconds '-1'"},
        {{"--seconds", "nan"}, "--seconds 'nan'"},
        {{"--seed", "-3"}, "--seed '-3'"},
        {{"--seed", "1.5"}, "--seed '1.5'"},
        {{"--song", "0"}, "--song '0'"},
        {{"--listen", "x"}, "--listen 'x'"},
        {{"--safe-area-top", "-4"}, "--safe-area-top '-4'"},
        {{"--country", "FRA"}, "--country 'FRA'"},
        {{"--country", "F1"}, "--country 'F1'"},
        {{"--language", "xx"}, "--language 'xx'"},
        {{"--content-url", "ftp://host"}, "--content-url 'ftp://host'"},
        {{"--until", ""}, "--until ''"},
        {{"--offline=yes"}, "--offline takes no value"},
        {{"--at", "2"}, "--at '2': expected a --screenshot FILE before it"},
        {{"--screenshot", "a.png"}, "--screenshot a.png needs --at S after it"},
        {{"--screenshot", "a.png", "--screenshot", "b.png"}, "--screenshot 'b.png'"},
    };
    for (const auto& [args, message] : cases) {
        CommandLineParse parse = Parse(args);
        EXPECT_FALSE(parse.Ok()) << args[0];
        // The fragment includes the option's name, so an error that blames another option fails
        // the case.
        EXPECT_NE(parse.Error.find(message), std::string::npos) << "got: " << parse.Error;
    }
}

TEST(CommandLineTest, RepeatableOptionsKeepTheirOrder) {
    // Mixes the two repeatable options and both ways of writing a value. The times run from 2 down
    // to 0.5, so a parser that sorted screenshots by time would fail.
    CommandLineParse parse = Parse({"--content-url", "http://a.test/", "--screenshot", "one.png", "--at", "2",
                                    "--content-url", "https://b.test/x", "--screenshot=two.png", "--at=0.5"});
    ASSERT_TRUE(parse.Ok()) << parse.Error;
    EXPECT_EQ(parse.Options.ContentUrls, (std::vector<std::string>{"http://a.test/", "https://b.test/x"}));
    // An ASSERT, since the checks below index two elements and must not run on a shorter list.
    ASSERT_EQ(parse.Options.Screenshots.size(), 2u);
    EXPECT_EQ(parse.Options.Screenshots[0].File, "one.png");
    EXPECT_EQ(parse.Options.Screenshots[0].At, 2.0);
    EXPECT_EQ(parse.Options.Screenshots[1].File, "two.png");
    EXPECT_EQ(parse.Options.Screenshots[1].At, 0.5);
}

TEST(CommandLineTest, HelpListsEveryOption) {
    const std::string help = CommandLine::HelpText();
    // Each entry includes its placeholder, so renaming one in the help text means changing it here
    // too. It also keeps --listen ID from being satisfied by --listen-sfx.
    for (std::string_view option : {"--data-dir DIR", "--content-url URL", "--offline",
                                    "--country CC",   "--language xx",     "--safe-area-top PX",
                                    "--headless",     "--dt SECONDS",      "--seed N",
                                    "--scene NAME",   "--song ID",         "--autoplay",
                                    "--script FILE",  "--until SCENE",     "--seconds S",
                                    "--report FILE",  "--screenshot FILE", "--at S",
                                    "--list-songs",   "--listen ID",       "--listen-sfx",
                                    "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(help.find("Exit codes"), std::string::npos);
}

} // namespace
