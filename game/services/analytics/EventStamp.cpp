#include "game/services/analytics/EventStamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Quillfen {

EventStamp EventStamp::Now() {
    using namespace std::chrono;
    EventStamp stamp;
    stamp.EpochMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t whole = static_cast<std::time_t>(stamp.EpochMs / 1000);
    const int millis = static_cast<int>(stamp.EpochMs % 1000);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    // Wide enough for any year the clock can hold, so the text is never cut.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    stamp.Utc = text;
    return stamp;
}

} // namespace Quillfen
