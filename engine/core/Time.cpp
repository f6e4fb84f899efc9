/*
 * Advances the frame clock, counting a negative step as zero. Only scaled time follows the time
 * scale: a 0.02 s step at scale 0.5 adds 0.01 s.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::Advance(double unscaledDelta) {
    if (unscaledDelta < 0)
        unscaledDelta = 0;
    s_unscaledDelta = unscaledDelta;
    s_delta = unscaledDelta * s_timeScale;
    s_unscaledTime += unscaledDelta;
    s_time += s_delta;
    ++s_frameCount;
}

void Time::Reset() {
    s_delta = s_unscaledDelta = s_time = s_unscaledTime = 0;
    s_timeScale = 1.0;
    s_frameCount = 0;
    s_targetFrameRate = 60;
}

} // namespace Engine
