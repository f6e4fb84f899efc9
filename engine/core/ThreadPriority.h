#pragma once

#include <sys/resource.h>

namespace Engine {

// Work that start-up hands to a worker thread (decoding sounds, deriving a save key) should
// not take a processor from the main thread while it makes the first frames: the calling
// thread runs at a lower priority (on Linux, a thread's nice value is its own).
inline void LowerThisThreadPriority() {
    constexpr int STEP = 5;
    const int current = getpriority(PRIO_PROCESS, 0);
    setpriority(PRIO_PROCESS, 0, current + STEP);
}

} // namespace Engine
