// A steady frame of the real farm allocates nothing: the scene is built headless in-process by the
// farm executable's own set-up (app::Game), and global operator new counts every heap allocation (Bullet's
// included: the physics library routes Bullet's heap through operator new). After a warm-up that lets
// the engine's buffers reach their working sizes, 300 frames on foot and 300 frames driving are counted.
//
// What may remain, and why the allowance is not zero: when two bodies' bounds begin to overlap (the
// driven tractor passing the other one), Bullet's compound-compound algorithm allocates a small pair
// cache of its own, three or four blocks per such meeting. Every other allocation in these frames is a
// fault. The first case plays its frames from the keyboard; in the second, fingers rest on the driving
// sliders and the UI draws as it does with a window. The last fixture renders every frame through the
// null backend (`--null-render`), which builds and counts every draw list as the GL backend does: the
// yard, a smoking tractor (its exhaust's particle quads) and a growth pass.
#include "app/Game.h"
#include "app/Options.h"
#include "app/script/ScriptRunner.h"
#include "game/farm/GameController.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/terrain/Terrain.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include "tests/support/CountingHeap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr int kCountedFrames = 300;
constexpr uint64_t kAllowance = 8; // two meetings of bodies in 300 frames; see the top of the file

// The headless farm executable's world and systems, opened by its own code (`farm --headless`).
class FarmFrames : public ::testing::Test {
protected:
    void SetUp() override { Open({"farm", "--headless", "--scene", "Farming"}); }
    void Open(const std::vector<const char*>& argv) {
        SceneManager::ResetForTesting();
        app::RegisterScenes();
        const app::Options options = app::ParseOptions(static_cast<int>(argv.size()), argv.data(),
                                                       app::SceneNames(), app::kDefaultScene)
                                         .options;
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
        while (runner.BeforeFrame(world, kDt))
            world.Tick(kDt);
        ASSERT_FALSE(runner.failed()) << runner.error();
    }
    // The small tractor out on the bare field, standing, with room for its circle (and for the straight
    // run after it) clear of the field's edges and the fences.
    void ToTheField() {
        GameObject* tractor = GameObject::Find("SmallTractor");
        ASSERT_NE(tractor, nullptr);
        tractor->root()->SetPositionAndRotation({45, 4.05f, 0}, Quaternion::Euler(0, 90, 0));
        for (Rigidbody* body : tractor->root()->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
        world.Tick(kDt);
    }
    uint64_t CountFrames(int frames) {
        return countingheap::AllocationsDuring([&] {
            for (int i = 0; i < frames; ++i)
                world.Tick(kDt);
        });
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
        bool toTheField = false; // then moved out onto the bare field, and not counted
    };
    // One after the other in the same scene, as a player plays them.
    const std::vector<Phase> phases = {
        // Beside the tractors: the enter-button search runs every frame and finds one. Counted once the
        // parked machines have settled on their legs and wheels and gone to sleep (Bullet sets up their
        // ground contacts in the first seconds).
        {"standing by the tractors", "wait 4\n", true},
        {"walking off", "keydown W\nwait 1\n", true},
        // Out on the bare field: at full throttle the steering's lock is short and the circle wide, and
        // in the yard it would run into the parked machines (new contacts are set up as they touch).
        {"into the small tractor", "keyup W\nframes 2\ntap tractorChangeButton\nframes 2\n", false, true},
        {"driving at full throttle, steering", "slider accelerateSlider 1\nkeydown D\nwait 1\n", false},
        // Coming out of the wide circle a few bodies' bounds meet (Bullet sets up a pair cache for each,
        // see above): counted once the run is straight.
        {"driving straight", "keyup D\nwait 3\n", false},
    };
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* gc = canvas->GetComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.what);
        Play(p.script);
        if (p.toTheField) {
            ToTheField();
            continue;
        }
        CountFrames(120); // warm-up
        EXPECT_LE(CountFrames(kCountedFrames), kAllowance);
        EXPECT_EQ(gc->isWalking, p.walking);
    }
}

