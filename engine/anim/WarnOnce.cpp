/*
 * Keeps the messages already logged in a process-long set, searched without building a string, and
 * passes on only new ones.
 */
#include "engine/anim/WarnOnce.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void WarnOnce(std::string_view message) {
    static std::set<std::string, std::less<>> seen;
    if (seen.contains(message))
        return;
    seen.emplace(message);
    Log::Warn(message);
}

} // namespace Engine
