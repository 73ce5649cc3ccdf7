#include "CoreFixture.h"

#include "platform/core/Time.h"

using namespace engine;

namespace {
struct Spawner : Recorder {
    bool spawned = false;
    void Update() override {
        Recorder::Update();
        if (!spawned) {
            spawned = true;
            auto* r = GameObject::Create("late")->AddComponent<Recorder>();
            r->log = log;
            r->id = "late"; // set after Awake: Awake of a runtime component runs at once
        }
    }
};
struct Counter : Component {
    int updates = 0, fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};
} // namespace

TEST_F(CoreFixture, LifecycleOrderAcrossFrames) {
    world->BeginBuild(); // as a template build does: fields are set before the component wakes
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Spawner>();
    r->log = &log;
    r->id = "a";
    world->EndBuild(o);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();

    // 1/60 s frames: the first physics step comes on the second frame (0.033 >= 0.02).
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    Step();
    // The object created during the first frame's Update gets its Start now, before anything else.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "a.FixedUpdate", "late.FixedUpdate", "a.Update",
                                             "late.Update", "a.LateUpdate", "late.LateUpdate"}));
    log.clear();
    Destroy(o);
    EXPECT_TRUE(log.empty()); // deferred to the end of the frame
    Step();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "a.OnDisable");
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

TEST_F(CoreFixture, FixedStepsFollowScaledTimeWithACap) {
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    ManualDriver slow(*world, 0.05f);
    slow.Step(); // first frame: Start only runs before steps, which now come: 0.05 -> 2 steps
    EXPECT_EQ(c->fixed, 2);
    slow.Step(); // 0.01 left over + 0.05 -> 3 steps
    EXPECT_EQ(c->fixed, 5);
    world->SetTimeScale(0);
    slow.Step(10);
    EXPECT_EQ(c->fixed, 5);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(c->updates, 12); // frames still run
    world->SetTimeScale(1);
    world->Tick(5.0f); // a stall: capped at 0.333 s of game time -> at most 8 steps
    EXPECT_EQ(c->fixed, 5 + 8);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6f);
    EXPECT_NEAR(Time::deltaTime(), 0.3333333f, 1e-5f);
}

TEST_F(CoreFixture, DisabledAndInactiveComponents) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->SetParent(parent);
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    r->log = &log;
    r->id = "r";
    EXPECT_TRUE(log.empty()); // no Awake while the hierarchy is inactive
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(child->GetComponent<Recorder>(), r); // on the object itself, whatever its state
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"})); // no Start, no Update while disabled
    log.clear();
    r->SetEnabled(true);
    Step();
    // Second frame of the world: its first physics step comes now too.
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                             "r.LateUpdate"}));
}

TEST_F(CoreFixture, HandlesReadNullOnceTheTargetIsDestroyed) {
    GameObject* o = GameObject::Create("o");
    auto* c = o->AddComponent<Counter>();
    Handle<GameObject> ho(o);
    Handle<Counter> hc(c);
    Handle<Transform> ht(o->transform());
    Destroy(c);
    EXPECT_TRUE(hc); // still there until the frame ends
    Step();
    EXPECT_FALSE(hc);
    EXPECT_TRUE(ho);
    EXPECT_EQ(o->GetComponent<Counter>(), nullptr);
    Destroy(o);
    Step();
    EXPECT_FALSE(ho);
    EXPECT_FALSE(ht);
    EXPECT_TRUE(ho == nullptr);
    // A new object in the same memory does not revive old handles.
    GameObject* n = GameObject::Create("n");
    Handle<GameObject> hn(n);
    EXPECT_FALSE(ho);
    EXPECT_EQ(hn.get(), n);
}

TEST_F(CoreFixture, HandleIdentityOutlivesTheTargetAndNeverPassesToASuccessor) {
    GameObject* o = GameObject::Create("o");
    auto* c = o->AddComponent<Counter>();
    const Handle<Counter> first(c);
    const Handle<Component> asBase(c);
    const Handle<Counter> other(o->AddComponent<Counter>());
    EXPECT_TRUE(first.SameIdentity(asBase)) << "one target, whatever the handle's type";
    EXPECT_FALSE(first.SameIdentity(other));
    DestroyImmediate(c);
    EXPECT_TRUE(first == Handle<Counter>()) << "dead handles all read null, so == cannot tell them apart";
    EXPECT_TRUE(first.SameIdentity(asBase)) << "identity is kept after death";
    EXPECT_FALSE(first.SameIdentity(Handle<Counter>()));
    // The freed slot goes to the next object that takes a handle, under a new generation.
    const Handle<Counter> successor(o->AddComponent<Counter>());
    EXPECT_FALSE(first.SameIdentity(successor));
    EXPECT_FALSE(successor.SameIdentity(first));
}

TEST_F(CoreFixture, DestroyingAParentTakesItsChildren) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->SetParent(p);
    Handle<GameObject> hc(c);
    Destroy(p, 0.5f);
    driver.Run(0.4f);
    EXPECT_TRUE(hc);
    driver.Run(0.2f);
    EXPECT_FALSE(hc);
    EXPECT_EQ(world->activeScene()->objectCount(), 0u);
}

namespace {
struct PauseNote : engine::Component {
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "game away" : "game back"); }
};
struct PauseSystem : engine::WorldSystem {
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(engine::World&, bool paused) override {
        log->push_back(paused ? "engine away" : "engine back");
    }
};
} // namespace

TEST_F(CoreFixture, ThePauseReachesTheGameBeforeTheEngineGoesAndAfterItIsBack) {
    PauseSystem system;
    system.log = &log;
    engine::SystemRegistration joined(*world, system);
    auto* on = engine::GameObject::Create("on")->AddComponent<PauseNote>();
    on->log = &log;
    auto* off = engine::GameObject::Create("off")->AddComponent<PauseNote>();
    off->log = &log;
    off->SetEnabled(false);
    Step();
    world->NotifyApplicationPause(true);
    world->NotifyApplicationPause(false);
    EXPECT_EQ(log, (std::vector<std::string>{"game away", "engine away", "engine back", "game back"}));
}
