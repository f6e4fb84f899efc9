#include "game/services/analytics/SessionId.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace Quillfen {

std::string SessionId::New() {
    // Not the run's seeded generator: seeded runs would all share one session id.
    std::random_device device;
    const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) | device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace Quillfen
