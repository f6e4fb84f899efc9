#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ogg/ogg.h>

#include "engine/audio/OggCheck.h"
#include "tests/engine/audio/AudioTestSupport.h"

using Engine::OggCheck;

namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The song with its last page claiming twice the length: a stream that announces more audio
// than it holds, so a song player would count silence as song.
std::vector<std::uint8_t> Overstated(std::vector<std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t last = text.rfind("OggS");
    std::uint8_t* header = bytes.data() + last;
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = granule << 8 | header[6 + i];
    granule *= 2;
    for (int i = 0; i < 8; ++i)
        header[6 + i] = static_cast<std::uint8_t>(granule >> (8 * i));
    const int segments = header[26];
    long bodyLength = 0;
    for (int i = 0; i < segments; ++i)
        bodyLength += header[27 + i];
    ogg_page page{header, 27 + segments, header + 27 + segments, bodyLength};
    ogg_page_checksum_set(&page);
    return bytes;
}

TEST(OggCheckTest, TellsAWholeSongFromOneThatCannotBeDecodedToItsEnd) {
    const std::vector<std::uint8_t> whole = ReadBytes(AudioTest::SWEEP);
    ASSERT_GT(whole.size(), 4096u);
    // The fixture is small: at 70 % it still holds its first pages of audio, at 40 % none.
    auto cut = [&whole](double share) {
        return std::vector<std::uint8_t>(whole.begin(),
                                         whole.begin() + static_cast<long>(whole.size() * share));
    };
    const std::string page = "<html><body>Not here</body></html>";

    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        bool Playable;
        double Seconds; // of audio it decodes to, when it opens
    } cases[] = {
        {"the whole song", whole, true, 2.0},
        // Cut short, it is a shorter song: whether it is long enough is for its chart to say.
        {"cut at 70 %", cut(0.7), true, 1.04},
        {"cut at 40 %", cut(0.4), false, 0.0},
        {"announcing more than it holds", Overstated(whole), false, 2.0},
        {"an error page", {page.begin(), page.end()}, false, 0.0},
        {"nothing", {}, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const OggCheck::Result checked = OggCheck::Decode(c.Bytes);
        EXPECT_EQ(checked.Playable, c.Playable) << checked.Error;
        EXPECT_EQ(checked.Error.empty(), c.Playable) << checked.Error;
        EXPECT_NEAR(checked.Seconds, c.Seconds, 0.3);
    }
}

} // namespace
