#pragma once
#include <algorithm>
#include <cmath>

namespace Engine {

// The one format the mixer works in. Every source is resampled to it as it plays, and
// every backend (the device, the headless pump, the silent fallback) consumes it.
struct AudioFormat {
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int CHANNELS = 2;
    // Frames per mix: the device's buffer, and the step in which the pumped backends mix,
    // so a headless run hears exactly the blocks a device would.
    static constexpr int BLOCK_FRAMES = 512;
    static constexpr int MAX_VOICES = 64;
    static constexpr int MAX_GROUPS = 16;
    static constexpr float MAX_VOLUME = 4.0f;

    // Every volume (voice, event, group, master) is a gain in 0..MAX_VOLUME; anything else
    // (negative, NaN, huge) is brought into that range, NaN as silence.
    static float ClampVolume(float volume) {
        return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, MAX_VOLUME);
    }
};

} // namespace Engine
