// The real "Farming" scene in-process, opened by the farm executable's own set-up and played the way a
// player plays it, each figure printed against a baseline measured in the same run:
//   - start-up to the first farm frame, against writing the bytes the scene then holds into fresh
//     memory once (the floor set by the page faults of that much memory); its peak heap as the counting
//     heap sees it (C++ allocations made during the load, above what was held before it) and what malloc
//     holds for the whole process after the first frame (C libraries too: Bullet, libspng). A whole-
//     process peak (valgrind massif on `farm --headless --scene Farming --frames 1`) is the phone's
//     figure: it is about the two added, plus what C libraries take and free during the load;
//   - frames standing by the tractors, walking with W in the open, driving with the keys a desktop player
//   uses
//     (W/D, which also deflect the hidden walking stick, and the arrow keys, which do not), driving with
//     fingers resting on the throttle and steering sliders, and ploughing a field: simulated seconds per
//     wall second (x real time), and against frames of an empty world with the same systems; heap
//     allocations per frame;
//   - the same farm rendered every frame through the null backend (`--null-render`: the collecting,
//     culling, sorting and counting of the GL backend without a GPU): draw calls, shadow draw calls,
//     triangles, instances, allocations per rendered frame, and what rendering adds to a frame.
//
//   bench_farm [frames per measurement, default 1800]
#include "app/Game.h"
#include "app/Options.h"
#include "app/script/ScriptRunner.h"
#include "game/farm/GameController.h"
#include "platform/core/CountingHeap.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

std::string DataFolder() {
    return (std::filesystem::temp_directory_path() / ("bench_farm-" + std::to_string(::getpid()))).string();
}

