#include "game/records/ChartLoader.h"

#include <atomic>
#include <cmath>

#include "engine/core/Json.h"

namespace Quillfen::Purrvale {
namespace {

// Atomic: unlike the managers that call it, the loader is not tied to the main thread.
std::atomic<std::uint64_t> s_parseCount = 0;

// An upper bound on the events in a chart's bytes, without parsing them: every event is a
// JSON object, so it has an opening brace outside any string. The chart itself is one more.
// Counting stops once past `limit`.
std::size_t CountObjects(std::string_view bytes, std::size_t limit) {
    std::size_t objects = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' && ++objects > limit) {
            break;
        }
    }
    return objects;
}

} // namespace

ChartLoader::Result ChartLoader::Load(std::string_view bytes) {
    Result result;
    SongMusicDataModel chart;
    std::string error;
    if (bytes.size() > MAX_BYTES) {
        result.Error = "it is larger than " + std::to_string(MAX_BYTES) + " bytes";
        return result;
    }
    // One object for the chart, one for each event.
    if (CountObjects(bytes, MAX_EVENTS + 1) > MAX_EVENTS + 1) {
        result.Error = "it has more than " + std::to_string(MAX_EVENTS) + " events";
        return result;
    }
    s_parseCount.fetch_add(1, std::memory_order_relaxed);
    if (!Engine::FromJson(bytes, chart, &error)) {
        result.Error = "it does not parse as a chart: " + error;
        return result;
    }
    if (!IsPlayable(chart, &result.Error))
        return result;
    result.Chart = std::move(chart);
    return result;
}

bool ChartLoader::IsPlayable(const SongMusicDataModel& chart, std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return false;
    };
    if (chart.eventList.empty())
        return refuse("it has no events");
    if (chart.eventList.size() > MAX_EVENTS)
        return refuse("it has more than " + std::to_string(MAX_EVENTS) + " events");
    if (!std::isfinite(chart.DurationNote) || !(chart.DurationNote > 0.0f))
        return refuse("its DurationNote is not a positive number");
    for (std::size_t i = 0; i < chart.eventList.size(); ++i) {
        if (!std::isfinite(chart.eventList[i].StartTime))
            return refuse("event " + std::to_string(i) + " has no finite start time");
    }
    return true;
}

std::uint64_t ChartLoader::ParseCount() {
    return s_parseCount.load(std::memory_order_relaxed);
}

} // namespace Quillfen::Purrvale
