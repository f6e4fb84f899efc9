/*
 * Converts notes from another source into a chart and checks that a finger can play it.
 * ConvertNotes sorts the notes, merges them with GroupNotes, lets ThinToDensity drop groups that
 * come too close, and builds events from the rest. Thinning and CheckImportedChart share one gap
 * measure: the time between two starts as fall distance, less the height of the earlier stack.
 * ConvertNotes neither picks the DurationNote nor runs the check; both are left to its caller.
 * BusiestStretchStart stands apart and works on note starts alone.
 */
#include "game/records/ImportRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "game/records/ChartLoader.h"

namespace Quillfen::Purrvale {
namespace {

// Seconds of song time per world unit of fall.
double SecondsPerWorldUnit(float durationNote) {
    // At a DurationNote of 0.5 one world unit takes 0.25 s.
    return durationNote / LAYOUT_TILE_UNIT;
}

// The free world gap between an event's tiles and the next event's base.
double FreeGap(double previousStart, double previousHeight, double nextStart, float durationNote) {
    // Starts 1 s apart at a DurationNote of 0.5 are 4 units apart; a single tile of 0.45 leaves
    // 3.55 free. The result is negative when the stack reaches past the next base.
    return (nextStart - previousStart) / SecondsPerWorldUnit(durationNote) - previousHeight;
}

double GroupHeight(const NoteGroup& group, double nextStart, float durationNote) {
    EventNoteData event;
    event.StartTime = static_cast<float>(group.Start);
    // Cuts the hold at the next start as BuildChartFromGroups does, so thinning measures nearly
    // the stack the chart will get; only the rounding to milliseconds is left out.
    event.EndTime = static_cast<float>(std::max(group.Start, std::min(group.End, nextStart)));
    return StackHeight(event, durationNote);
}

std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", value);
    return text;
}

} // namespace

std::string_view DensityName(ChartDensity density) {
    switch (density) {
    case ChartDensity::Easy:
        return "easy";
    case ChartDensity::Normal:
        return "normal";
    case ChartDensity::Hard:
        return "hard";
    }
    return "normal";
}

std::optional<ChartDensity> DensityFromName(std::string_view name) {
    for (ChartDensity density : {ChartDensity::Easy, ChartDensity::Normal, ChartDensity::Hard}) {
        const std::string_view known = DensityName(density);
        // Only the caller's letters are lowered, so the names in DensityName must stay lower case.
        // The cast matters because tolower is undefined for negative char values.
        if (name.size() == known.size() &&
            std::equal(name.begin(), name.end(), known.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            return density;
        }
    }
    return std::nullopt;
}

double MinGapUnits(ChartDensity density) {
    switch (density) {
    case ChartDensity::Easy:
        return EASY_GAP_UNITS;
    case ChartDensity::Normal:
        return NORMAL_GAP_UNITS;
    case ChartDensity::Hard:
        return HARD_GAP_UNITS;
    }
    return NORMAL_GAP_UNITS;
}

float DurationNoteForSong(const std::vector<TempoSpan>& tempos, double start, double end) {
    std::map<double, double> secondsAtTempo; // BPM rounded to 0.01 → seconds in force
    for (std::size_t i = 0; i < tempos.size(); ++i) {
        const double bpm = tempos[i].BeatsPerMinute;
        if (!std::isfinite(bpm) || bpm <= 0.0)
            continue;
        // Each span is clipped to the stretch from start to end. Its own end is the first later
        // start found further on in the list, so the spans must be in start order.
        const double from = std::max(start, tempos[i].Start);
        double to = end;
        for (std::size_t j = i + 1; j < tempos.size(); ++j) {
            if (tempos[j].Start > tempos[i].Start) {
                to = std::min(end, tempos[j].Start);
                break;
            }
        }
        // A span before the song's first note still counts when it is the only one there.
        const double length = to > from ? to - from : 0.0;
        // Rounding lets separate spans of nearly the same tempo add up: 119.999 and 120.001 both
        // count as 120.
        secondsAtTempo[std::round(bpm * 100.0) / 100.0] += length;
    }
    double bestBpm = 120.0;
    // Below zero, so a tempo that covers no time still beats the 120 default. The map runs from
    // slow to fast and the comparison is strict, so the slower of two equally long tempos wins.
    double bestSeconds = -1.0;
    for (const auto& [bpm, seconds] : secondsAtTempo) {
        if (seconds > bestSeconds) {
            bestSeconds = seconds;
            bestBpm = bpm;
        }
    }
    return DurationNoteForTempo(bestBpm);
}

double ReachableGapUnits(float durationNote, const FingerLimits& finger) {
    const double perUnit = SecondsPerWorldUnit(durationNote);
    // Reaction and travel time, turned into the distance tiles fall meanwhile. With the default
    // finger and a DurationNote of 0.5 that is 0.123 s, or 0.49 world units, which returns about
    // 0.25 tile units.
    const double neighbour = (finger.ReactionSeconds + LAYOUT_LANE_SPACING / finger.UnitsPerSecond) / perUnit;
    if (neighbour < LAYOUT_CLOSE_GAP)
        return neighbour / LAYOUT_TILE_UNIT;
    const double jump =
        (finger.ReactionSeconds + 2.0 * LAYOUT_LANE_SPACING / finger.UnitsPerSecond) / perUnit;
    // Two-lane jumps are asked for only from LAYOUT_CLOSE_GAP up, so the answer is not allowed to
    // drop below it.
    return std::max(jump, LAYOUT_CLOSE_GAP) / LAYOUT_TILE_UNIT;
}

double StackHeight(const EventNoteData& event, float durationNote) {
    int tiles = TileCount(event, durationNote);
    // The gameplay scene shows a count of two as one tile.
    if (tiles == 2)
        tiles = 1;
    return tiles * LAYOUT_SUB_NOTE_HEIGHT;
}

std::vector<NoteGroup> ThinToDensity(const std::vector<NoteGroup>& groups, float durationNote,
                                     ChartDensity density) {
    // The finger's limit can outweigh the density: at a DurationNote of 0.3 the reachable gap is
    // about 0.41 tile units, so Hard's 0.25 gives way to it, while Normal's 0.6 still holds.
    const double gapUnits = std::max(MinGapUnits(density), ReachableGapUnits(durationNote));
    const double minGap = gapUnits * LAYOUT_TILE_UNIT;
    std::vector<NoteGroup> kept;
    for (const NoteGroup& group : groups) {
        if (kept.empty()) {
            kept.push_back(group);
            continue;
        }
        // A hold is cut where the next event starts, so its stack is measured that way.
        auto fits = [&](const NoteGroup& before) {
            // Measured against the group under test, since the height of the earlier stack depends
            // on where the next event starts.
            return FreeGap(before.Start, GroupHeight(before, group.Start, durationNote), group.Start,
                           durationNote) >= minGap;
        };
        if (fits(kept.back())) {
            kept.push_back(group);
            continue;
        }
        if (group.Strength <= kept.back().Strength)
            continue;
        // The stronger, later note replaces the weaker one, if it also clears the one before.
        if (kept.size() >= 2 && !fits(kept[kept.size() - 2]))
            continue;
        // The group before was measured again for this swap because its hold may now run on to a
        // later start and stack higher. Only the last kept group is ever replaced; earlier ones
        // are settled.
        kept.back() = group;
    }
    return kept;
}

SongMusicDataModel ConvertNotes(const std::string& songName, const std::vector<TimedNote>& notes,
                                float durationNote, ChartDensity density) {
    // GroupNotes compares each note with the latest group only, so notes out of order would merge
    // wrongly. The sort works on a copy and leaves the caller's list as it was.
    std::vector<TimedNote> ordered = notes;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TimedNote& a, const TimedNote& b) { return a.Start < b.Start; });
    return BuildChartFromGroups(songName, ThinToDensity(GroupNotes(ordered), durationNote, density),
                                durationNote);
}