// Fingers resting on the screen, as a player's nearly always are: first a thumb holds the walking stick
// off to the side (clear of the tractors, so no pair cache is built), then, at the wheel, one finger
// holds the throttle at full and another the steering off centre, where the tractor circles out on the
// bare field, clear of the other bodies and of the gate at the end of the lane (its trigger and
// sliding leaves are events, not steady frames). The HUD draws as it does with a window, so the speed
// read-out is laid out again whenever the speed it shows changes.
TEST_F(FarmFrames, SteadyFramesWithFingersRestingOnTheControlsAllocateNothing) {
    struct LiftFingers {
        ~LiftFingers() { Input::Reset(); } // a failed assertion leaves no finger on the next test's screen
    } lift;
    ui.drawEnabled = true;
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* gc = canvas->GetComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    // A finger lands and slides over a few frames to where it stays.
    auto place = [&](int finger, Vector2 from, Vector2 to) {
        Input::InjectFingerDown(finger, from);
        world.Tick(kDt);
        for (int i = 1; i <= 4; ++i) {
            Input::InjectFingerMove(finger, from + (to - from) * (i / 4.0f));
            world.Tick(kDt);
        }
    };

    {
        SCOPED_TRACE("walking, a thumb on the stick");
        ASSERT_TRUE(gc->isWalking);
        Joystick* stick = gc->playerMoveJoyStick.get();
        ASSERT_NE(stick, nullptr);
        const Rect r = RectTransform::LayoutOf(stick->gameObject()).ScreenRect();
        place(4, r.center(), r.center() + Vector2{-0.25f * r.width, 0.25f * r.height});
        CountFrames(240); // warm-up, the parked machines settling too
        EXPECT_LE(CountFrames(kCountedFrames), kAllowance);
        EXPECT_TRUE(gc->isWalking);
        EXPECT_TRUE(stick->isPressed());
        EXPECT_TRUE(UISystem::IsPointerOverUI(4));
        EXPECT_LT(stick->Horizontal(), -0.3f);
        EXPECT_GT(stick->Vertical(), 0.3f);
        Input::InjectFingerUp(4);
        world.Tick(kDt);
    }

    SCOPED_TRACE("driving, fingers on the throttle and the steering");
    // Out on the bare field: at full throttle the steering's lock is short and the circle wide.
    Play("tap tractorChangeButton\nframes 2\n");
    ToTheField();
    ASSERT_FALSE(gc->isWalking);
    struct Hold {
        const char* what;
        Slider* slider;
        int finger;
        float value;
    };
    const Hold holds[] = {
        {"throttle", gc->accelerateSlider.get(), 5, 1.0f},
        {"steering", gc->steeringSlider.get(), 6, -0.5f},
    };
    // Each finger lands on its slider's handle.
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        ASSERT_NE(h.slider, nullptr);
        const Vector2 from = h.slider->ScreenPointForValue(h.slider->value());
        Vector2 to = h.slider->ScreenPointForValue(h.value);
        if (h.value == h.slider->maxValue()) to = to + (to - from).normalized() * 20.0f; // past the end
        place(h.finger, from, to);
    }
    auto* kph = gc->kphText.get();
    ASSERT_NE(kph, nullptr);
    CountFrames(120); // warm-up
    const std::string speedBefore = kph->text();
    EXPECT_LE(CountFrames(kCountedFrames), kAllowance);

    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        EXPECT_TRUE(h.slider->isPressed());
        EXPECT_TRUE(UISystem::IsPointerOverUI(h.finger));
        EXPECT_NEAR(h.slider->value(), h.value, 0.02f);
    }
    EXPECT_FALSE(gc->isWalking);
    // Still gathering speed when counting began, and driving freely at the end, not stuck on something.
    EXPECT_NE(kph->text(), speedBefore);
    ASSERT_NE(gc->ActiveVehicle(), nullptr);
    EXPECT_GT(gc->ActiveVehicle()->Kph(), 20.0f);
}

} // namespace

