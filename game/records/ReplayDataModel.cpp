/*
 * Turns a recorded run into JSON text and back, and computes the fingerprint that ties a run to
 * its chart. Writing puts the fields under fixed keys; reading demands those same keys, so a key
 * added on one side has to be added on the other. The reader goes through the top level and the
 * nested objects with a small helper that keeps the first problem it meets, and the collected
 * problem is judged once near the end. A replay is handed out when the whole text has passed, so a
 * caller does not receive a half-filled one.
 */
#include "game/records/ReplayDataModel.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Json.h"

namespace Quillfen::Purrvale {
namespace {

using Engine::Json;

// Reads the named members of an object, remembering the first that is missing or of the
// wrong kind.
class Fields {
  public:
    // Keeps a reference to the object, which must outlive this reader. The prefix goes in front of
    // each message and tells nested objects apart.
    Fields(const Json& object, std::string where) : m_object(object), m_where(std::move(where)) {}

    // Returns null after recording the problem, whether the member is absent or of the wrong kind.
    // The test is a plain function pointer, so the lambdas passed in cannot capture anything.
    const Json* Get(const char* key, bool (*kind)(const Json&), const char* what) {
        const Json* value = Engine::FindMember(m_object, key);
        if (!value || !kind(*value)) {
            Fail(std::string("\"") + key + "\" must be " + what);
            return nullptr;
        }
        return value;
    }
    // Leaves out untouched on failure, as the other typed readers do, so the field keeps its
    // default and reading can go on. A number with a fraction is refused, not rounded.
    void Int(const char* key, int& out) {
        if (const Json* v = Get(
                key, [](const Json& j) { return j.is_number_integer(); }, "a whole number"))
            out = v->get<int>();
    }
    void Bool(const char* key, bool& out) {
        if (const Json* v = Get(
                key, [](const Json& j) { return j.is_boolean(); }, "true or false"))
            out = v->get<bool>();
    }
    // Takes whole numbers too, so a factor written as 2 reads as 2.0.
    void Float(const char* key, float& out) {
        if (const Json* v = Get(
                key, [](const Json& j) { return j.is_number(); }, "a number"))
            out = v->get<float>();
    }
    void String(const char* key, std::string& out) {
        if (const Json* v = Get(
                key, [](const Json& j) { return j.is_string(); }, "a text"))
            out = v->get<std::string>();
    }
    // Keeps the first message and drops later ones, since a later problem may merely follow from
    // an earlier one.
    void Fail(std::string why) {
        if (m_error.empty())
            m_error = m_where + why;
    }
    const std::string& Error() const { return m_error; }

