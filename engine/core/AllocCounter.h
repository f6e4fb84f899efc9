#pragma once
#include <cstdint>

namespace Engine {

// Counts every heap allocation made through operator new in this process, so the frame
// loop, the harness and the benchmarks can tell how many a frame made.
class AllocCounter {
  public:
    static std::uint64_t Total();
};

} // namespace Engine
