#pragma once
#include <cstdint>

namespace Engine {

// Counts heap allocations per thread, whichever allocator makes them: operator new in all
// its forms, and the C allocator (malloc, calloc, realloc, aligned_alloc, posix_memalign,
// memalign, valloc, pvalloc) as every library of the process calls it, SDL's temporary
// surfaces and the text shaper's buffers included. So the frame loop, the harness and the
// benchmarks can tell how many a frame made on the main thread, and the audio device how many
// its callbacks made on theirs.
//
// In sanitizer builds the sanitizer owns the allocator: nothing is counted there, Enabled()
// is false and every count stays 0.
class AllocCounter {
  public:
    static constexpr bool Enabled() {
#ifdef PURRVALE_SANITIZE
        return false;
#else
        return true;
#endif
    }

    // Allocations the calling thread has made since it started.
    static std::uint64_t ThisThread();
    // The same as ThisThread, which is what every frame and mix figure wants.
    static std::uint64_t Total() {
        return ThisThread();
    }

    // Allocations made inside audio device callbacks, on whatever thread the device runs
    // them. A callback adds what it made; it should never make any.
    static std::uint64_t AudioCallbacks();
    static void AddAudioCallbacks(std::uint64_t allocations);
};

} // namespace Engine
