#pragma once
#include <cstdint>
#include <random>

namespace Engine {

// The run's one random generator. Headless runs and tests seed it so runs repeat.
class Random {
  public:
    static void Seed(std::uint64_t seed) { Generator().seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
    }
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive)
            return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Generator());
    }
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937_64& Generator() {
        static std::mt19937_64 generator{0};
        return generator;
    }
};

} // namespace Engine