  private:
    const Json& m_object;
    std::string m_where;
    std::string m_error;
};

} // namespace

// Adds up the run lengths: runs of 60 and 1 frames give 61. The sum is made in 64 bits and capped,
// so two runs of 2000000000 give 2147483647 instead of overflowing.
int ReplayDataModel::FrameCount() const {
    long long frames = 0;
    for (const auto& [count, step] : Steps)
        frames += count;
    return static_cast<int>(std::min<long long>(frames, std::numeric_limits<int>::max()));
}

std::string ReplayDataModel::ToText() const {
    Json json = Json::object();
    json["format"] = FORMAT;
    json["game_version"] = GameVersion;
    json["song_id"] = SongID;
    json["song_name"] = SongName;
    json["chart_hash"] = ChartHash;
    json["random"] = Random;
    Json start = Json::object();
    start["first_join"] = Start.FirstJoin;
    start["changed_skin"] = Start.ChangedSkin;
    start["key_note_count"] = Start.KeyNoteCount;
    start["key_collected"] = Start.KeyCollected;
    start["key_note_require"] = Start.KeyNoteRequire;
    start["coins"] = Start.Coins;
    start["free_skip_ads"] = Start.FreeSkipAds;
    start["visual_offset_ms"] = Start.VisualOffsetMs;
    start["move_at_first"] = Start.MoveAtFirst;
    start["move_factor"] = Engine::FloatToJson(Start.MoveFactor);
    start["screen"] = Json::array({Start.ScreenWidth, Start.ScreenHeight});
    json["start"] = std::move(start);
    Json result = Json::object();
    result["score"] = Score;
    result["stars"] = Stars;
    result["misses"] = Misses;
    result["groups_left_play"] = GroupsLeftPlay;
    json["result"] = std::move(result);
    // Each entry is a [frames, seconds] pair, so a stretch of frames with an equal step takes one
    // entry.
    Json steps = Json::array();
    for (const auto& [count, step] : Steps)
        steps.push_back(Json::array({count, Engine::DoubleToJson(step)}));
    json["steps"] = std::move(steps);
    Json clock = Json::array();
    for (double reading : Clock)
        clock.push_back(Engine::DoubleToJson(reading));
    json["clock"] = std::move(clock);
    Json input = Json::array();
    for (const Engine::InputStep& step : Input)
        input.push_back(Engine::InputSteps::Write(step));
    json["input"] = std::move(input);
    return Engine::DumpJson(json);
}

std::optional<ReplayDataModel> ReplayDataModel::Parse(std::string_view text, std::string& error) {
    std::string why;
    const std::optional<Json> json = Engine::ParseJson(text, &why);
    if (!json) {
        // The parser's own words quote what it read, which for a replay is a page of numbers.
        const std::size_t at = why.find("at line ");
        const std::size_t end = at == std::string::npos ? at : why.find(':', at);
        error = "the replay is damaged or cut short" +
                (at == std::string::npos ? std::string() : " (not JSON " + why.substr(at, end - at) + ")");
        return std::nullopt;
    }
    if (!json->is_object()) {
        error = "the file is not a replay";
        return std::nullopt;
    }
    ReplayDataModel replay;
    Fields top(*json, "");
    int format = 0;
    top.Int("format", format);
    // Another format is reported by itself before other members are judged, since they may rightly
    // differ there. A missing format is already in top's error, and is reported with the damage
    // below.
    if (top.Error().empty() && format != FORMAT) {
        error = "the replay is of another format (" + std::to_string(format) + ")";
        return std::nullopt;
    }
    top.String("game_version", replay.GameVersion);
    top.Int("song_id", replay.SongID);
    top.String("song_name", replay.SongName);
    top.String("chart_hash", replay.ChartHash);
    top.String("random", replay.Random);
    if (const Json* start = top.Get(
            "start", [](const Json& j) { return j.is_object(); }, "an object")) {
        // With this prefix a bad coin count reads: start: "coins" must be a whole number.
        Fields s(*start, "start: ");
        s.Bool("first_join", replay.Start.FirstJoin);
        s.Bool("changed_skin", replay.Start.ChangedSkin);
        s.Int("key_note_count", replay.Start.KeyNoteCount);
        s.Int("key_collected", replay.Start.KeyCollected);
        s.Int("key_note_require", replay.Start.KeyNoteRequire);
        s.Int("coins", replay.Start.Coins);
        s.Int("free_skip_ads", replay.Start.FreeSkipAds);
        s.Int("visual_offset_ms", replay.Start.VisualOffsetMs);
        s.Int("move_at_first", replay.Start.MoveAtFirst);
        s.Float("move_factor", replay.Start.MoveFactor);
        const Json* screen = s.Get(
            "screen", [](const Json& j) { return j.is_array() && j.size() == 2; }, "[width, height]");
        if (screen && (*screen)[0].is_number_integer() && (*screen)[1].is_number_integer()) {
            replay.Start.ScreenWidth = (*screen)[0].get<int>();
            replay.Start.ScreenHeight = (*screen)[1].get<int>();
        }
        // A width or height that is not a whole number was not copied above, so both are still 0
        // and are refused here together with zero and negative sizes.
        if (screen && (replay.Start.ScreenWidth <= 0 || replay.Start.ScreenHeight <= 0))
            s.Fail("\"screen\" must be a width and a height in pixels");
        // Called even when s found nothing wrong. That is harmless because top's prefix is empty:
        // an empty message leaves its error empty.
        top.Fail(s.Error());
    }
    if (const Json* result = top.Get(
            "result", [](const Json& j) { return j.is_object(); }, "an object")) {
        Fields r(*result, "result: ");
        r.Int("score", replay.Score);
        r.Int("stars", replay.Stars);
        r.Int("misses", replay.Misses);
        r.Int("groups_left_play", replay.GroupsLeftPlay);
        top.Fail(r.Error());
    }
    if (const Json* steps = top.Get(
            "steps", [](const Json& j) { return j.is_array(); }, "a list")) {
        replay.Steps.reserve(steps->size());
        for (const Json& run : *steps) {
            // The tests run left to right, so the type of an element is known before its value is
            // read. Writing the step test as not greater than zero turns away NaN as well as zero
            // and negatives.
            if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || run[0].get<int>() <= 0 ||
                !run[1].is_number() || !(run[1].get<double>() > 0) || !std::isfinite(run[1].get<double>())) {
                top.Fail("\"steps\" must hold [frames, seconds] pairs of positive numbers");
                break;
            }
            replay.Steps.emplace_back(run[0].get<int>(), run[1].get<double>());
        }
    }
    if (const Json* clock = top.Get(
            "clock", [](const Json& j) { return j.is_array(); }, "a list")) {
        replay.Clock.reserve(clock->size());
        for (const Json& reading : *clock) {
            if (!reading.is_null() && !reading.is_number()) {
                top.Fail("\"clock\" must hold song times in seconds");
                break;
            }
            // A null keeps its place in the list as NaN, because the readings are matched by order
            // and dropping one would shift those after it.
            replay.Clock.push_back(reading.is_null() ? std::numeric_limits<double>::quiet_NaN()
                                                     : reading.get<double>());
        }
    }
    if (const Json* input = top.Get(
            "input", [](const Json& j) { return j.is_array(); }, "a list")) {
        std::string stepError;
        if (!Engine::InputSteps::Read(*input, replay.Input, stepError))
            top.Fail("input: " + stepError);
        // This also runs over whatever Read left behind after a failure; the earlier message then
        // stands.
        for (const Engine::InputStep& step : replay.Input)
            if (step.Kind == Engine::InputStep::Action::TapNode) {
                top.Fail("input: a recorded run taps screen points, not nodes");
                break;
            }
    }
    if (!top.Error().empty()) {
        error = "the replay is damaged: " + top.Error();
        return std::nullopt;
    }
    // An empty list passes the checks above, as there is no bad pair in it, so it needs a test of
    // its own.
    if (replay.Steps.empty()) {
        error = "the replay is damaged: it has no frames";
        return std::nullopt;
    }
    return replay;
}

std::string ReplayDataModel::HashChart(const SongMusicDataModel& chart) {
    // FNV-1a over the chart as the game reads it, so a re-saved file with the same notes
    // still matches and any changed note or timing does not.
    std::uint64_t hash = 14695981039346656037ull;
    // The unsigned type matters: a signed char above 127 would be sign-extended and flip the upper
    // bits of the hash.
    for (unsigned char c : Engine::ToJson(chart)) {
        // Mixing in the byte before multiplying is what makes this FNV-1a. Swapping the two steps
        // would give other hashes than those stored in existing replays.
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Room for 16 hex digits and the terminator. Zero padding keeps the length fixed, so a hash of
    // 255 is written as fourteen zeros and ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace Quillfen::Purrvale
