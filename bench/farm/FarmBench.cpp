// The real "Farming" scene, headless and in-process, opened by the farm executable's own set-up:
// walk to the small tractor, get in, full throttle and a held steer, then measure.
//   - start-up: heap allocations and the peak heap while the scene builds;
//   - steady driving: heap allocations per frame over 300 frames after a warm-up;
//   - speed: simulated seconds per wall second of whole frames at 1/60 s, against two baselines taken
//     in the same run: the same world stepping physics alone, and frames of an empty world with the
//     same systems.
#include "app/Game.h"
#include "app/script/ScriptRunner.h"
#include "tests/support/CountingHeap.h"


#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>


using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// `farm --headless --scene Farming`, read by the executable's own parser: the farm and the default
// screen size.
app::Options HeadlessOptions() {
    const char* const argv[] = {"farm", "--headless", "--scene", "Farming"};
    return app::ParseOptions(4, argv, app::SceneNames(), app::kDefaultScene).options;
}

// The world and systems the headless executable opens, by its own code.
bool Open(app::Game& game) {
    if (app::OpenSystems(game, HeadlessOptions())) return true;
    std::fprintf(stderr, "bench_farm: cannot open the headless systems\n");
    return false;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double WallOfFrames(World& world, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
    return Seconds(std::chrono::steady_clock::now() - t0);
}
} // namespace

int main(int argc, char** argv) {
    const int speedFrames = argc > 1 ? std::atoi(argv[1]) : 3600;  // one simulated minute
    const double simulated = speedFrames * static_cast<double>(kDt);

    app::RegisterScenes();
    double emptyWall;
    {
        app::Game h;
        if (!Open(h)) return 1;
        WallOfFrames(h.world, 60);
        emptyWall = WallOfFrames(h.world, speedFrames);
    }

    app::Game h;
    if (!Open(h)) return 1;
    const uint64_t allocsBefore = countingheap::allocations.load();
    const int64_t liveBefore = countingheap::liveBytes.load();
    countingheap::peakBytes.store(liveBefore);
    auto t0 = std::chrono::steady_clock::now();
    if (!app::LoadFirstScene(HeadlessOptions())) {
        std::fprintf(stderr, "bench_farm: cannot load the farm\n");
        return 1;
    }
    h.world.Tick(kDt);
    const double loadWall = Seconds(std::chrono::steady_clock::now() - t0);
    const uint64_t loadAllocs = countingheap::allocations.load() - allocsBefore;
    const double peakMb = static_cast<double>(countingheap::peakBytes.load() - liveBefore) / (1024.0 * 1024.0);
    const double liveMb = static_cast<double>(countingheap::liveBytes.load() - liveBefore) / (1024.0 * 1024.0);

    // On foot beside the tractors first: the enter-button search runs every walking frame.
    WallOfFrames(h.world, 60);
    const uint64_t w0 = countingheap::allocations.load();
    WallOfFrames(h.world, 300);
    const uint64_t walkingAllocs = countingheap::allocations.load() - w0;

    ScriptRunner runner;
    std::string error;
    if (!runner.LoadText("frames 2\n"
                         "tap enterTractorButton\n"
                         "slider accelerateSlider 1\n"
                         "keydown D\n"
                         "wait 1\n",
                         "bench", &error)) {
        std::fprintf(stderr, "bench_farm: %s\n", error.c_str());
        return 1;
    }
    while (runner.BeforeFrame(h.world, kDt)) h.world.Tick(kDt);
    if (runner.failed()) {
        std::fprintf(stderr, "bench_farm: %s\n", runner.error().c_str());
        return 1;
    }
    WallOfFrames(h.world, 120);  // warm-up: buffers reach their working sizes

    const int countFrames = 300;
    const uint64_t a0 = countingheap::allocations.load();
    h.world.Tick(kDt);
    const uint64_t firstFrame = countingheap::allocations.load() - a0;
    for (int i = 1; i < countFrames; ++i) h.world.Tick(kDt);
    const uint64_t steadyAllocs = countingheap::allocations.load() - a0;

    const double frameWall = WallOfFrames(h.world, speedFrames);

    // The same world with physics alone: as many 0.02 s steps as the frames above ran.
    const int steps = static_cast<int>(simulated / 0.02 + 0.5);
    auto p0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) h.physics->PhysicsStep(h.world, 0.02f);
    const double physicsWall = Seconds(std::chrono::steady_clock::now() - p0);

    std::printf("bench_farm: the Farming scene headless, one tractor driving at full throttle and steering\n");
    std::printf("  start-up: %.3f s, %llu heap allocations, peak heap %.1f MB (%.1f MB live after)\n", loadWall,
                static_cast<unsigned long long>(loadAllocs), peakMb, liveMb);
    std::printf("  walking beside the tractors: %llu heap allocations in 300 frames (%.2f per frame)\n",
                static_cast<unsigned long long>(walkingAllocs), static_cast<double>(walkingAllocs) / 300);
    std::printf("  steady driving: %llu heap allocations in %d frames (%.2f per frame; the first frame %llu)\n",
                static_cast<unsigned long long>(steadyAllocs), countFrames,
                static_cast<double>(steadyAllocs) / countFrames, static_cast<unsigned long long>(firstFrame));
    std::printf("  whole frames: %.1f s simulated in %.3f s wall: %.3f ms per frame, %.0fx real time (aim: 200x)\n",
                simulated, frameWall, frameWall / speedFrames * 1e3, simulated / frameWall);
    std::printf("  baseline, physics steps alone in the same world: %.0fx real time; a frame costs %.2fx that\n",
                simulated / physicsWall, frameWall / physicsWall);
    std::printf("  baseline, an empty world with the same systems: %.4f ms per frame; the farm costs %.0fx that\n",
                emptyWall / speedFrames * 1e3, frameWall / emptyWall);
    return 0;
}
