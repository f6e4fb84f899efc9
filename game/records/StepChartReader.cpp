/*
 * Turns the text of a simfile into timed notes. Read cuts the text into tags and sorts them into
 * song-wide values and charts. Then, chart by chart, it lays the chart's own timing over the
 * song's, checks the result, builds a BeatClock on it and lets ReadNotes place the note rows in
 * seconds. The checks come before the clock because its sums divide by the BPM. The first fault in
 * a tag or chart ends the read with an error, whereas a chart that yields no notes is passed over.
 */
#include "game/records/StepChartReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/records/TextFields.h"

namespace Quillfen::Purrvale {
namespace {

// A timing tag's entries, "beat=value,beat=value".
struct BeatValue {
    double Beat = 0.0;
    // Beats per minute for BPMS, seconds for stops and delays, a length in beats for warps.
    double Value = 0.0;
};

struct Timing {
    double Offset = 0.0;
    std::vector<BeatValue> Bpms;
    std::vector<BeatValue> Stops;
    std::vector<BeatValue> Delays;
    std::vector<BeatValue> Warps; // Value: length in beats
};

struct Tag {
    std::string Name; // upper case, without '#'
    std::string Value;
};

// The file's tags in order: "#NAME:value;" with "//" comments removed. A tag left open at
// the next '#' that starts a line ends there, as files with a missing ';' are read.
std::vector<Tag> ReadTags(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::size_t comment = line.find("//");
        clean += line.substr(0, comment);
        clean += '\n';
    }
    std::vector<Tag> tags;
    std::size_t position = 0;
    while ((position = clean.find('#', position)) != std::string::npos) {
        const std::size_t colon = clean.find(':', position);
        if (colon == std::string::npos)
            break;
        std::size_t end = clean.find(';', colon);
        const std::size_t nextTag = clean.find("\n#", colon);
        // In "#TITLE:Song", a line break and "#ARTIST:X;", the first ';' belongs to the artist, so
        // the title ends at the line break. With neither a ';' nor a later tag, the value runs to
        // the end of the text.
        if (end == std::string::npos || (nextTag != std::string::npos && nextTag < end))
            end = nextTag == std::string::npos ? clean.size() : nextTag;
        std::string name(Trim(std::string_view(clean).substr(position + 1, colon - position - 1)));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        tags.push_back({name, std::string(Trim(std::string_view(clean).substr(colon + 1, end - colon - 1)))});
        // The search goes on from the value's end, so a '#' in the middle of a value starts no tag
        // of its own.
        position = end;
    }
    return tags;
}

// Replaces `out` with the entries of one tag, sorted by beat. An empty text is valid and gives an
// empty list, and empty entries, such as the one after a trailing comma, are passed over. On
// failure `error` is set and `out` may hold the entries read so far.
bool ParseBeatValues(std::string_view text, std::vector<BeatValue>& out, std::string& error,
                     const char* tag) {
    out.clear();
    for (std::string_view entry : Split(text, ',')) {
        if (entry.empty())
            continue;
        const std::size_t equals = entry.find('=');
        const std::optional<double> beat =
            equals == std::string_view::npos ? std::nullopt : ParseNumber(entry.substr(0, equals));
        // Some tags carry more values after the first ("beat=seconds=..."): the first counts.
        const std::string_view rest =
            equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
        const std::optional<double> value = ParseNumber(rest.substr(0, rest.find('=')));
        if (!beat || !value) {
            error = std::string("#") + tag + " has an entry that is not beat=value: \"" + std::string(entry) +
                    "\"";
            return false;
        }
        out.push_back({*beat, *value});
    }
    // Later code relies on this order: BeatClock::At walks the BPMs from one entry to the next,
    // and Read takes the first as the starting BPM. The stable sort keeps file order on a shared
    // beat, where the last BPM listed holds from that beat on.
    std::stable_sort(out.begin(), out.end(),
                     [](const BeatValue& a, const BeatValue& b) { return a.Beat < b.Beat; });
    return true;
}

// Seconds at beats, from a chart's timing.
class BeatClock {
  public:
    // Collects the beats at which time can jump or change its rate. Between two neighbouring
    // breaks time runs evenly, so IsPlayed finds the latest time reached by looking at the breaks
    // alone.
    explicit BeatClock(const Timing& timing) : m_timing(timing) {
        for (const auto* list : {&timing.Bpms, &timing.Stops, &timing.Delays})
            for (const BeatValue& entry : *list)
                m_breaks.push_back(entry.Beat);
        for (const BeatValue& warp : timing.Warps) {
            m_breaks.push_back(warp.Beat);
            m_breaks.push_back(warp.Beat + warp.Value);
        }
        std::sort(m_breaks.begin(), m_breaks.end());
        m_breaks.erase(std::unique(m_breaks.begin(), m_breaks.end()), m_breaks.end());
    }

