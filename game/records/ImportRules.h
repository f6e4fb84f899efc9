#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/ChartBuilder.h"
#include "game/records/SongMusicDataModel.h"

namespace Quillfen::Purrvale {

// How the notes of a chart from elsewhere (a rhythm game's chart, a MIDI part, onsets
// found in audio) become a chart of this game. A source chart only says when notes sound
// and how long they are held: the game chooses lanes itself, so columns and positions in
// the source only tell which notes sound together.
//
//   1. Notes that sound together become one event (the merge window of GroupNotes), and
//      held notes give the event its end.
//   2. DurationNote follows the tempo that covers most of the song (DurationNoteForTempo).
//   3. A density keeps a minimum free gap between events, stated in tile units so it scales
//      with DurationNote: of two events too close, the stronger stays.
//   4. The result must pass the playability check (CheckImportedChart).

// How busy an imported chart is; the source's own difficulties are a separate choice.
enum class ChartDensity { Easy, Normal, Hard };

std::string_view DensityName(ChartDensity density);
std::optional<ChartDensity> DensityFromName(std::string_view name);

// The layout figures of the gameplay scene that the rules below must respect: the world
// height of a tile unit, the step between the tiles of a stack, the gaps at which the lane
// chooser stays, steps to a neighbouring lane or jumps two lanes, and the lane spacing.
inline constexpr double LAYOUT_TILE_UNIT = 2.0;
inline constexpr double LAYOUT_SUB_NOTE_HEIGHT = 0.45;
inline constexpr double LAYOUT_STRAIGHT_GAP = 2.0;
inline constexpr double LAYOUT_CLOSE_GAP = 5.5;
inline constexpr double LAYOUT_LANE_SPACING = 2.2;

// Free space between the top of one event's tiles and the base of the next, in tile units.
inline constexpr double EASY_GAP_UNITS = 1.5;
inline constexpr double NORMAL_GAP_UNITS = 0.6;
inline constexpr double HARD_GAP_UNITS = 0.25;
double MinGapUnits(ChartDensity density);

// What a real finger can do, and what the human-paced bot does: it starts towards the next
// tile this long after the previous one reached the cat, and moves the cat at most this many
// world units a second.
struct FingerLimits {
    double ReactionSeconds = 0.05;
    double UnitsPerSecond = 30.0;
};
inline constexpr FingerLimits HUMAN_FINGER{};

// A tempo in force from Start (seconds) until the next span starts.
struct TempoSpan {
    double Start = 0.0;
    double BeatsPerMinute = 120.0;
};

// DurationNote for the tempo in force the longest between start and end. Tempos that are
// not positive are passed over; without any the default 120 BPM holds.
float DurationNoteForSong(const std::vector<TempoSpan>& tempos, double start, double end);

// The smallest free gap, in tile units, across which the finger can make the worst move the
// lane chooser may ask for there (a neighbouring lane below LAYOUT_CLOSE_GAP world units,
// two lanes from it), at this DurationNote.
double ReachableGapUnits(float durationNote, const FingerLimits& finger = HUMAN_FINGER);

// The world height of an event's tiles, as the gameplay scene stacks them.
double StackHeight(const EventNoteData& event, float durationNote);

// Thins merged notes to a density: each group must start at least the density's gap (or the
// reachable gap, when that is larger) after the top of the previous group's tiles. Of two too
// close, the stronger stays; a tie keeps the earlier.
std::vector<NoteGroup> ThinToDensity(const std::vector<NoteGroup>& groups, float durationNote,
                                     ChartDensity density);

// The whole conversion: merge, thin and build the chart.
SongMusicDataModel ConvertNotes(const std::string& songName, const std::vector<TimedNote>& notes,
                                float durationNote, ChartDensity density);

// Where a song's preview starts when its source names no place: the PREVIEW_WINDOW_SECONDS
// heard from there hold the most note starts, the first of them PREVIEW_LEAD_SECONDS in (of
// equal stretches the earliest), kept so a whole window fits in the audio when the song is
// long enough. 0 without notes.
inline constexpr double PREVIEW_WINDOW_SECONDS = 15.0;
inline constexpr double PREVIEW_LEAD_SECONDS = 1.0;
double BusiestStretchStart(const std::vector<TimedNote>& notes, double audioSeconds);

// The one playability check of an imported chart: the chart loader's rule, more than the
// ten events the game lays out before play, and every gap wide enough for the worst move the
// lane chooser may ask for there. Empty when playable, else why not.
std::string CheckImportedChart(const SongMusicDataModel& chart, const FingerLimits& finger = HUMAN_FINGER);

} // namespace Quillfen::Purrvale