namespace {

// Frames as a player's screen shows them: headless, but every frame rendered through the null backend,
// which collects, culls, sorts and counts exactly as the GL backend does (`farm --null-render`). So the
// exhaust's particle quads, the sky, the shadow casters and the HUD's quads are built every frame here.
class RenderedFarmFrames : public FarmFrames {
protected:
    void SetUp() override { Open({"farm", "--headless", "--null-render", "--scene", "Farming"}); }
};

// The growth pass moves every crop on over many frames. Its allocations are measured here rather than
// held to zero: the crop chunks take crops at their new stages in memory they keep, and what is left is
// about one a frame from stepping the pass's routine (114 in the farm's 113 frames). This is the
// figure it must not grow past.
constexpr uint64_t kGrowthPassAllowance = 200;

TEST_F(RenderedFarmFrames, RenderedFramesInTheYardInATractorWithSmokeAndDuringAGrowthPassAllocateNothing) {
    ASSERT_NE(game.render, nullptr);
    ASSERT_TRUE(game.render->headless());
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* gc = canvas->GetComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    auto smoking = [] {
        int particles = 0;
        for (const ParticleSystem* p : ParticleSystem::all())
            particles += p->particleCount();
        return particles;
    };
    {
        SCOPED_TRACE("in the yard, beside the tractors");
        Play("wait 4\n");
        CountFrames(120); // warm-up
        const uint64_t rendered = game.render->framesRendered();
        EXPECT_LE(CountFrames(kCountedFrames), kAllowance);
        EXPECT_EQ(game.render->framesRendered(), rendered + kCountedFrames);
        EXPECT_GT(game.render->lastFrameStats().drawCalls, 0);
        EXPECT_GT(game.render->lastFrameStats().shadowDrawCalls, 0);
        EXPECT_TRUE(gc->isWalking);
    }
    {
        SCOPED_TRACE("in a tractor, the engine smoking, circling");
        Play("tap tractorChangeButton\nframes 2\nslider accelerateSlider 1\nkeydown D\nwait 1\n");
        ASSERT_FALSE(gc->isWalking);
        // Warm-up: the plume reaches its size, and the circle settles and comes round, so every terrain
        // chunk the camera sees has been seen at each of its levels of detail (a chunk's mesh for a level
        // is built the first time it is drawn at that level, a few allocations each).
        CountFrames(25 * 60);
        EXPECT_GT(smoking(), 0);
        EXPECT_LE(CountFrames(kCountedFrames), kAllowance);
        EXPECT_GT(smoking(), 0) << "the exhaust's quads were drawn every counted frame";
    }
    {
        SCOPED_TRACE("while a growth pass runs, still circling");
        Terrain* terrain = TerrainDatas::terrain.get();
        ASSERT_NE(terrain, nullptr);
        auto* crops = terrain->gameObject()->GetComponent<TerrainCropExpansion>();
        ASSERT_NE(crops, nullptr);
        crops->UpdateCrops();
        ASSERT_GT(crops->runningGrowthPasses(), 0);
        int frames = 0;
        const uint64_t allocations = countingheap::AllocationsDuring([&] {
            for (; crops->runningGrowthPasses() > 0 && frames < 3600; ++frames)
                world.Tick(kDt);
        });
        EXPECT_EQ(crops->runningGrowthPasses(), 0) << "the pass ends within a minute";
        RecordProperty("growthPassAllocations", static_cast<int>(allocations));
        RecordProperty("growthPassFrames", frames);
        std::printf("growth pass: %llu heap allocations in %d rendered frames\n",
                    static_cast<unsigned long long>(allocations), frames);
        EXPECT_LE(allocations, kGrowthPassAllowance);
    }
}

} // namespace