std::string CheckImportedChart(const SongMusicDataModel& chart, const FingerLimits& finger) {
    std::string why;
    // Must come first: it ensures finite start times and a positive DurationNote, which the gap
    // arithmetic below divides by.
    if (!ChartLoader::IsPlayable(chart, &why))
        return why;
    const auto& events = chart.eventList;
    if (events.size() < MIN_CHART_EVENTS) {
        return "it has " + std::to_string(events.size()) + " events; a song needs at least " +
               std::to_string(MIN_CHART_EVENTS);
    }
    const double perUnit = SecondsPerWorldUnit(chart.DurationNote);
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i].StartTime < events[i - 1].StartTime)
            return "event " + std::to_string(i) + " starts before the event ahead of it";
        const double gap = FreeGap(events[i - 1].StartTime, StackHeight(events[i - 1], chart.DurationNote),
                                   events[i].StartTime, chart.DurationNote);
        // The gap decides the worst move to allow for: one lane below LAYOUT_CLOSE_GAP, two from
        // it. With the default finger these need about 0.123 s and 0.197 s.
        const double lanes = gap < LAYOUT_CLOSE_GAP ? 1.0 : 2.0;
        const double needed = finger.ReactionSeconds + lanes * LAYOUT_LANE_SPACING / finger.UnitsPerSecond;
        // Float times rounded to the millisecond may fall a hair short of what thinning kept.
        constexpr double ROUNDING = 0.002;
        // The free gap goes back to seconds here, to compare with the finger's time.
        if (gap * perUnit + ROUNDING < needed) {
            return "the event at " + Seconds(events[i].StartTime) + " comes too soon after the one at " +
                   Seconds(events[i - 1].StartTime) + " for a finger to reach";
        }
    }
    return {};
}

double BusiestStretchStart(const std::vector<TimedNote>& notes, double audioSeconds) {
    std::vector<double> starts;
    starts.reserve(notes.size());
    for (const TimedNote& note : notes)
        starts.push_back(note.Start);
    // Sorted here, so the notes may come in any order. It also means the window's end only moves
    // forward as its first note advances, so each start is passed once.
    std::sort(starts.begin(), starts.end());
    std::size_t best = 0, bestCount = 0;
    for (std::size_t first = 0, end = 0; first < starts.size(); ++first) {
        // The stretch heard is the window from the lead before this note.
        while (end < starts.size() &&
               starts[end] < starts[first] + PREVIEW_WINDOW_SECONDS - PREVIEW_LEAD_SECONDS)
            ++end;
        // The count covers the 14 s from the first note on, as the lead takes 1 s of the 15. A
        // strict comparison keeps the earliest of equal stretches.
        if (end - first > bestCount) {
            bestCount = end - first;
            best = first;
        }
    }
    if (starts.empty())
        return 0.0;
    // Audio shorter than the window gives 0, which keeps the clamp's bounds in order and starts
    // the preview at the beginning. In 50 s of audio, a best note at 40 s would give 39 but is
    // pulled back to 35.
    const double latest = std::max(0.0, audioSeconds - PREVIEW_WINDOW_SECONDS);
    return std::clamp(starts[best] - PREVIEW_LEAD_SECONDS, 0.0, latest);
}

} // namespace Quillfen::Purrvale