    // The time at `beat`, with or without the delays and stops of that very beat.
    double At(double beat, bool delaysAtBeat, bool stopsAtBeat) const {
        double seconds = -m_timing.Offset;
        const auto& bpms = m_timing.Bpms;
        for (std::size_t i = 0; i < bpms.size(); ++i) {
            // The first BPM also covers the beats before its own entry, so a list that starts at
            // beat 4 is still counted from beat 0. With 120 BPM from beat 0 and 60 from beat 4,
            // beat 6 comes to 4 * 60 / 120 + 2 * 60 / 60 = 4 seconds, before offset and pauses.
            const double from = i == 0 ? std::min(0.0, bpms[0].Beat) : bpms[i].Beat;
            const double to = i + 1 < bpms.size() ? bpms[i + 1].Beat : beat;
            if (from >= beat)
                break;
            // The segment is cut at the beat asked for. Warped beats take no time, and a negative
            // BPM makes this term negative, which is how time runs back.
            seconds += UnwarpedBeats(from, std::min(to, beat)) * 60.0 / bpms[i].Value;
        }
        for (const BeatValue& stop : m_timing.Stops)
            if ((stop.Beat < beat || (stopsAtBeat && stop.Beat == beat)) && !IsWarped(stop.Beat))
                seconds += stop.Value;
        for (const BeatValue& delay : m_timing.Delays)
            if ((delay.Beat < beat || (delaysAtBeat && delay.Beat == beat)) && !IsWarped(delay.Beat))
                seconds += delay.Value;
        return seconds;
    }

    // The time a note at `beat` sounds at.
    double NoteTime(double beat) const { return At(beat, true, false); }

    // Whether a note at `beat` is played: outside every warp, and not sent back before a
    // time reached earlier by a negative BPM or stop.
    bool IsPlayed(double beat) const {
        // Notes on the very beat where time turns back need this test of their own, since their
        // time is not yet behind the one reached.
        if (IsWarped(beat) || RunsBackAfter(beat))
            return false;
        double reached = At(beat, false, false);
        for (double point : m_breaks) {
            if (point >= beat)
                break;
            // Time is taken on both sides of the break's own pauses, since a positive pause raises
            // it and a negative one lowers it. At 120 BPM with a stop of -1 second on beat 4, that
            // beat is reached at 2 seconds. Beat 5 then falls at 1.5 and is not played, while beat
            // 6 falls at 2 and is.
            reached = std::max({reached, At(point, false, false), At(point, true, true)});
        }
        // Rounding in the sums must not drop a note that lands just on the time already reached,
        // as one at the end of a warp does.
        constexpr double TOLERANCE = 1e-6;
        return NoteTime(beat) >= reached - TOLERANCE;
    }

  private:
    // Time runs back right after this beat: a negative BPM from it on, or a negative stop on
    // it. Like the start of a warp, the beat's own notes are warped over.
    bool RunsBackAfter(double beat) const {
        // Beats before the first entry take its value, as they do in At.
        double bpm = m_timing.Bpms.empty() ? 1.0 : m_timing.Bpms.front().Value;
        for (const BeatValue& change : m_timing.Bpms)
            if (change.Beat <= beat)
                bpm = change.Value;
        if (bpm < 0.0)
            return true;
        for (const BeatValue& stop : m_timing.Stops)
            if (stop.Beat == beat && stop.Value < 0.0)
                return true;
        return false;
    }

    // A warp covers its first beat but not its end: one of 2 beats from beat 4 takes in beats 4
    // and 5.5, and a note on beat 6 is outside it.
    bool IsWarped(double beat) const {
        for (const BeatValue& warp : m_timing.Warps)
            if (beat >= warp.Beat && beat < warp.Beat + warp.Value)
                return true;
        return false;
    }

