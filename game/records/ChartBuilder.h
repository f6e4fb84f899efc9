#pragma once
#include <string>
#include <vector>

#include "game/records/MidiFile.h"
#include "game/records/SongMusicDataModel.h"
#include "game/records/TempoMap.h"

namespace Quillfen::Purrvale {

// A note of the playable line in seconds from the start of the song.
// Strength ranks notes where only one of two close ones can stay (a louder or fuller note is
// stronger); notes that merge into one event add theirs up.
struct TimedNote {
    double Start = 0.0;
    double End = 0.0;
    double Strength = 1.0;
};

// Notes merged into one chart event: a chord, or a note with the ones too close behind it.
struct NoteGroup {
    double Start = 0.0;
    double End = 0.0;
    double Strength = 0.0;
    bool IsChord = false;
};

// A note starting less than this after an event's start is too close to eat on its own
// and becomes part of that event.
inline constexpr double MIN_EVENT_GAP = 0.18;
// Notes starting this close together are one chord.
inline constexpr double CHORD_SPREAD = 0.03;
// The game lays out the first ten events before play starts, so a chart needs more.
inline constexpr std::size_t MIN_CHART_EVENTS = 11;
// Bounds of DurationNote: a slow song still moves, a fast one stays readable.
inline constexpr float MIN_DURATION_NOTE = 0.3f;
inline constexpr float MAX_DURATION_NOTE = 0.6f;

// The notes of one channel (1..16) in seconds, ordered by start.
std::vector<TimedNote> ChannelNotes(const MidiFile& file, const TempoMap& tempo, int channel);

// One beat in seconds, kept within the bounds above. Tiles fall 2 ÷ DurationNote world
// units per second, so notes a beat apart land about two units apart.
float DurationNoteForTempo(double beatsPerMinute);

// The merge window: a note starting less than MIN_EVENT_GAP after a group's start joins it.
std::vector<NoteGroup> GroupNotes(const std::vector<TimedNote>& notes);

// Turns the playable line (ordered by start) into chart events: notes too close to eat merge into the event
// they follow, a chord becomes one event, and an event ends no later than the next one
// starts so a held note's stack never runs into it. Times are kept to the millisecond.
SongMusicDataModel BuildChart(const std::string& songName, const std::vector<TimedNote>& notes,
                              float durationNote);
// The same for notes already grouped, each group one event.
SongMusicDataModel BuildChartFromGroups(const std::string& songName, const std::vector<NoteGroup>& groups,
                                        float durationNote);

} // namespace Quillfen::Purrvale
