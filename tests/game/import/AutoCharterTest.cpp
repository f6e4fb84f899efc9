/*
 * Checks the charter against sounds whose notes are known. Render writes plucks at given times to
 * a WAV file and decodes it again, so the charter gets audio that has been through the real
 * decoder; the tests then compare the notes and tempo found with the times put in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/import/AutoCharter.h"
#include "game/import/ImportAudio.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/support/base/TempFolder.h"

namespace {

using namespace Quillfen::Purrvale;

ImportAudio Render(const std::vector<double>& onsets, double seconds, double held = 0.0) {
    TestSupport::TempFolder folder;
    ImportFixtures::WriteAudio(folder.Path() / "a.wav", seconds, onsets, 44100, 1, held);
    std::string error;
    std::optional<ImportAudio> audio = ImportAudio::Decode(folder.Path() / "a.wav", error);
    // A failed decode is reported here and empty audio is returned, so the test goes on and fails
    // rather than reading a missing value.
    EXPECT_TRUE(audio) << error;
    return audio.value_or(ImportAudio{});
}

TEST(AutoCharter, FindsEachNoteOnTheBeatGridAndTheTempo) {
    // Notes on every beat at 120 BPM, with an eighth note now and then.
    std::vector<double> onsets;
    for (int beat = 0; beat < 40; ++beat) {
        onsets.push_back(1.0 + beat * 0.5);
        // Beats 2, 6, 10 and so on get a second note 0.25 s later: beat 2 gives 2.0 and 2.25. The
        // times stay in ascending order, which the comparison by index below relies on.
        if (beat % 4 == 2)
            onsets.push_back(1.25 + beat * 0.5);
    }
    const SourceChart chart = AutoCharter::Chart(Render(onsets, 22.0));
    ASSERT_EQ(chart.Tempos.size(), 1u);
    EXPECT_NEAR(chart.Tempos[0].BeatsPerMinute, 120.0, 1.0);
    ASSERT_EQ(chart.Notes.size(), onsets.size());
    for (std::size_t i = 0; i < onsets.size(); ++i)
        EXPECT_NEAR(chart.Notes[i].Start, onsets[i], 0.02) << "note " << i;
}

TEST(AutoCharter, ANoteThatSoundsOnIsHeld) {
    std::vector<double> onsets;
    for (int beat = 0; beat < 16; ++beat)
        onsets.push_back(1.0 + beat * 0.5);
    onsets.push_back(10.0); // held for 2 s, then more notes
    for (int beat = 0; beat < 8; ++beat)
        onsets.push_back(12.5 + beat * 0.5);
    const SourceChart chart = AutoCharter::Chart(Render(onsets, 18.0, 0.0));
    // The plain render decays at once: no note is held.
    for (const TimedNote& note : chart.Notes)
        EXPECT_EQ(note.End, note.Start);
    const SourceChart held = AutoCharter::Chart(Render({1.0, 4.0, 7.0}, 10.0, 2.0));
    ASSERT_EQ(held.Notes.size(), 3u);
    EXPECT_NEAR(held.Notes[0].End - held.Notes[0].Start, 2.0, 0.25);
}

TEST(AutoCharter, SilenceGivesNoNotes) {
    // The rendered file still holds faint noise, so the charter must not take that for notes.
    EXPECT_TRUE(AutoCharter::Chart(Render({}, 5.0)).Notes.empty());
}

} // namespace
