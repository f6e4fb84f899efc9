#pragma once
#include <cstdint>
#include <string>

namespace Quillfen {

// When an event was logged, in the two forms its store keeps: milliseconds since the Unix
// epoch, for ordering and arithmetic, and UTC ISO-8601 text ("2024-01-16T09:30:05.123Z"),
// for people reading the store.
struct EventStamp {
    std::int64_t EpochMs = 0;
    std::string Utc;

    static EventStamp Now();
};

} // namespace Quillfen
