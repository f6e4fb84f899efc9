#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/import/ImportAudio.h"
#include "tests/support/base/TempFolder.h"

namespace {

using Quillfen::Purrvale::ImportAudio;

// Songs run for minutes: the Vorbis encoder, given more than about 90 s at once, crashed.
TEST(ImportAudio, ASongOfMinutesIsStoredAsOggAndReadsBackWhole) {
    TestSupport::TempFolder folder;
    ImportAudio song;
    song.SampleRate = 44100;
    song.Channels = 1;
    song.Samples.resize(static_cast<std::size_t>(song.SampleRate) * 150);
    for (std::size_t i = 0; i < song.Samples.size(); ++i)
        song.Samples[i] = 0.3f * std::sin(static_cast<float>(i % 44100) * 0.0627f);
    std::string error;
    std::vector<double> shares;
    ASSERT_TRUE(song.WriteOggVorbis(folder.Path() / "song.ogg", error, [&](double share) {
        shares.push_back(share);
    })) << error;
    // The encode is told as it goes, for the import's progress bar.
    EXPECT_GT(shares.size(), 100u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1.0);
    const auto back = ImportAudio::Decode(folder.Path() / "song.ogg", error);
    ASSERT_TRUE(back) << error;
    EXPECT_NEAR(back->Seconds(), 150.0, 0.01);
}

} // namespace
