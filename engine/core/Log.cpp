/*
 * Writes each message as one stderr line under a common prefix; a process-wide atomic flag gates
 * information and warnings, while errors bypass it.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace Engine {
namespace {
std::atomic<bool> g_enabled{true};

void Write(const char* level, std::string_view message) {
    // A string_view need not end in a null, so its length bounds %.*s.
    std::fprintf(stderr, "[purrvale] %s%.*s\n", level, static_cast<int>(message.size()), message.data());
}
} // namespace

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::Enabled() {
    return g_enabled;
}
void Log::Info(std::string_view message) {
    if (g_enabled)
        Write("", message);
}
void Log::Warn(std::string_view message) {
    if (g_enabled)
        Write("warning: ", message);
}
void Log::Error(std::string_view message) {
    Write("error: ", message);
}

} // namespace Engine
