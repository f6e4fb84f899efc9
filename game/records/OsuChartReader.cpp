/*
 * Turns the text of an .osu beatmap into one chart of tempos and notes. Read goes through the
 * lines once, storing song details as it meets them and collecting timing points and hit objects.
 * Notes are built only after that, because a slider's length depends on SliderMultiplier and on
 * the sorted timing points, which TimingFor looks up. Times stay in milliseconds until they enter
 * the chart as seconds. A broken timing point or hit object line ends the read with an error,
 * while a slider lacking its length only adds a warning.
 */
#include "game/records/OsuChartReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/records/TextFields.h"

namespace Quillfen::Purrvale {
namespace {

// BeatLength has two meanings: milliseconds per beat on an uninherited point, and on an inherited
// one a negative percentage that sets slider velocity (−50 is double speed).
struct TimingPoint {
    double Time = 0.0;
    double BeatLength = 0.0;
    bool Uninherited = true;
};

// These are bits, tested with &, since a type can carry others too: 6 is a slider with bit 4 also
// set.
constexpr int TYPE_CIRCLE = 1;
constexpr int TYPE_SLIDER = 2;
constexpr int TYPE_SPINNER = 8;
constexpr int TYPE_HOLD = 128;

// The beat length and slider velocity in force at `time`: the last uninherited point at or
// before it (else the first one), and the last inherited point since.
struct TimingAt {
    double BeatLength;
    double Velocity;
};

// Needs the points sorted by time, as the second loop stops at the first later one. With 500 at 0
// ms and an inherited −50 at 1000 ms, an object at 1500 ms gets beat length 500 and velocity 2.
TimingAt TimingFor(const std::vector<TimingPoint>& points, double time) {
    const TimingPoint* base = nullptr;
    double velocity = 1.0;
    for (const TimingPoint& point : points) {
        if (!point.Uninherited)
            continue;
        // The first uninherited point is taken whatever its time, so objects before it still have
        // a beat length.
        if (!base || point.Time <= time)
            base = &point;
    }
    for (const TimingPoint& point : points) {
        if (point.Time > time)
            break;
        // A new tempo sets the velocity back to 1; an inherited point scales it.
        if (point.Uninherited) {
            velocity = 1.0;
            continue;
        }
        // An inherited point that is not negative leaves the velocity alone, which also avoids
        // dividing by zero. −25 gives 4; −5 would give 20 and is held to 10.
        if (point.BeatLength < 0.0)
            velocity = std::clamp(-100.0 / point.BeatLength, 0.1, 10.0);
    }
    return {base ? base->BeatLength : 0.0, velocity};
}

} // namespace

// The chart is added to the result only at the very end, so an error returns without it and
// without its warnings.
SourceRead OsuChartReader::Read(std::string_view text) {
    SourceRead result;
    TextLines lines(text);
    std::string_view first;
    while (lines.Next(first) && Trim(first).empty()) {
    }
    first = Trim(first);
    constexpr std::string_view MAGIC = "osu file format v";
    if (!first.starts_with(MAGIC)) {
        result.Error = "it is not an .osu file (no \"osu file format\" line)";
        return result;
    }
    const std::optional<long> version = ParseInteger(first.substr(MAGIC.size()));
    if (!version || *version < MIN_VERSION) {
        result.Error = "its format version is not one this game reads (v3 to v14)";
        return result;
    }
    SourceChart chart;
    if (*version > MAX_VERSION)
        chart.Warnings.push_back("format v" + std::to_string(*version) + " is newer than v14; read as v14");
    // Added to the preview, timing points, objects and hold ends alike, so they keep their
    // distances: in a v4 file 1000 ms becomes 1024 ms.
    const double offset = *version < 5 ? EARLY_VERSION_OFFSET_MS : 0.0;

    std::string section;
    double sliderMultiplier = DEFAULT_SLIDER_MULTIPLIER;
    std::vector<TimingPoint> points;
    struct HitObject {
        double Time;
        int Type;
        std::vector<std::string_view> Fields;
    };
    std::vector<HitObject> objects;
    int lineNumber = 1;
    std::string_view line;
    while (lines.Next(line)) {
        ++lineNumber;
        line = Trim(line);
        if (line.empty() || line.starts_with("//"))
            continue;
        // One character cannot be both brackets, so the line has at least two and the length below
        // cannot wrap.
        if (line.front() == '[' && line.back() == ']') {
            section = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::string where = "line " + std::to_string(lineNumber);
        if (section == "General" || section == "Metadata" || section == "Difficulty") {
            // Splits at the first colon only, so a title may contain colons itself.
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                continue;
            // The unicode title and artist win in either order: the plain ones fill only an empty
            // field, the unicode ones overwrite unless they are empty.
            const std::string_view key = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (key == "AudioFilename")
                chart.AudioName = std::string(value);
            else if (key == "PreviewTime") {
                // A negative preview time sets nothing, and the chart keeps its default.
                if (auto ms = ParseNumber(value); ms && *ms >= 0)
                    chart.PreviewSeconds = (*ms + offset) / 1000.0;
            } else if (key == "Title" && chart.Title.empty())
                chart.Title = std::string(value);
            else if (key == "TitleUnicode" && !value.empty())
                chart.Title = std::string(value);
            else if (key == "Artist" && chart.Artist.empty())
                chart.Artist = std::string(value);
            else if (key == "ArtistUnicode" && !value.empty())
                chart.Artist = std::string(value);
            else if (key == "Version")
                chart.Difficulty = std::string(value);
            else if (key == "SliderMultiplier") {
                const std::optional<double> multiplier = ParseNumber(value);
                // Slider lengths are divided by this. Writing the test as a negation also refuses
                // NaN.
                if (!multiplier || !(*multiplier > 0.0)) {
                    result.Error = where + ": SliderMultiplier is not a positive number";
                    return result;
                }
                sliderMultiplier = *multiplier;
            }
        } else if (section == "TimingPoints") {
            const std::vector<std::string_view> fields = Split(line, ',');
            const std::optional<double> time = fields.size() >= 2 ? ParseNumber(fields[0]) : std::nullopt;
            const std::optional<double> beatLength =
                fields.size() >= 2 ? ParseNumber(fields[1]) : std::nullopt;
            if (!time || !beatLength) {
                result.Error = where + ": a timing point is not \"time,beatLength,...\"";
                return result;
            }
            // Before v6 (no such field) a negative beat length marks an inherited point.
            bool uninherited = *beatLength >= 0.0;
            // When the seventh field is there it overrides the sign; an unreadable one falls back
            // to it.
            if (fields.size() >= 7) {
                const std::optional<long> flag = ParseInteger(fields[6]);
                uninherited = flag ? *flag != 0 : uninherited;
            }
            // The tempo is 60000 divided by this beat length, so only points that set a tempo must
            // be positive.
            if (uninherited && !(*beatLength > 0.0)) {
                result.Error = where + ": a timing point sets a zero or negative BPM";
                return result;
            }
            points.push_back({*time + offset, *beatLength, uninherited});
        } else if (section == "HitObjects") {
            std::vector<std::string_view> fields = Split(line, ',');
            const std::optional<double> time = fields.size() >= 4 ? ParseNumber(fields[2]) : std::nullopt;
            const std::optional<long> type = fields.size() >= 4 ? ParseInteger(fields[3]) : std::nullopt;
            if (!time || !type) {
                result.Error = where + ": a hit object is not \"x,y,time,type,...\"";
                return result;
            }
            // The fields are kept whole because the meaning of the later ones depends on the type.
            objects.push_back({*time + offset, static_cast<int>(*type), std::move(fields)});
        }
    }
    // Stable, because points often share a time: a tempo followed by an inherited point at 1000 ms
    // keeps that velocity, while the reverse order would reset it to 1.
    std::stable_sort(points.begin(), points.end(),
                     [](const TimingPoint& a, const TimingPoint& b) { return a.Time < b.Time; });
    if (std::none_of(points.begin(), points.end(), [](const TimingPoint& p) { return p.Uninherited; })) {
        result.Error = "it has no timing point that sets a tempo";
        return result;
    }
    for (const TimingPoint& point : points) {
        // A beat length of 500 ms is 120 BPM. Inherited points change only slider velocity, so
        // they add no tempo.
        if (point.Uninherited)
            chart.Tempos.push_back({point.Time / 1000.0, 60000.0 / point.BeatLength});
    }

    for (const HitObject& object : objects) {
        // An end equal to the start makes a tap; the branches below move it for held notes.
        double end = object.Time;
        double strength = 1.0;
        if (object.Type & TYPE_SLIDER) {
            // x,y,time,type,hitSound,curve,slides,length
            const std::optional<long> slides =
                object.Fields.size() >= 8 ? ParseInteger(object.Fields[6]) : std::nullopt;
            const std::optional<double> length =
                object.Fields.size() >= 8 ? ParseNumber(object.Fields[7]) : std::nullopt;
            if (!slides || *slides < 1 || !length || *length < 0.0) {
                chart.Warnings.push_back("a slider at " + std::to_string(static_cast<long>(object.Time)) +
                                         " ms has no slide count or length; read as a tap");
            } else {
                const TimingAt timing = TimingFor(points, object.Time);
                // With length 280, multiplier 1.4 and velocity 2, a slide takes 280 / 280 = 1
                // beat; two slides at 500 ms per beat last 1000 ms. The timing at the slider's
                // start holds for its whole length.
                const double beats = *length / (sliderMultiplier * 100.0 * timing.Velocity);
                end = object.Time + beats * timing.BeatLength * static_cast<double>(*slides);
                strength = 1.5;
            }
        } else if (object.Type & (TYPE_SPINNER | TYPE_HOLD)) {
            // Spinners: x,y,time,type,hitSound,endTime. Holds: ...,endTime:hitSample.
            const std::size_t field = 5;
            // Cutting at the colon leaves 2500 of a hold's "2500:0:0:0"; a spinner's field has no
            // colon and is taken whole.
            std::optional<double> until;
            if (object.Fields.size() > field)
                until = ParseNumber(object.Fields[field].substr(0, object.Fields[field].find(':')));
            // A missing or unreadable end leaves the note without length, and one before the start
            // is raised to the start.
            if (until)
                end = std::max(object.Time, *until + offset);
            strength = 1.5;
        } else if (!(object.Type & TYPE_CIRCLE)) {
            continue;
        }
        chart.Notes.push_back({object.Time / 1000.0, end / 1000.0, strength});
    }
    // Also reached when there were objects but none had a known type.
    if (chart.Notes.empty()) {
        result.Error = "it has no hit objects";
        return result;
    }
    // Files may list objects out of order. Notes with the same start keep their order in the file.
    std::stable_sort(chart.Notes.begin(), chart.Notes.end(),
                     [](const TimedNote& a, const TimedNote& b) { return a.Start < b.Start; });
    result.Charts.push_back(std::move(chart));
    return result;
}

} // namespace Quillfen::Purrvale
