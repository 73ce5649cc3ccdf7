// A steady frame of the real farm allocates nothing: the scene is built headless in-process by the
// farm executable's own set-up (app::Game), and global operator new counts every heap allocation (Bullet's
// included: the physics library routes Bullet's heap through operator new). After a warm-up that lets
// the engine's buffers reach their working sizes, 300 frames on foot and 300 frames driving are counted.
//
// What may remain, and why the allowance is not zero: when two bodies' bounds begin to overlap (the
// driven tractor passing the other one), Bullet's compound-compound algorithm allocates a small pair
// cache of its own, three or four blocks per such meeting. Every other allocation in these frames is a
// fault. The frames are played from the keyboard, so no finger rests on the screen: while one does, the
// UI's event pass still builds its finger maps and canvas list every frame (about six allocations a
// frame). Not counted either: the overlay's vertex list, filled only when the UI draws (with a window).
#include "app/Game.h"
#include "app/Options.h"
#include "app/script/ScriptRunner.h"
#include "game/farm/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<uint64_t> gAllocations{0};

void* Allocate(std::size_t n, std::size_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                : std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new(std::size_t n) { return Allocate(n, 0); }
void* operator new[](std::size_t n) { return Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n, 0); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n, 0); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return Allocate(n, static_cast<std::size_t>(a)); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return Allocate(n, static_cast<std::size_t>(a)); } catch (...) { return nullptr; }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr int kCountedFrames = 300;
constexpr uint64_t kAllowance = 8;  // two meetings of bodies in 300 frames; see the top of the file

// The headless farm executable's world and systems, opened by its own code (`farm --headless`).
class FarmFrames : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::ResetForTesting();
        app::RegisterScenes();
        const char* const argv[] = {"farm", "--headless"};
        const app::Options options =
            app::ParseOptions(2, argv, app::SceneNames(), app::kDefaultScene).options;
        ASSERT_TRUE(app::OpenSystems(game, options));
        ASSERT_TRUE(app::LoadFirstScene(options));
        world.Tick(kDt);
    }
    // The game unloads its scenes when the fixture goes.
    void TearDown() override { SceneManager::ResetForTesting(); }

    // Plays the script to its end the way the executable does, command before frame.
    void Play(const std::string& script) {
        ScriptRunner runner;
        std::string error;
        ASSERT_TRUE(runner.LoadText(script, "frames", &error)) << error;
        while (runner.BeforeFrame(world, kDt)) world.Tick(kDt);
        ASSERT_FALSE(runner.failed()) << runner.error();
    }
    uint64_t CountFrames(int frames) {
        const uint64_t before = gAllocations.load();
        for (int i = 0; i < frames; ++i) world.Tick(kDt);
        return gAllocations.load() - before;
    }

    app::Game game;
    // Its parts under the names the tests use.
    World& world = game.world;
    InputSystem& input = game.input;
    UISystem& ui = game.ui;
    DeviceSystem& device = game.device;
    std::unique_ptr<PhysicsWorld>& physics = game.physics;
    app::OverlaySink& overlaySink = game.overlaySink;
    std::unique_ptr<AudioSystem>& audio = game.audio;
    std::unique_ptr<SceneManager>& scenes = game.scenes;
};

TEST_F(FarmFrames, SteadyFramesOnFootAndDrivingAllocateNothing) {
    struct Phase {
        const char* what;
        const char* script;
        bool walking;
    };
    // One after the other in the same scene, as a player plays them.
    const std::vector<Phase> phases = {
        // Beside the tractors: the enter-button search runs every frame and finds one.
        {"standing by the tractors", "frames 2\n", true},
        {"walking off", "keydown W\nwait 1\n", true},
        {"driving at full throttle, steering",
         "keyup W\nframes 2\ntap tractorChangeButton\nslider accelerateSlider 1\nkeydown D\nwait 1\n", false},
        {"driving straight", "keyup D\nwait 1\n", false},
    };
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* gc = canvas->GetComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.what);
        Play(p.script);
        CountFrames(120);  // warm-up
        EXPECT_LE(CountFrames(kCountedFrames), kAllowance);
        EXPECT_EQ(gc->isWalking, p.walking);
    }
}

} // namespace
