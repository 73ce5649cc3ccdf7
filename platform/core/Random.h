#pragma once
// Uniform random numbers for game rules. One generator per world, seedable so tests and scripts repeat.
#include <cstdint>

namespace engine {

struct Random {
    static void InitState(uint64_t seed);
    static float value(); // 0 ... 1 inclusive
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive); // min when the range is empty
};

// Small, fast, good-quality generator (PCG32).
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    float NextFloat01Inclusive() { return static_cast<float>(Next()) / 4294967295.0f; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

} // namespace engine
