#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/GameController.h"
#include "game/records/ChartLoader.h"
#include "game/records/ImportRules.h"

namespace {

using namespace Quillfen::Purrvale;

std::vector<TimedNote> Steady(double first, double step, int count, double strength = 1.0) {
    std::vector<TimedNote> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back({first + i * step, first + i * step, strength});
    return notes;
}

TEST(ImportRules, LayoutFiguresAreTheGameplaySceneOwn) {
    using Mewtune::GameController;
    EXPECT_EQ(LAYOUT_TILE_UNIT, GameController::TILE_UNIT);
    EXPECT_FLOAT_EQ(static_cast<float>(LAYOUT_STRAIGHT_GAP), GameController::MIN_DISTANCE_STRAIGHT_AWAY_TILE);
    EXPECT_FLOAT_EQ(static_cast<float>(LAYOUT_CLOSE_GAP), GameController::MIN_DISTANCE_SPAWN_CLOSE_TILE);
}

TEST(ImportRules, NotesThatSoundTogetherBecomeOneEventAndHoldsGiveItsEnd) {
    // A chord of three (one held) on the beat, then single notes.
    std::vector<TimedNote> notes = {{1.0, 1.0}, {1.01, 3.0}, {1.02, 1.0}};
    for (const TimedNote& note : Steady(4.0, 1.0, 12))
        notes.push_back(note);
    const SongMusicDataModel chart = ConvertNotes("t", notes, 0.5f, ChartDensity::Hard);
    ASSERT_EQ(chart.eventList.size(), 13u);
    EXPECT_FLOAT_EQ(chart.eventList[0].StartTime, 1.0f);
    EXPECT_FLOAT_EQ(chart.eventList[0].EndTime, 3.0f);
    EXPECT_TRUE(chart.eventList[0].IsDuet);
    EXPECT_GE(chart.eventList[0].NoteCount, 3);
    EXPECT_EQ(CheckImportedChart(chart), "");
}

// Notes every eighth at 120 BPM (DurationNote 0.5): each density keeps its share.
TEST(ImportRules, EachDensityKeepsItsMinimumGapInTileUnits) {
    const struct {
        ChartDensity Density;
        float DurationNote;
        double Step;
        std::size_t Events;
    } cases[] = {
        {ChartDensity::Hard, 0.5f, 0.25, 64},   // eighths stay
        {ChartDensity::Normal, 0.5f, 0.25, 32}, // every beat
        {ChartDensity::Easy, 0.5f, 0.25, 16},   // every other beat
        // Twice the tempo, same notes in beats: the same share stays, as the gap is in tile units.
        {ChartDensity::Normal, 0.3f, 0.15, 32},
        {ChartDensity::Easy, 0.3f, 0.15, 16},
    };
    for (const auto& c : cases) {
        const SongMusicDataModel chart =
            ConvertNotes("t", Steady(1.0, c.Step, 64), c.DurationNote, c.Density);
        EXPECT_EQ(chart.eventList.size(), c.Events) << DensityName(c.Density) << " at " << c.DurationNote;
        EXPECT_EQ(CheckImportedChart(chart), "");
    }
}

TEST(ImportRules, OfTwoCloseNotesTheStrongerStays) {
    std::vector<TimedNote> notes = Steady(1.0, 1.0, 12);
    notes.insert(notes.begin() + 3, TimedNote{3.3, 3.3, 3.0}); // a strong note close after the one at 3.0
    const SongMusicDataModel chart = ConvertNotes("t", notes, 0.5f, ChartDensity::Normal);
    ASSERT_EQ(chart.eventList.size(), 12u);
    EXPECT_FLOAT_EQ(chart.eventList[2].StartTime, 3.3f);
    EXPECT_FLOAT_EQ(chart.eventList[3].StartTime, 4.0f);
}

TEST(ImportRules, DurationNoteFollowsTheTempoThatCoversMostOfTheSong) {
    // 60 s at 100 BPM, a 10 s bridge at 150, the rest at 100 again.
    const std::vector<TempoSpan> tempos = {{0, 100}, {60, 150}, {70, 100}};
    EXPECT_FLOAT_EQ(DurationNoteForSong(tempos, 0, 120), 0.6f);
    EXPECT_FLOAT_EQ(DurationNoteForSong({{0, 100}, {10, 150}}, 0, 120), 0.4f);
    // Zero and negative tempos are passed over; without any the default holds.
    EXPECT_FLOAT_EQ(DurationNoteForSong({{0, 0}, {1, -60}}, 0, 60), 0.5f);
}

TEST(ImportRules, TheCheckRefusesTooFewEventsAndGapsNoFingerCanCross) {
    EXPECT_NE(
        CheckImportedChart(ConvertNotes("t", Steady(1, 1, 5), 0.5f, ChartDensity::Normal)).find("events"),
        std::string::npos);
    SongMusicDataModel tight;
    tight.DurationNote = 0.3f;
    for (int i = 0; i < 20; ++i)
        tight.eventList.push_back({1.0f + i * 0.1f, 1.0f + i * 0.1f, false, false, 1});
    EXPECT_NE(CheckImportedChart(tight).find("too soon"), std::string::npos);
    // A slower finger needs wider gaps than the thinning left for the human one.
    const SongMusicDataModel hard = ConvertNotes("t", Steady(1, 0.1, 100), 0.3f, ChartDensity::Hard);
    EXPECT_EQ(CheckImportedChart(hard), "");
    EXPECT_NE(CheckImportedChart(hard, FingerLimits{0.3, 5.0}), "");
}

TEST(ImportRules, APreviewStartsJustBeforeTheBusiestStretch) {
    // Sparse notes, then a busy run from 40 s, then sparse again (given out of order).
    std::vector<TimedNote> notes = Steady(2.0, 4.0, 8);
    const std::vector<TimedNote> busy = Steady(40.0, 0.25, 40);
    notes.insert(notes.begin(), busy.rbegin(), busy.rend());
    const std::vector<TimedNote> late = Steady(60.0, 5.0, 6);
    notes.insert(notes.end(), late.begin(), late.end());
    EXPECT_DOUBLE_EQ(BusiestStretchStart(notes, 100.0), 39.0);
    // A whole window still fits before the audio ends...
    EXPECT_DOUBLE_EQ(BusiestStretchStart(busy, 50.0), 35.0);
    // ...and a song shorter than the window plays from its start, as does one without notes.
    EXPECT_DOUBLE_EQ(BusiestStretchStart(busy, 12.0), 0.0);
    EXPECT_DOUBLE_EQ(BusiestStretchStart({}, 100.0), 0.0);
}

} // namespace
