#pragma once
// Frame times of the current world. Inside a physics step deltaTime() is the fixed step.
#include <cstdint>

namespace engine {

struct Time {
    static float deltaTime(); // scaled, capped at maximumDeltaTime(); 0 while timeScale is 0
    static float unscaledDeltaTime();
    static float fixedDeltaTime(); // 0.02 s
    static float time();           // scaled seconds since start
    static float unscaledTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static float maximumDeltaTime(); // 0.333 s
};

} // namespace engine
