#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/EventBank.h"
#include "engine/core/Json.h"

using namespace Engine;

namespace {

const std::filesystem::path BANK = std::filesystem::path(PURRVALE_ASSETS_DIR) / "Audio" / "Sfx.bank.json";

// Every event the game plays. A numbered series is listed as its callers build it: the
// path's prefix with the number appended ("changeSkin" takes its number with no "_").
std::vector<std::string> PlayedEvents() {
    std::vector<std::string> paths = {
        "event:/Master/button_sound",
        "event:/SoundFX/error_piano",
        "event:/SoundFX/new_best",
        "event:/MiniGame/pk_star_take",
        "event:/Mewtune/eat_full",
        "event:/Mewtune/meow_end",
        "event:/Mewtune/take_key",
        "event:/Mewtune/open_prize",
        "event:/Mewtune/coin_prize",
        "event:/Mewtune/changeTheme",
        "event:/Mewtune/clockCountDown",
        "event:/Mewtune/collectCoins",
        "event:/Mewtune/openRewards",
        "event:/Mewtune/spendCoin",
        "event:/Mewtune/starRaise",
        "event:/Mewtune/takeCoin",
        "event:/Mewtune/raisePrize",
        "event:/DecorateHome/DecorateBG",
        "event:/DecorateHome/catUpgrade",
        "event:/DecorateHome/selectItem",
        "event:/DecorateHome/selectItemEdit",
        "event:/DecorateHome/showNewItems",
        "event:/DecorateHome/starFly",
        "event:/DecorateHome/starHitDoItBtn",
        "event:/DecorateHome/finishedBuildItem",
        "event:/DecorateHome/tickFinished",
    };
    const auto series = [&](const std::string& prefix, int count) {
        for (int n = 1; n <= count; ++n)
            paths.push_back(prefix + std::to_string(n));
    };
    series("event:/Mewtune/eat_", 4);
    series("event:/Mewtune/changeSkin", 4);
    series("event:/MiniGame/pk_star_", 3);
    series("event:/DecorateHome/meow_", 3);
    return paths;
}

struct BankRecord {
    std::vector<std::string> Clips;
    float Volume = 1.0f;
    std::vector<std::string> Scenes;

    template <class V> void Reflect(V& v) {
        v("Clips", Clips);
        v("Volume", Volume);
        v("Scenes", Scenes);
    }
};

double Seconds(const AudioClip& clip) {
    return static_cast<double>(clip.FrameCount()) / clip.SampleRate();
}

// The built bank, loaded once as the game loads it, and the file's own records to hold it to.
class SfxBankTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        s_bank = EventBank::Load(BANK, error);
        ASSERT_TRUE(s_bank) << error;
        s_bank->HoldScenes({EventBank::ALL_SCENES});
        std::ifstream in(BANK);
        std::ostringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(FromJson(text.str(), s_records, &error)) << error;
    }
    static void TearDownTestSuite() { s_bank.reset(); }

    static inline std::optional<EventBank> s_bank;
    static inline std::map<std::string, BankRecord> s_records;
};

TEST_F(SfxBankTest, HoldsExactlyTheEventsTheGamePlays) {
    ASSERT_TRUE(s_bank);
    const std::vector<std::string> played = PlayedEvents();
    for (const std::string& path : played)
        EXPECT_TRUE(s_bank->Contains(path)) << path;
    // Anything more is a misspelt path the game would never ask for.
    for (const auto& [path, record] : s_records)
        EXPECT_NE(std::find(played.begin(), played.end(), path), played.end()) << path << " is never played";
}

// An event is held only in the scenes it names, so a name that is no scene of the game (a
// typo, a renamed scene) silences it everywhere.
TEST_F(SfxBankTest, EveryEventNamesScenesOfTheGame) {
    const std::vector<std::string> scenes = {"SplashScreen", "LoadingScene", "MenuHome", "MainGame",
                                             "GameResult"};
    for (const auto& [path, record] : s_records)
        for (const std::string& scene : record.Scenes)
            EXPECT_NE(std::find(scenes.begin(), scenes.end(), scene), scenes.end()) << path << ": " << scene;
}

// Loading leaves out a clip it cannot decode, so a count short of the file's is a broken clip.
// A bite or a click that starts late is heard late, so every clip sounds from its first
// milliseconds; and with volumes of at most 1, nothing played reaches full scale.
TEST_F(SfxBankTest, EveryClipDecodesSoundsAtOnceAndNeverClips) {
    ASSERT_TRUE(s_bank);
    constexpr double ONSET_SECONDS = 0.005;
    constexpr float AUDIBLE = 0.003f; // -50 dBFS
    for (const auto& [path, record] : s_records) {
        const auto event = s_bank->Find(path);
        ASSERT_TRUE(event) << path;
        EXPECT_EQ(event->Clips.size(), record.Clips.size()) << path << ": a clip did not decode";
        EXPECT_LE(event->Volume, 1.0f) << path;
        for (const auto& clip : event->Clips) {
            const std::int16_t* samples = clip->Samples();
            const std::size_t channels = static_cast<std::size_t>(clip->Channels());
            const std::size_t count = clip->FrameCount() * channels;
            int peak = 0;
            for (std::size_t i = 0; i < count; ++i)
                peak = std::max(peak, std::abs(int(samples[i])));
            // Decoding keeps samples within 16 bits, so a clipped source shows as full scale.
            EXPECT_LT(peak, 32767) << path;

            const auto onset =
                std::min(count, static_cast<std::size_t>(ONSET_SECONDS * clip->SampleRate()) * channels);
            EXPECT_TRUE(
                std::any_of(samples, samples + onset,
                            [&](std::int16_t s) { return std::fabs(s / AudioClip::FULL_SCALE) > AUDIBLE; }))
                << path << " is silent for its first " << ONSET_SECONDS * 1000 << " ms";
        }
    }
}

// The continue popup restarts the clock every 2.8 s: a longer clip would lose its last tick,
// a much shorter one would leave the countdown silent between restarts.
TEST_F(SfxBankTest, ClockTicksFillTheTimeBetweenRestarts) {
    ASSERT_TRUE(s_bank);
    constexpr double RESTART_SECONDS = 2.8;
    const auto clock = s_bank->Find("event:/Mewtune/clockCountDown");
    ASSERT_TRUE(clock);
    for (const auto& clip : clock->Clips) {
        EXPECT_LE(Seconds(*clip), RESTART_SECONDS);
        EXPECT_GT(Seconds(*clip), RESTART_SECONDS - 0.5);
    }
}

} // namespace
