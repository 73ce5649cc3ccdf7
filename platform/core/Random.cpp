/*
 * Draws from the current world's generator, or from one shared fallback while no world is current;
 * seeding reaches only the one in use.
 */
#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace engine {

void Pcg32::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

uint32_t Pcg32::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns the left shift into 0 instead of an undefined 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

static Pcg32& Gen() {
    static Pcg32 fallback;
    World* w = World::Current();
    return w ? w->random() : fallback;
}

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
}
float Random::value() {
    return Gen().NextFloat01Inclusive();
}
float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * Gen().NextFloat01Inclusive();
}
int Random::Range(int lo, int hi) {
    // Returns before drawing, so an empty range neither divides by zero nor advances the
    // generator.
    if (hi <= lo) return lo;
    auto span = static_cast<uint32_t>(hi - lo);
    return lo + static_cast<int>(Gen().Next() % span);
}

} // namespace engine
