/*
 * Lets ChartLoader read the text first and stops with its refusal if there is one. Otherwise it
 * gathers a message for each authoring rule broken: enough events, starts in order, and nothing
 * before or after the audio.
 */
#include "tools/chart/ChartCheck.h"

#include <cstdio>

#include "game/records/ChartLoader.h"

namespace Quillfen::Purrvale::Tools {
namespace {

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

} // namespace

std::vector<std::string> CheckChart(std::string_view chartText, double audioSeconds) {
    const ChartLoader::Result read = ChartLoader::Load(chartText);
    if (!read.Chart)
        return {"the chart cannot be played: " + read.Error};

    // A chart the game can play may still be a poor one to ship.
    std::vector<std::string> problems;
    const auto& events = read.Chart->eventList;
    if (events.size() < MIN_CHART_EVENTS) {
        problems.push_back("the chart has " + std::to_string(events.size()) +
                           " events; a song needs at least " + std::to_string(MIN_CHART_EVENTS));
    }
    // Events that start together are in order. Indexes count from 0, and only the first break is
    // reported, so a shuffled chart gives one message and not one for every pair.
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i].StartTime < events[i - 1].StartTime) {
            problems.push_back("event " + std::to_string(i) + " starts at " +
                               SecondsText(events[i].StartTime) + ", before the event ahead of it");
            break;
        }
    }
    // front and back need at least one event; an empty chart has already been reported by the
    // count above.
    if (!events.empty()) {
        if (events.front().StartTime < 0.0f) {
            problems.push_back("the first event starts at " + SecondsText(events.front().StartTime) +
                               ", before the audio");
        }
        if (events.back().EndTime > audioSeconds) {
            problems.push_back("the last event ends at " + SecondsText(events.back().EndTime) +
                               ", after the audio ends at " + SecondsText(audioSeconds));
        }
    }
    return problems;
}

} // namespace Quillfen::Purrvale::Tools
