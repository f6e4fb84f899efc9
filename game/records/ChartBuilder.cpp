/*
 * Turns timed notes into the events of a playable chart. ChannelNotes converts one channel's ticks
 * to seconds, GroupNotes merges notes that start close together, and BuildChartFromGroups makes
 * one event of each group; BuildChart chains the last two. Nothing here sorts, so notes and groups
 * must arrive in start order.
 */
#include "game/records/ChartBuilder.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Purrvale {
namespace {

float RoundToMillisecond(double seconds) {
    return static_cast<float>(std::round(seconds * 1000.0) / 1000.0);
}

} // namespace

std::vector<NoteGroup> GroupNotes(const std::vector<TimedNote>& notes) {
    std::vector<NoteGroup> groups;
    for (const TimedNote& note : notes) {
        // Measured from the group's first start, not its latest note, so a fast run cannot merge
        // without end: starts at 0, 0.1 and 0.2 give groups at 0 and 0.2.
        if (!groups.empty() && note.Start - groups.back().Start < MIN_EVENT_GAP) {
            NoteGroup& group = groups.back();
            group.End = std::max(group.End, note.End);
            group.Strength += note.Strength;
            if (note.Start - group.Start < CHORD_SPREAD)
                group.IsChord = true;
            continue;
        }
        groups.push_back({note.Start, note.End, note.Strength, false});
    }
    return groups;
}

std::vector<TimedNote> ChannelNotes(const MidiFile& file, const TempoMap& tempo, int channel) {
    std::vector<TimedNote> notes;
    for (const MidiNote& note : file.Notes) {
        // The note's channel counts from 0, the parameter from 1.
        if (note.Channel + 1 != channel)
            continue;
        // Strength stays at its default of 1, so groups made from these notes are as strong as
        // their note count.
        notes.push_back({tempo.Seconds(note.StartTick), tempo.Seconds(note.EndTick)});
    }
    return notes;
}

float DurationNoteForTempo(double beatsPerMinute) {
    return std::clamp(static_cast<float>(60.0 / beatsPerMinute), MIN_DURATION_NOTE, MAX_DURATION_NOTE);
}

SongMusicDataModel BuildChart(const std::string& songName, const std::vector<TimedNote>& notes,
                              float durationNote) {
    return BuildChartFromGroups(songName, GroupNotes(notes), durationNote);
}

SongMusicDataModel BuildChartFromGroups(const std::string& songName, const std::vector<NoteGroup>& groups,
                                        float durationNote) {
    SongMusicDataModel chart;
    chart.SongName = songName;
    chart.DurationNote = durationNote;

    for (std::size_t i = 0; i < groups.size(); ++i) {
        const double end =
            i + 1 < groups.size() ? std::min(groups[i].End, groups[i + 1].Start) : groups[i].End;
        EventNoteData event;
        event.StartTime = RoundToMillisecond(groups[i].Start);
        event.EndTime = RoundToMillisecond(std::max(end, groups[i].Start));
        event.IsDuet = groups[i].IsChord;
        // Needs both times set first. With a DurationNote of 0.5, 1.4 s is 4.24 units, cut to 4,
        // less one: 3 tiles, so big.
        event.NoteCount = TileCount(event, durationNote);
        event.IsBig = event.NoteCount >= 3;
        chart.eventList.push_back(event);
    }

    if (chart.eventList.size() > 1) {
        // Eleven events have ten gaps between them, so over 5 s they make 2 per second.
        const float span = chart.eventList.back().StartTime - chart.eventList.front().StartTime;
        if (span > 0.0f)
            chart.TilePerSecond = static_cast<float>(chart.eventList.size() - 1) / span;
    }
    return chart;
}

} // namespace Quillfen::Purrvale
