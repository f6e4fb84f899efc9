#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen {
namespace {

constexpr int RATE = 48000;
// The test song's notes: a pluck every half second from 1 s, sounding only on the left.
constexpr double FIRST_NOTE = 1.0, NOTE_STEP = 0.5;
constexpr int NOTES = 24;

// A 16-bit stereo WAV at 44.1 kHz: a plucked 660 Hz note at each onset on the left channel,
// the right one silent, so in a recording of the game the right channel holds only the game's
// own sounds and the difference of the two only the song.
void WriteLeftPlucks(const std::filesystem::path& file, double seconds) {
    constexpr int SOURCE_RATE = 44100;
    const auto frames = static_cast<std::size_t>(seconds * SOURCE_RATE);
    std::vector<std::int16_t> samples(frames * 2, 0);
    for (int n = 0; n < NOTES; ++n) {
        const auto start = static_cast<std::size_t>(std::lround((FIRST_NOTE + n * NOTE_STEP) * SOURCE_RATE));
        for (std::size_t k = 0; k < SOURCE_RATE / 4 && start + k < frames; ++k) {
            const double t = static_cast<double>(k) / SOURCE_RATE;
            const double v =
                0.5 * std::sin(2 * M_PI * 660 * t) * std::min(1.0, t / 0.0005) * std::exp(-t * 30);
            samples[(start + k) * 2] = static_cast<std::int16_t>(std::lround(v * 32767));
        }
    }
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(SOURCE_RATE);
    u32(SOURCE_RATE * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

std::string OsuChart(const std::string& audio) {
    std::string text = "osu file format v14\n\n[General]\nAudioFilename: " + audio +
                       "\nMode: 0\n\n[Metadata]\nTitle:Left Plucks\nArtist:Test\nVersion:Hard\n\n"
                       "[Difficulty]\nSliderMultiplier:1.4\n\n[TimingPoints]\n0,500,4,2,0,100,1,0\n\n"
                       "[HitObjects]\n";
    for (int n = 0; n < NOTES; ++n)
        text +=
            "256,192," + std::to_string(std::lround((FIRST_NOTE + n * NOTE_STEP) * 1000)) + ",1,0,0:0:0:0:\n";
    return text;
}

// The starts of sounds in one signal: the first sample past `threshold` after `quiet` seconds
// below it, in frames.
std::vector<double> Onsets(const std::vector<float>& signal, float threshold, double quiet) {
    std::vector<double> onsets;
    double lastLoud = -1e9;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        if (std::abs(signal[i]) < threshold)
            continue;
        if (static_cast<double>(i) - lastLoud > quiet * RATE)
            onsets.push_back(static_cast<double>(i));
        lastLoud = static_cast<double>(i);
    }
    return onsets;
}

int Main(std::vector<std::string> args) {
    args.insert(args.begin(), "purrvale");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int code = Application::Main(static_cast<int>(argv.size()), argv.data(), out, err);
    if (code != 0)
        ADD_FAILURE() << out.str() << err.str();
    return code;
}

// Sets an environment variable for the scope, then puts back what was there.
class Env {
  public:
    Env(const char* name, const std::string& value) : m_name(name) {
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        setenv(name, value.c_str(), 1);
    }
    ~Env() { m_previous ? setenv(m_name, m_previous->c_str(), 1) : unsetenv(m_name); }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

  private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

// A practice run played by the bot in a window, its sound written by SDL's disk driver: at each
// speed the bite sound of every eaten tile starts within 2 ms of its note as the song plays it,
// through the lead-in and every time round the loop.
TEST(PracticeClicks, EatenTilesClickOnTheirNotesAtHalfThreeQuartersAndFullSpeed) {
    TestSupport::TempFolder data, sources;
    WriteLeftPlucks(sources.Path() / "plucks.wav", FIRST_NOTE + NOTES * NOTE_STEP + 1);
    { std::ofstream(sources.Path() / "plucks.osu") << OsuChart("plucks.wav"); }
    const std::string dataDir = data.Path().string();
    ASSERT_EQ(Main({"--data-dir", dataDir, "--import", (sources.Path() / "plucks.osu").string()}), 0);

    // Notes from 4 s to 5.5 s; each time round the music starts 2 s before them and plays to 6 s.
    const double from = 4.0, to = 6.0, loopSeconds = to - (from - 2.0);
    for (const double speed : {0.5, 0.75, 1.0}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        const std::filesystem::path recording = data.Path() / ("speed" + std::to_string(speed) + ".raw");
        {
            Env driver("SDL_AUDIODRIVER", "disk");
            Env file("SDL_DISKAUDIOFILE", recording.string());
            const double seconds = 1.5 + 2.2 * loopSeconds / speed;
            ASSERT_EQ(Main({"--data-dir", dataDir, "--song", "900000001", "--practice",
                            std::to_string(from) + "," + std::to_string(to) + "," + std::to_string(speed),
                            "--autoplay", "--seconds", std::to_string(seconds)}),
                      0);
        }
        std::ifstream in(recording, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> left(bytes.size() / 8), right(bytes.size() / 8), song(bytes.size() / 8);
        for (std::size_t i = 0; i < left.size(); ++i) {
            float frame[2];
            std::memcpy(frame, bytes.data() + i * 8, 8);
            left[i] = frame[0];
            right[i] = frame[1];
            song[i] = frame[0] - frame[1];
        }
        if (const char* keep = std::getenv("PURRVALE_KEEP_RECORDING"))
            std::filesystem::copy_file(recording, std::filesystem::path(keep) / recording.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // A note starts where its first sound rises past a twenty-fifth of its peak; the
        // stretched song fades copies of it in and out, so only its very start is sure.
        const std::vector<double> clicks = Onsets(right, 0.01f, 0.15);
        const std::vector<double> notes = Onsets(song, 0.02f, 0.15);
        // Two times round, most tiles eaten each time (the bot may be a lane late for the first).
        EXPECT_GE(clicks.size(), 6u);
        EXPECT_GE(notes.size(), clicks.size());
        double worst = 0;
        for (double click : clicks) {
            double nearest = 1e9;
            for (double note : notes)
                if (std::abs(click - note) < std::abs(nearest))
                    nearest = click - note;
            worst = std::max(worst, std::abs(nearest) * 1000.0 / RATE);
            EXPECT_LE(std::abs(nearest) * 1000.0 / RATE, 2.0) << "a click at " << click / RATE << " s";
        }
        // And within a time round the clicks keep the section's time at this speed: whole
        // steps of the notes apart, give or take the few milliseconds either way where the
        // stretcher places each note's copies (from one round to the next the music starts anew).
        for (std::size_t i = 1; i < clicks.size(); ++i) {
            const double apart = (clicks[i] - clicks[i - 1]) / RATE * speed;
            const double steps = apart / NOTE_STEP;
            EXPECT_TRUE(std::abs(steps - std::round(steps)) * NOTE_STEP * 1000 / speed < 5.0 || apart > 2.0)
                << "clicks " << apart << " s of song apart";
        }
        RecordProperty("worst_ms_at_" + std::to_string(static_cast<int>(speed * 100)), std::to_string(worst));
    }
}

} // namespace
} // namespace Quillfen
