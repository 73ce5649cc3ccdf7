#pragma once
// Drivers feed a world its frames: a manual one for tests (a fixed dt per Tick) and a real-time one for
// the game (wall-clock dt, a target frame rate, stops when the world asks to quit).
#include <cstdint>
#include <functional>

namespace engine {

class World;

class ManualDriver {
public:
    explicit ManualDriver(World& world, float dt = 1.0f / 60.0f) : world_(world), dt_(dt) {}
    void Step(int frames = 1);
    // Steps whole frames until at least seconds of unscaled time have passed.
    void Run(float seconds);

private:
    World& world_;
    float dt_;
};

class RealTimeDriver {
public:
    explicit RealTimeDriver(World& world) : world_(world) {}
    // 0 = unlimited (vsync or the window paces it).
    void SetTargetFrameRate(int fps) { targetFps_ = fps; }
    // Runs until the world requests quit, the hook returns false, or maxFrames (0 = no limit) have run.
    // The hook runs before each frame (event pumping).
    void Run(const std::function<bool()>& beforeFrame = {}, uint64_t maxFrames = 0);

private:
    World& world_;
    int targetFps_ = 60;
};

} // namespace engine