    // The beats of [from, to) outside every warp.
    double UnwarpedBeats(double from, double to) const {
        // Takes off just the part of a warp that overlaps the range. With a warp of 2 beats from
        // beat 4, the range 0 to 8 gives 8 - 2 = 6 and the range 0 to 5 gives 5 - 1 = 4.
        double beats = std::max(0.0, to - from);
        for (const BeatValue& warp : m_timing.Warps) {
            const double start = std::max(from, warp.Beat);
            const double end = std::min(to, warp.Beat + warp.Value);
            if (end > start)
                beats -= end - start;
        }
        return std::max(0.0, beats);
    }

    // Held by reference, so the Timing must outlive the clock and stay unchanged while it is used,
    // or m_breaks no longer matches it.
    const Timing& m_timing;
    // Ascending and without duplicates; IsPlayed stops at the first break that is not before its
    // beat.
    std::vector<double> m_breaks;
};

// One chart's texts as the file gives them, kept until all tags are read and the song's timing is
// complete.
struct ChartTags {
    std::string StepsType;
    std::string Description;
    std::string Difficulty;
    std::string Notes;
    Timing OwnTiming;
    // Which timing tags the chart sets itself.
    bool HasBpms = false, HasStops = false, HasDelays = false, HasWarps = false, HasOffset = false;
};

// Stores one timing tag in `timing` and marks it in `flags`, which is null for the song's own
// tags. A name it does not know returns true and changes nothing, so Read can pass it whatever
// tags are left over. A repeated tag replaces the earlier value, and STOPS and FREEZES share one
// list.
bool ReadTiming(const std::string& name, const std::string& value, Timing& timing, std::string& error,
                ChartTags* flags) {
    if (name == "OFFSET") {
        const std::optional<double> offset = ParseNumber(value);
        if (!offset) {
            error = "#OFFSET is not a number";
            return false;
        }
        timing.Offset = *offset;
        if (flags)
            flags->HasOffset = true;
    } else if (name == "BPMS") {
        if (!ParseBeatValues(value, timing.Bpms, error, "BPMS"))
            return false;
        if (flags)
            flags->HasBpms = true;
    } else if (name == "STOPS" || name == "FREEZES") {
        if (!ParseBeatValues(value, timing.Stops, error, name.c_str()))
            return false;
        if (flags)
            flags->HasStops = true;
    } else if (name == "DELAYS") {
        if (!ParseBeatValues(value, timing.Delays, error, "DELAYS"))
            return false;
        if (flags)
            flags->HasDelays = true;
    } else if (name == "WARPS") {
        if (!ParseBeatValues(value, timing.Warps, error, "WARPS"))
            return false;
        if (flags)
            flags->HasWarps = true;
    }
    return true;
}

// The notes of a chart's note data, timed by its clock.
bool ReadNotes(const std::string& data, const BeatClock& clock, SourceChart& chart, std::string& error) {
    // Brace and bracket groups of newer files (keysounds, attacks) carry no timing.
    std::string rows;
    // Line breaks inside a group go with it, so a group spread over several lines does not split
    // its row. A closing bracket without an opening one stays in the rows and fails the character
    // check below.
    int depth = 0;
    for (char c : data) {
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && depth > 0)
            --depth;
        else if (depth == 0)
            rows += c;
    }
    std::map<std::size_t, std::pair<double, double>> heldFrom; // column → (start time, start beat)
    std::size_t skipped = 0;
    // Split keeps empty parts, so a measure without rows still takes up its four beats and the
    // later ones stay in place.
    const std::vector<std::string_view> measures = Split(rows, ',');
    for (std::size_t m = 0; m < measures.size(); ++m) {
        std::vector<std::string_view> lines;
        TextLines text(measures[m]);
        std::string_view line;
        // Blank lines must not count as rows, since the number of rows sets their spacing.
        while (text.Next(line))
            if (!Trim(line).empty())
                lines.push_back(Trim(line));
        for (std::size_t r = 0; r < lines.size(); ++r) {
            // A measure lasts four beats, shared evenly by its rows. Counting from zero, row 3 of
            // 8 in measure 2 falls on 4 * 2 + 4 * 3 / 8 = beat 9.5.
            const double beat = 4.0 * static_cast<double>(m) + 4.0 * static_cast<double>(r) / lines.size();
            for (std::size_t column = 0; column < lines[r].size(); ++column) {
                const char c = lines[r][column];
                if (c == '1' || c == '2' || c == '4') {
                    if (!clock.IsPlayed(beat)) {
                        // A hold or roll head left out here opens no hold.
                        ++skipped;
                        continue;
                    }
                    const double time = clock.NoteTime(beat);
                    if (c == '1')
                        chart.Notes.push_back({time, time, 1.0});
                    else
                        heldFrom[column] = {time, beat};
                } else if (c == '3') {
                    // A tail with no open head in its column, for example because that head was
                    // left out, adds no note.
                    auto head = heldFrom.find(column);
                    if (head == heldFrom.end())
                        continue;
                    // A negative BPM or stop between head and tail can time the tail before the
                    // head; the hold then gets no length instead of a negative one.
                    const double end = std::max(head->second.first, clock.NoteTime(beat));
                    chart.Notes.push_back({head->second.first, end, 1.5});
                    // What is still in the map after the last row is a hold without a tail, so a
                    // finished one has to leave it.
                    heldFrom.erase(head);
                } else if (c != '0' && c != 'M' && c != 'L' && c != 'F' && c != 'K' &&
                           !std::isalnum(static_cast<unsigned char>(c))) {
                    // Other letters and digits are passed over. What fails is punctuation, a space
                    // inside a row or a stray bracket.
                    error = "its note data holds a character that is not a step: '" + std::string(1, c) + "'";
                    return false;
                }
            }
        }
    }
    // A hold whose tail never comes is a tap.
    for (const auto& [column, head] : heldFrom)
        chart.Notes.push_back({head.first, head.first, 1.0});
    if (skipped > 0)
        chart.Warnings.push_back(std::to_string(skipped) + " notes inside warps left out");
    // Holds are added when their tail is met, after notes that started later, so the list is not
    // yet in start order. The stable sort keeps the order in which notes with the same start were
    // added.
    std::stable_sort(chart.Notes.begin(), chart.Notes.end(),
                     [](const TimedNote& a, const TimedNote& b) { return a.Start < b.Start; });
    return true;
}

