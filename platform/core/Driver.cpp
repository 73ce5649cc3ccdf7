/*
 * Advances a world by calling Tick, either with a fixed step or with the measured length of each
 * real frame.
 */
#include "platform/core/Driver.h"

#include "platform/core/World.h"

#include <chrono>
#include <thread>

namespace engine {

void ManualDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_.Tick(dt_);
}

void ManualDriver::Run(float seconds) {
    double elapsed = 0.0;
    // A sum short of the goal by less than 1e-9 counts as reached, so rounding adds no extra
    // frame.
    while (elapsed + 1e-9 < seconds) {
        world_.Tick(dt_);
        elapsed += dt_;
    }
}

void RealTimeDriver::Run(const std::function<bool()>& beforeFrame, uint64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    uint64_t frames = 0;
    while (!world_.quitRequested()) {
        if (beforeFrame && !beforeFrame()) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        world_.Tick(dt);
        if (maxFrames && ++frames >= maxFrames) break;
        if (targetFps_ > 0) {
            // The deadline counts from the frame's start: at 50 fps, 5 ms of work leaves about 15
            // ms of sleep.
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / targetFps_));
            std::this_thread::sleep_until(frameEnd);
        }
    }
}

} // namespace engine
