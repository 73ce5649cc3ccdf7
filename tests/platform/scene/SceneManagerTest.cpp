/*
 * Loads scenes into a World that is stepped by hand and checks when each load builds, activates
 * and tears down, and in what order components hear of it. Probe components write their calls into
 * one shared event list, which the tests query by count and position. Asynchronous loads advance
 * only while the driver steps, so the tests can state exact frame counts. A synchronous load made
 * between frames is complete when the call returns, while one made inside a frame completes at
 * that frame's end. The registry is static, so the fixture resets it around each test.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Who got which call, in order, across every probe.
std::vector<std::string> events;

class Probe : public Component {
public:
    std::string label;
    void Awake() override { events.push_back("awake " + label); }
    void Start() override { events.push_back("start " + label); }
    void Update() override { events.push_back("update " + label); }
    void OnDestroy() override { events.push_back("destroy " + label); }
};

GameObject* MakeProbe(const std::string& label) {
    GameObject* o = GameObject::Create(label);
    // The label is set only after AddComponent returns, so the "awake" events carry it because
    // Awake is held back until the scene under construction activates. An Awake running inside
    // AddComponent would record an empty label.
    o->AddComponent<Probe>()->label = label;
    return o;
}

int Count(const std::string& e) {
    int n = 0;
    for (const auto& x : events)
        n += x == e;
    return n;
}

// Gives the first occurrence, or -1 for an event that never happened. Since -1 is smaller than any
// real position, it counts as earliest when two results are compared.
int IndexOf(const std::string& e) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i] == e) return int(i);
    return -1;
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's members already exist when SetUp runs, so the reset happens with the
        // manager in place. The list test needs it, because it expects its first registration to
        // get index 0.
        SceneManager::ResetForTesting();
        events.clear();
        // Log checks search the recent messages, so an error left by an earlier test could satisfy
        // them.
        Log::ClearRecent();
    }
    void TearDown() override { SceneManager::ResetForTesting(); }

    // Declared before the manager and the driver, which both take a reference to it, so it is
    // constructed first and destroyed last.
    World world;
    SceneManager manager{world};
    ManualDriver driver{world};
};

TEST_F(SceneManagerTest, ListKeepsRegistrationOrderAndAnswersNamesAndIndices) {
    EXPECT_EQ(SceneManager::Register("menu", nullptr), 0);
    EXPECT_EQ(SceneManager::Register("Farming", nullptr), 1);
    EXPECT_EQ(SceneManager::Register("mission", nullptr), 2);
    EXPECT_EQ(SceneManager::Register("Farming", [](SceneBuildContext&) {}), 1); // same name keeps its place
    EXPECT_EQ(SceneManager::sceneCount(), 3);
    EXPECT_EQ(SceneManager::GetSceneIndex("mission"), 2);
    EXPECT_EQ(SceneManager::GetSceneIndex("farming"), -1); // names are exact
    EXPECT_EQ(SceneManager::GetSceneName(1), "Farming");
    // With three scenes the valid indices are 0 to 2; one past the end and -1 both give an empty
    // name.
    EXPECT_EQ(SceneManager::GetSceneName(3), "");
    EXPECT_EQ(SceneManager::GetSceneName(-1), "");
}

TEST_F(SceneManagerTest, AsyncLoadRisesToNineTenthsThenActivatesOnceAndDestroysTheOldScene) {
    SceneManager::Register("old", [](SceneBuildContext&) { MakeProbe("old"); });
    SceneManager::Register("new", [](SceneBuildContext& ctx) {
        MakeProbe("new");
        for (int i = 0; i < 3; ++i)
            ctx.AddStep([i] { MakeProbe("step" + std::to_string(i)); });
    });
    ASSERT_TRUE(SceneManager::LoadScene("old"));
    // A handle turns false once its object is destroyed, so it can be tested after the switch,
    // when a raw pointer would dangle.
    Handle<GameObject> oldObject(GameObject::Find("old"));
    ASSERT_TRUE(oldObject);
    driver.Step();

    auto op = SceneManager::LoadSceneAsync("new");
    ASSERT_TRUE(op);
    std::vector<float> progress{op->progress()};
    // The size limit ends the loop if a load never finishes, so the test fails instead of hanging.
    while (!op->isDone() && progress.size() < 50) {
        // The old scene runs normally while the new one is built; the new one gets no calls.
        EXPECT_EQ(SceneManager::activeSceneName(), "old");
        // The builder has made its probe from the first step on, yet the probe stays asleep until
        // its scene becomes active.
        EXPECT_EQ(Count("awake new"), 0);
        driver.Step();
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    // 0, then one unit per frame (builder + 3 steps), then 0.9 held while activation waits a frame.
    ASSERT_EQ(progress.size(), 6u);
    EXPECT_FLOAT_EQ(progress[0], 0.0f);
    // The last entry is left out because the jump from 0.9 to 1 is checked separately; the entries
    // at 1 to 4 must each rise.
    for (size_t i = 1; i + 1 < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << i;
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Compared without tolerance: nothing may show between the held 0.9 and the final 1, not even
    // a rounding error above 0.9.
    for (float p : progress)
        EXPECT_TRUE(p <= 0.9f || p == 1.0f);

    EXPECT_EQ(SceneManager::activeSceneName(), "new");
    EXPECT_FALSE(oldObject) << "the old scene's objects are gone";
    EXPECT_EQ(Count("destroy old"), 1);
    EXPECT_EQ(Count("awake new"), 1);
    EXPECT_EQ(Count("awake step2"), 1);
    // Every object of the old scene went; nothing else is live.
    int liveScenes = 0;
    for (const auto& s : world.scenes())
        liveScenes += s && s->isLive();
    EXPECT_EQ(liveScenes, 1);

    driver.Step(3);
    EXPECT_EQ(Count("awake new"), 1) << "activation happens once";
    EXPECT_EQ(Count("start new"), 1);
}

TEST_F(SceneManagerTest, FramesUntilDoneGrowByOnePerStep) {
    struct Case {
        int steps;
        int frames;
    };
    // builder frame + one frame per step + the activation frame
    for (Case c : {Case{0, 2}, Case{1, 3}, Case{5, 7}}) {
        // The case is captured by value because the registry keeps the builder after this loop
        // iteration has ended.
        int index = SceneManager::Register("s" + std::to_string(c.steps), [c](SceneBuildContext& ctx) {
            for (int i = 0; i < c.steps; ++i)
                ctx.AddStep([] { GameObject::Create("piece"); });
        });
        auto op = SceneManager::LoadSceneAsync(index);
        int frames = 0;
        while (!op->isDone() && frames < 100) {
            driver.Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.steps << " steps";
        // The builder itself makes no object, so the count equals the steps; pieces of the
        // previous case's scene would raise it.
        EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), size_t(c.steps)) << c.steps << " steps";
    }
}

TEST_F(SceneManagerTest, StartupHookRunsOnceAfterTheFirstSceneWakesAndBeforeItsFirstFrame) {
    int hookRuns = 0;
    SceneManager::SetStartupHook([&] {
        ++hookRuns;
        events.push_back("hook");
    });
    SceneManager::Register("a", [](SceneBuildContext&) { MakeProbe("a"); });
    SceneManager::Register("b", [](SceneBuildContext&) { MakeProbe("b"); });

    auto op = SceneManager::LoadSceneAsync("a");
    while (!op->isDone())
        driver.Step();
    EXPECT_EQ(hookRuns, 1);
    // One more frame puts "start a" into the list; without it the order check below would compare
    // against -1 and fail.
    driver.Step();
    EXPECT_LT(IndexOf("awake a"), IndexOf("hook"));
    EXPECT_LT(IndexOf("hook"), IndexOf("start a"));

    op = SceneManager::LoadSceneAsync("b");
    while (!op->isDone())
        driver.Step();
    EXPECT_EQ(hookRuns, 1);

    // A second world in the same process does not run it again either.
    {
        World other;
        SceneManager otherManager(other);
        ASSERT_TRUE(SceneManager::LoadScene("a"));
        EXPECT_EQ(hookRuns, 1);
    }
}

TEST_F(SceneManagerTest, UnknownScenesAreReportedAndLeaveTheCurrentSceneAlone) {
    SceneManager::Register("menu", [](SceneBuildContext&) { MakeProbe("menu"); });
    ASSERT_TRUE(SceneManager::LoadScene(0));

    auto byName = SceneManager::LoadSceneAsync("Nowhere");
    auto byIndex = SceneManager::LoadSceneAsync(7);
    // A refused request still returns an operation, never null. It reports failed() but does not
    // become done, so code waiting on isDone() alone waits for good.
    ASSERT_TRUE(byName && byIndex);
    EXPECT_TRUE(Log::Contains("Nowhere", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("7", LogLevel::Error));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // -1 is also what GetSceneIndex returns for an unknown name, so passing that result straight
    // on is refused as well.
    EXPECT_FALSE(SceneManager::LoadScene(-1));
    driver.Step(5);
    for (auto& op : {byName, byIndex}) {
        EXPECT_TRUE(op->failed());
        EXPECT_FALSE(op->isDone()) << "a loading screen waiting on it simply stays up";
        EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    }
    EXPECT_EQ(SceneManager::activeSceneName(), "menu");
    EXPECT_TRUE(GameObject::Find("menu"));
    EXPECT_FALSE(SceneManager::isLoading());
}

TEST_F(SceneManagerTest, HeldActivationWaitsAtNineTenths) {
    SceneManager::Register("next", [](SceneBuildContext&) { MakeProbe("next"); });
    auto op = SceneManager::LoadSceneAsync("next");
    op->allowSceneActivation = false;
    // Two frames are enough for a builder without steps, so after ten only the flag can be holding
    // the scene back.
    driver.Step(10);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(Count("awake next"), 0);
    op->allowSceneActivation = true;
    // The build is already finished, so a single frame is enough to activate.
    driver.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Count("awake next"), 1);
}

TEST_F(SceneManagerTest, QueuedLoadsRunInOrder) {
    SceneManager::Register("first", [](SceneBuildContext&) { MakeProbe("first"); });
    SceneManager::Register("second", [](SceneBuildContext&) { MakeProbe("second"); });
    auto a = SceneManager::LoadSceneAsync("first");
    auto b = SceneManager::LoadSceneAsync("second");
    // A load without steps takes two frames, one for the builder and one for activation. The
    // second load starts only after the first is done, so they finish on frames 2 and 4.
    driver.Step(2);
    EXPECT_TRUE(a->isDone());
    EXPECT_FALSE(b->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "first");
    driver.Step(2);
    EXPECT_TRUE(b->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "second");
    EXPECT_LT(IndexOf("awake first"), IndexOf("destroy first"));
    // The outgoing scene is torn down before the incoming one wakes, so the two never answer calls
    // side by side.
    EXPECT_LT(IndexOf("destroy first"), IndexOf("awake second"));
}

// Objects the running game creates while another scene is being built belong to the running scene,
// and die with it; only the builder's own objects move over.
TEST_F(SceneManagerTest, ObjectsMadeByTheRunningSceneDuringABuildStayInIt) {
    class Spawner : public Component {
    public:
        void Update() override { GameObject::Create("spawned"); }
    };
    SceneManager::Register(
        "running", [](SceneBuildContext&) { GameObject::Create("spawner")->AddComponent<Spawner>(); });
    SceneManager::Register("next", [](SceneBuildContext& ctx) {
        ctx.AddStep([] { GameObject::Create("built"); });
        ctx.AddStep([] { GameObject::Create("built"); });
    });
    ASSERT_TRUE(SceneManager::LoadScene("running"));
    auto op = SceneManager::LoadSceneAsync("next");
    while (!op->isDone())
        driver.Step();
    Scene* active = SceneManager::GetActiveScene();
    ASSERT_EQ(active->name(), "next");
    // The spawner adds an object in each frame it runs during the build. Any that landed in the
    // new scene would push the count above the two built by the steps.
    EXPECT_EQ(active->objectCount(), 2u);
    EXPECT_FALSE(GameObject::Find("spawned"));
}

TEST_F(SceneManagerTest, StepsAddedByStepsKeepTheBarFromMovingBack) {
    SceneManager::Register("growing", [](SceneBuildContext& ctx) {
        // The step runs in a later frame than the builder and uses the context by reference, so
        // the context has to live until the last step has run.
        ctx.AddStep([&ctx] {
            for (int i = 0; i < 6; ++i)
                ctx.AddStep([] { GameObject::Create("chunk"); });
        });
    });
    auto op = SceneManager::LoadSceneAsync("growing");
    float last = 0.0f;
    int frames = 0;
    while (!op->isDone() && frames++ < 50) {
        driver.Step();
        // Standing still is allowed, falling is not. After the builder, 1 of 2 units is done; the
        // step then adds six more, so a plain ratio would drop from 1/2 to 2/8.
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), 6u);
}

// Switching at once from inside a frame would pull the scene out from under the calls still running.
class Switcher : public Component {
public:
    bool inStart = false;
    void Start() override {
        if (inStart) Switch();
    }
    void Update() override {
        if (!inStart) Switch();
    }
    // Notes which scene is active right after the request. Still seeing "start" shows that the
    // call only queued the switch.
    void Switch() {
        SceneManager::LoadScene("target");
        events.push_back(SceneManager::activeSceneName() == "start" ? "still start" : "switched early");
    }
};

TEST_F(SceneManagerTest, LoadSceneDuringAFrameCompletesAtThatFrameEnd) {
    for (bool inStart : {false, true}) {
        events.clear();
        // On the second pass the name is already registered, so this replaces the builder and with
        // it the captured flag.
        SceneManager::Register("start", [inStart](SceneBuildContext&) {
            GameObject::Create("s")->AddComponent<Switcher>()->inStart = inStart;
        });
        SceneManager::Register("target", [](SceneBuildContext& ctx) {
            MakeProbe("target");
            ctx.AddStep([] { MakeProbe("target-step"); });
        });
        ASSERT_TRUE(SceneManager::LoadScene("start"));
        driver.Step();
        EXPECT_EQ(Count("still start"), 1) << (inStart ? "from Start" : "from Update");
        EXPECT_EQ(SceneManager::activeSceneName(), "target") << (inStart ? "from Start" : "from Update");
        // The builder, its step and the activation all fit into the one frame; an asynchronous
        // load of this scene would take three.
        EXPECT_EQ(Count("awake target-step"), 1) << (inStart ? "from Start" : "from Update");
    }
}

} // namespace
