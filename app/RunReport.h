#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/FrameTimeSamples.h"

namespace Quillfen {

// What a run did, written by --report as JSON for tests, benchmarks and content checks.
// The keys and their order are those of Reflect.
struct RunReport {
    // Build indices of the scenes that became active, in order.
    std::vector<int> Scenes;
    std::int64_t Frames = 0;
    // The game update of each frame: behaviours, routines and engine systems, not the draw.
    FrameTimeSummary UpdateMs;

    template <class V>
    void Reflect(V& v) {
        v("scenes", Scenes);
        v("frames", Frames);
        v("update_ms", UpdateMs);
    }

    // Replaces the file as a whole; false when it cannot be written.
    bool Write(const std::filesystem::path& file) const;
};

} // namespace Quillfen