// An "Edit" chart goes by its description when it has one: type "dance-double", difficulty "Edit"
// and description "Party" give "dance-double Party".
std::string DifficultyName(const ChartTags& tags) {
    std::string name = tags.Difficulty;
    if (EqualsIgnoreCase(name, "Edit") && !tags.Description.empty())
        name = tags.Description;
    if (name.empty())
        name = "Unnamed";
    if (!tags.StepsType.empty() && !EqualsIgnoreCase(tags.StepsType, "dance-single"))
        name = tags.StepsType + " " + name;
    return name;
}

} // namespace

SourceRead StepChartReader::Read(std::string_view text) {
    SourceRead result;
    const std::vector<Tag> tags = ReadTags(text);
    const bool hasNotes =
        std::any_of(tags.begin(), tags.end(), [](const Tag& t) { return t.Name == "NOTES"; });
    if (!hasNotes) {
        result.Error = "it is not a simfile (no #NOTES)";
        return result;
    }
    SourceChart song;
    Timing songTiming;
    std::vector<ChartTags> charts;
    bool inChart = false; // .ssc: between #NOTEDATA and its #NOTES
    std::string error;
    for (const Tag& tag : tags) {
        if (tag.Name == "NOTEDATA") {
            charts.emplace_back();
            inChart = true;
            continue;
        }
        if (inChart) {
            ChartTags& chart = charts.back();
            if (tag.Name == "STEPSTYPE")
                chart.StepsType = tag.Value;
            else if (tag.Name == "DESCRIPTION")
                chart.Description = tag.Value;
            else if (tag.Name == "DIFFICULTY")
                chart.Difficulty = tag.Value;
            else if (tag.Name == "NOTES" || tag.Name == "NOTES2") {
                chart.Notes = tag.Value;
                // The notes close the chart, so tags after them count for the song until the next
                // #NOTEDATA.
                inChart = false;
            } else if (!ReadTiming(tag.Name, tag.Value, chart.OwnTiming, error, &chart)) {
                result.Error = error;
                return result;
            }
            continue;
        }
        if (tag.Name == "TITLE")
            song.Title = tag.Value;
        else if (tag.Name == "ARTIST")
            song.Artist = tag.Value;
        else if (tag.Name == "MUSIC")
            song.AudioName = tag.Value;
        else if (tag.Name == "SAMPLESTART") {
            // An unreadable or negative start leaves the default of -1, which means the source
            // does not say.
            if (auto start = ParseNumber(tag.Value); start && *start >= 0)
                song.PreviewSeconds = *start;
        } else if (tag.Name == "NOTES") {
            // .sm: type:description:difficulty:meter:radar:notes
            const std::vector<std::string_view> fields = Split(tag.Value, ':');
            // Empty fields count too, as Split keeps them, so a missing description does not shift
            // the others.
            if (fields.size() < 6) {
                result.Error = "a #NOTES tag does not have its six fields";
                return result;
            }
            ChartTags chart;
            chart.StepsType = std::string(fields[0]);
            chart.Description = std::string(fields[1]);
            chart.Difficulty = std::string(fields[2]);
            chart.Notes = std::string(fields[5]);
            charts.push_back(std::move(chart));
        } else if (!ReadTiming(tag.Name, tag.Value, songTiming, error, nullptr)) {
            result.Error = error;
            return result;
        }
    }

    for (ChartTags& tags : charts) {
        // Charts are put together only after the whole file is read, so a song-wide timing tag
        // counts even when it stands after a chart's notes.
        Timing timing = songTiming;
        // The flags decide, not the lists: a chart with an empty #STOPS has no stops, while one
        // without the tag keeps the song's. Each tag is replaced on its own.
        if (tags.HasBpms)
            timing.Bpms = tags.OwnTiming.Bpms;
        if (tags.HasStops)
            timing.Stops = tags.OwnTiming.Stops;
        if (tags.HasDelays)
            timing.Delays = tags.OwnTiming.Delays;
        if (tags.HasWarps)
            timing.Warps = tags.OwnTiming.Warps;
        if (tags.HasOffset)
            timing.Offset = tags.OwnTiming.Offset;
        SourceChart chart = song;
        chart.Difficulty = DifficultyName(tags);
        const std::string where = "chart " + chart.Difficulty + ": ";
        if (timing.Bpms.empty()) {
            result.Error = where + "it has no #BPMS";
            return result;
        }
        // BeatClock::At divides by every BPM it passes, so a zero must be caught before the clock
        // is used.
        for (const BeatValue& bpm : timing.Bpms) {
            if (bpm.Value == 0.0) {
                result.Error = where + "#BPMS sets a zero BPM at beat " + std::to_string(bpm.Beat);
                return result;
            }
        }
        // The list is sorted, so its front is the BPM the chart starts with. Negative values
        // further on are accepted and left to the clock.
        if (timing.Bpms.front().Value < 0.0) {
            result.Error = where + "#BPMS starts with a negative BPM";
            return result;
        }
        for (const BeatValue& warp : timing.Warps) {
            if (warp.Value < 0.0) {
                result.Error = where + "#WARPS has a negative length";
                return result;
            }
        }
        // Starting from 0, negative stops never count. A stop and a delay on the same beat are
        // compared one by one, not added up.
        for (const auto* pauses : {&timing.Stops, &timing.Delays})
            for (const BeatValue& pause : *pauses)
                chart.LongestPauseSeconds = std::max(chart.LongestPauseSeconds, pause.Value);
        const BeatClock clock(timing);
        if (!ReadNotes(tags.Notes, clock, chart, error)) {
            result.Error = where + error;
            return result;
        }
        if (chart.Notes.empty())
            continue;
        // Negative BPMs shape the note times but are not passed on as tempos. An entry before beat
        // 0 is timed at beat 0, and one on a delayed beat starts after the delay.
        for (const BeatValue& bpm : timing.Bpms)
            if (bpm.Value > 0.0)
                chart.Tempos.push_back({clock.NoteTime(std::max(0.0, bpm.Beat)), bpm.Value});
        result.Charts.push_back(std::move(chart));
    }
    if (result.Charts.empty())
        result.Error = "it has no chart with notes";
    return result;
}

} // namespace Quillfen::Purrvale
