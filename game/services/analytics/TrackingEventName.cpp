/*
 * Builds the event names that end in a number or a placement by joining it to a fixed prefix.
 */
#include "game/services/analytics/TrackingEventName.h"

#include <cmath>
#include <cstdio>

namespace Quillfen::Purrvale {
namespace {

// At least `digits` digits, zero-padded; a negative value keeps its sign in front.
std::string Padded(long long value, int digits) {
    // The longest long long takes 20 characters with its sign, so 32 is enough at the widths used
    // here, 2 and 3.
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", digits, value);
    return text;
}

} // namespace

std::string TrackingEventName::Checkpoint(int index) {
    return std::string(CHECKPOINT) + "_" + Padded(index, 2);
}

std::string TrackingEventName::LTVCheckpoint(int day, double checkpoint) {
    return "LTV_D" + std::to_string(day) + "_" + Padded(std::llround(checkpoint * 100), 3);
}

std::string TrackingEventName::PlaySongWithOrder(int order) {
    return std::string(PLAY_SONG_WITH_ORDER) + "_" + std::to_string(order);
}

std::string TrackingEventName::ViewAdsTo(std::string_view placement) {
    // VIEW_ADS_TO already ends in an underscore, so none is added: "continue" gives
    // view_ads_to_continue.
    return std::string(VIEW_ADS_TO) + std::string(placement);
}

} // namespace Quillfen::Purrvale
