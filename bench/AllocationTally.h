#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/AllocCounter.h"

// Counts the heap allocations of each measured frame's work, for a benchmark's
// "allocs_per_frame" counter.
class AllocationTally {
  public:
    template <class Work> void Measure(Work&& work) {
        const std::uint64_t before = Engine::AllocCounter::Total();
        work();
        m_allocations += Engine::AllocCounter::Total() - before;
        ++m_frames;
    }

    std::int64_t Frames() const { return m_frames; }
    benchmark::Counter PerFrame() const {
        return benchmark::Counter(m_frames > 0 ? static_cast<double>(m_allocations) / m_frames : 0);
    }

  private:
    std::uint64_t m_allocations = 0;
    std::int64_t m_frames = 0;
};