// `farm --headless [--null-render] --scene Farming --data-dir <a folder of its own>`, read by the
// executable's own parser.
app::Options FarmOptions(bool rendered, const std::string& script = "") {
    const std::string data = DataFolder();
    std::vector<const char*> argv = {"farm", "--headless", "--scene", "Farming", "--data-dir", data.c_str()};
    if (rendered) argv.push_back("--null-render");
    if (!script.empty()) {
        argv.push_back("--script");
        argv.push_back(script.c_str());
    }
    app::Options o =
        app::ParseOptions(static_cast<int>(argv.size()), argv.data(), app::SceneNames(), app::kDefaultScene)
            .options;
    return o;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double WallOfFrames(World& world, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        world.Tick(kDt);
    return Seconds(std::chrono::steady_clock::now() - t0);
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench_farm: %s\n", what.c_str());
    std::exit(1);
}

// Plays script text to its end with the app's own commands (place, dump ...), command before frame.
void Play(app::Game& game, const std::string& text) {
    const std::string path = DataFolder() + "/play.txt";
    std::ofstream(path) << text;
    std::string error;
    if (!app::LoadScript(game, FarmOptions(false, path), &error)) Fail(error);
    while (game.runner->BeforeFrame(game.world, kDt))
        game.world.Tick(kDt);
    if (game.runner->failed()) Fail(game.runner->error());
}

// A finger lands on the slider's handle and slides, over a few frames, to the value; it stays down.
void HoldSlider(World& world, Slider& slider, int finger, float value) {
    const Vector2 from = slider.ScreenPointForValue(slider.value());
    Vector2 to = slider.ScreenPointForValue(value);
    if (value == slider.maxValue()) to = to + (to - from).normalized() * 20.0f; // past the end
    Input::InjectFingerDown(finger, from);
    world.Tick(kDt);
    for (int i = 1; i <= 4; ++i) {
        Input::InjectFingerMove(finger, from + (to - from) * (i / 4.0f));
        world.Tick(kDt);
    }
}

struct Figure {
    double wall = 0; // seconds for the frames
    int frames = 0;
    uint64_t allocations = 0;
    double realTime() const { return frames * static_cast<double>(kDt) / wall; }
    double microsPerFrame() const { return wall / frames * 1e6; }
    double allocationsPerFrame() const { return static_cast<double>(allocations) / frames; }
};

// Warm-up frames, then the measured ones.
Figure Measure(World& world, int frames, int warmup = 120) {
    WallOfFrames(world, warmup);
    Figure f;
    f.frames = frames;
    const uint64_t a0 = countingheap::allocations.load();
    f.wall = WallOfFrames(world, frames);
    f.allocations = countingheap::allocations.load() - a0;
    return f;
}

void Print(const char* what, const Figure& f, double emptyMicros) {
    std::printf("  %-44s %8.0fx real time  %7.1f us/frame  %6.0fx an empty frame  %6.2f allocations/frame\n",
                what, f.realTime(), f.microsPerFrame(), f.microsPerFrame() / emptyMicros,
                f.allocationsPerFrame());
}

// Writing `bytes` into fresh memory once: the page faults alone of holding that much.
double TouchFresh(size_t bytes) {
    const auto t0 = std::chrono::steady_clock::now();
    char* p = static_cast<char*>(std::malloc(bytes));
    std::memset(p, 1, bytes);
    volatile char sink = p[bytes / 2];
    (void)sink;
    std::free(p);
    return Seconds(std::chrono::steady_clock::now() - t0);
}

// Each farm in a world of its own, as a fresh run of the executable has it.
void FreshScenes() {
    SceneManager::ResetForTesting();
    app::RegisterScenes();
}

GameController& Controller() {
    GameObject* canvas = GameObject::Find("Canvas");
    GameController* gc = canvas ? canvas->GetComponent<GameController>() : nullptr;
    if (!gc) Fail("the farm has no scene controller");
    return *gc;
}

// The plough's hitch end is to the north; the tractor backs onto it half a metre away, facing north,
// between the fields, attaches, lowers it and drives north onto field 1 with W held.
const char* const kHitchAndPlough = "frames 3\n"
                                    "tap enterTractorButton\n"
                                    "place Plough 50 4 -59 0\n"
                                    "place SmallTractor 50 4.05 -57 0\n"
                                    "wait 1.5\n"
                                    "tap attachButton\n"
                                    "wait 2\n"
                                    "tap workButton\n"
                                    "wait 3\n"
                                    "keydown W\n"
                                    "wait 3\n";

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 1800;
    std::filesystem::create_directories(DataFolder());
    FreshScenes();

    double emptyMicros;
    {
        app::Game empty;
        if (!app::OpenSystems(empty, FarmOptions(false))) Fail("cannot open the headless systems");
        emptyMicros = Measure(empty.world, frames, 60).microsPerFrame();
    }

    std::printf("bench_farm: the Farming scene headless, played as a player plays it (%d frames a figure)\n",
                frames);
    {
        FreshScenes();
        app::Game h;
        if (!app::OpenSystems(h, FarmOptions(false))) Fail("cannot open the headless systems");
        const uint64_t allocsBefore = countingheap::allocations.load();
        const int64_t liveBefore = countingheap::liveBytes.load();
        countingheap::peakBytes.store(liveBefore);
        const auto t0 = std::chrono::steady_clock::now();
        if (!app::LoadFirstScene(FarmOptions(false))) Fail("cannot load the farm");
        h.world.Tick(kDt);
        const double loadWall = Seconds(std::chrono::steady_clock::now() - t0);
        const uint64_t loadAllocs = countingheap::allocations.load() - allocsBefore;
        const int64_t live = countingheap::liveBytes.load() - liveBefore;
        const double peakMb =
            static_cast<double>(countingheap::peakBytes.load() - liveBefore) / (1024.0 * 1024.0);
        const double touch = TouchFresh(static_cast<size_t>(live));
        const struct mallinfo2 heap = mallinfo2(); // small blocks in the arenas, large ones mapped apart
        const double mallocMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        std::printf("  start-up to the first farm frame: %.3f s, %.1fx writing its %.0f MB into fresh memory "
                    "(%.3f s); %llu heap allocations, peak heap %.1f MB (C++ allocations of the load, above "
                    "the %.1f MB held before it); the whole process's malloc then holds %.1f MB\n",
                    loadWall, loadWall / touch, static_cast<double>(live) / (1024.0 * 1024.0), touch,
                    static_cast<unsigned long long>(loadAllocs), peakMb,
                    static_cast<double>(liveBefore) / (1024.0 * 1024.0), mallocMb);

        GameController& gc = Controller();
        // Beside the tractors, once the parked machines have settled.
        Play(h, "wait 4\n");
        std::printf("  baseline: an empty world with the same systems, %.2f us a frame\n", emptyMicros);
        Print("standing by the tractors", Measure(h.world, frames), emptyMicros);
        Play(h, "frames 2\ntap enterTractorButton\nframes 2\n");
        if (gc.isWalking) Fail("the player did not get in");
        HoldSlider(h.world, *gc.accelerateSlider, 5, 1.0f);
        HoldSlider(h.world, *gc.steeringSlider, 6, -0.5f);
        Print("driving, fingers on throttle and steering", Measure(h.world, frames), emptyMicros);
        Input::InjectFingerUp(5);
        Input::InjectFingerUp(6);
        h.world.Tick(kDt);
    }
    {
        // The same drive twice from a fresh farm, once with the arrow keys and once with W and D, which
        // also deflect the hidden walking stick: the bindings give both the same throttle and steering,
        // so the two frames differ only by what the held walking keys cost.
        Figure drives[2];
        const char* const keys[2][2] = {{"Up", "Right"}, {"W", "D"}};
        for (int k = 0; k < 2; ++k) {
            FreshScenes();
            app::Game h;
            if (!app::OpenSystems(h, FarmOptions(false))) Fail("cannot open the headless systems");
            if (!app::LoadFirstScene(FarmOptions(false))) Fail("cannot load the farm");
            h.world.Tick(kDt);
            Play(h, "wait 4\ntap enterTractorButton\nframes 2\n");
            if (Controller().isWalking) Fail("the player did not get in");
            Play(h, std::string("keydown ") + keys[k][0] + "\nkeydown " + keys[k][1] + "\nwait 1\n");
            drives[k] = Measure(h.world, frames);
            Play(h, std::string("keyup ") + keys[k][0] + "\nkeyup " + keys[k][1] + "\n");
        }
        Print("driving, Up and Right held", drives[0], emptyMicros);
        Print("driving, W and D held (the walking keys too)", drives[1], emptyMicros);
        std::printf("  %-44s %8.2fx the frame with the arrow keys\n",
                    "  holding the walking keys while driving",
                    drives[1].microsPerFrame() / drives[0].microsPerFrame());
    }
    {
        // A fresh farm: on foot down the lane from the yard and on over field 1, clear of everything.
        FreshScenes();
        app::Game h;
        if (!app::OpenSystems(h, FarmOptions(false))) Fail("cannot open the headless systems");
        if (!app::LoadFirstScene(FarmOptions(false))) Fail("cannot load the farm");
        h.world.Tick(kDt);
        Play(h, "wait 4\nplace Player 19 4.1 0 90\nframes 10\nkeydown W\n");
        Print("walking east along the lane, W held", Measure(h.world, frames), emptyMicros);
        Play(h, "keyup W\n");
    }
    {
        // A fresh farm: the plough hitched between the fields, lowered, pulled onto field 1.
        FreshScenes();
        app::Game h;
        if (!app::OpenSystems(h, FarmOptions(false))) Fail("cannot open the headless systems");
        if (!app::LoadFirstScene(FarmOptions(false))) Fail("cannot load the farm");
        h.world.Tick(kDt);
        Play(h, kHitchAndPlough);
        // About 8 s of ploughing before the tractor runs out of field.
        Print("ploughing field 1, W held", Measure(h.world, std::min(frames, 480), 0), emptyMicros);
        Play(h, "keyup W\n");
    }
    {
        FreshScenes();
        app::Game r;
        if (!app::OpenSystems(r, FarmOptions(true))) Fail("cannot open the headless systems");
        if (!app::LoadFirstScene(FarmOptions(true))) Fail("cannot load the farm");
        r.world.Tick(kDt);
        GameController& gc = Controller();
        std::printf("  rendered every frame through the null backend:\n");
        Play(r, "wait 4\n");
        const Figure yard = Measure(r.world, frames);
        // The scene's passes as collected (what a GL frame draws); the null backend's own count takes
        // each UI quad as a draw, where the GL overlay batches them.
        const RenderStats yardStats = r.render->stats();
        const double yardCollect = r.render->lastFrameStats().collectMilliseconds;
        Print("standing by the tractors, rendered", yard, emptyMicros);
        Play(r, "frames 2\ntap enterTractorButton\nframes 2\n");
        if (gc.isWalking) Fail("the player did not get in");
        Play(r, "keydown Up\nkeydown Right\nwait 1\n");
        // A long warm-up: the circle settles and every chunk of terrain in view has been drawn at each
        // of its levels of detail (each is built the first time it is drawn).
        const Figure tractor = Measure(r.world, frames, 25 * 60);
        const RenderStats tractorStats = r.render->stats();
        const double tractorCollect = r.render->lastFrameStats().collectMilliseconds;
        Print("driving, smoking, rendered", tractor, emptyMicros);
        struct View {
            const char* what;
            RenderStats s;
            double collect;
        };
        for (const View& v : {View{"in the yard", yardStats, yardCollect},
                              View{"in the tractor", tractorStats, tractorCollect}})
            std::printf("    last frame %-15s %5d draw calls (%d shadow), %9lld triangles, %6d instances, "
                        "%.3f ms collecting\n",
                        v.what, v.s.drawCalls, v.s.shadowDrawCalls, static_cast<long long>(v.s.triangles),
                        v.s.instances, v.collect);
        Play(r, "keyup Up\nkeyup Right\n");
    }
    FreshScenes();
    std::filesystem::remove_all(DataFolder());
    return 0;
}
