// Trigger enter, stay and exit calls.
#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {
// Counts the trigger calls that reach its own object, so it serves on a trigger, a body or plain
// scenery alike. Resetting the three counts leaves the list of colliders as it was, so its size
// matches the enters only where nothing was reset.
struct TriggerCounter : Component {
    int enters = 0, stays = 0, exits = 0;
    std::vector<Collider*> others;
    void OnTriggerEnter(Collider* other) override {
        ++enters;
        others.push_back(other);
    }
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider*) override { ++exits; }
};
} // namespace

// Puts a 2 m trigger box without a rigidbody at the origin before each test, its faces at -1 and 1
// on every axis. Objects placed near the origin will touch it.
struct TriggerTest : PhysicsFixture {
    TriggerCounter* gate = nullptr;
    Collider* gateCollider = nullptr;

    void SetUp() override {
        GameObject* g = GameObject::Create("gate");
        auto* box = g->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
        gateCollider = box;
        gate = g->AddComponent<TriggerCounter>();
    }

    // A ball flying along x through the gate at 5 m/s, without gravity.
    Rigidbody* Ball(float x) {
        GameObject* b = GameObject::Create("ball");
        b->SetPosition({x, 0, 0});
        b->AddComponent<SphereCollider>();
        auto* rb = b->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({5, 0, 0});
        return rb;
    }
};

// At 5 m/s and 0.02 s a step the ball moves 0.1 m per step, so 100 steps carry it from x -4 to
// about 6, in through one face and out of the other.
TEST_F(TriggerTest, BodyPassingThroughEntersOnceStaysEveryStepAndLeavesOnce) {
    Rigidbody* ball = Ball(-4);
    auto* ballSide = ball->gameObject()->AddComponent<TriggerCounter>();
    int inside = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // The gate's half width of 1 plus 0.5 for the ball: closer than that they overlap, for
        // about 30 of the steps.
        if (std::fabs(ball->transform()->position().x) < 1.5f) ++inside;
    }
    EXPECT_GT(inside, 25);
    EXPECT_EQ(gate->enters, 1);
    // The step that reports the enter gives no stay, hence one less than the steps inside; the
    // tolerance covers a step falling on the very edge.
    EXPECT_NEAR(gate->stays, inside - 1, 1);
    EXPECT_EQ(gate->exits, 1);
    ASSERT_EQ(gate->others.size(), 1u);
    EXPECT_EQ(gate->others[0], ball->GetComponent<Collider>());
    // The body's side hears the same story, about the gate.
    EXPECT_EQ(ballSide->enters, 1);
    EXPECT_EQ(ballSide->stays, gate->stays);
    EXPECT_EQ(ballSide->exits, 1);
    ASSERT_EQ(ballSide->others.size(), 1u);
    EXPECT_EQ(ballSide->others[0], gateCollider);
}

TEST_F(TriggerTest, RemovedInsideGivesNoExit) {
    struct Case {
        const char* what;
        void (*remove)(GameObject*);
        int staysAfter;
    } cases[] = {
        // Destroy waits for the end of the frame, after that frame's physics step.
        {"destroyed", [](GameObject* o) { Destroy(o); }, 3},
        {"destroyed at once", [](GameObject* o) { DestroyImmediate(o); }, 2},
        {"deactivated", [](GameObject* o) { o->SetActive(false); }, 2},
        {"collider disabled", [](GameObject* o) { o->GetComponent<Collider>()->SetEnabled(false); }, 2},
    };
    for (const Case& c : cases) {
        gate->enters = gate->stays = gate->exits = 0;
        // At -1.4 the ball reaches 0.1 m into the gate, and without its speed it rests there:
        // three steps give one enter and two stays.
        Rigidbody* ball = Ball(-1.4f);
        ball->SetVelocity(Vector3::zero());
        Steps(3);
        EXPECT_EQ(gate->enters, 1) << c.what;
        EXPECT_EQ(gate->stays, 2) << c.what;
        // Tests false once the object is destroyed, so the end of the case destroys just the balls
        // that were deactivated or had their collider disabled.
        Handle<GameObject> handle(ball->gameObject());
        c.remove(ball->gameObject());
        Steps(3);
        EXPECT_EQ(gate->exits, 0) << c.what;
        EXPECT_EQ(gate->stays, c.staysAfter) << c.what;
        if (handle) DestroyImmediate(handle.get());
    }
}

// Deactivating drops the overlap without an exit, so the same ball coming back in the same place
// counts as a new arrival.
TEST_F(TriggerTest, ReactivatedInsideEntersAgain) {
    Rigidbody* ball = Ball(0);
    ball->SetVelocity(Vector3::zero());
    Steps(2);
    ball->gameObject()->SetActive(false);
    Steps(2);
    ball->gameObject()->SetActive(true);
    Steps(2);
    EXPECT_EQ(gate->enters, 2);
    EXPECT_EQ(gate->exits, 0);
}

// The wall overlaps the gate, but neither has a rigidbody. The query point lies inside both, yet
// the wall alone comes back.
TEST_F(TriggerTest, SceneryDoesNotTriggerAndQueriesSkipTriggers) {
    GameObject* wall = GameObject::Create("wall");
    wall->AddComponent<BoxCollider>();
    Steps(5);
    EXPECT_EQ(gate->enters, 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f),
              (std::vector<Collider*>{wall->GetComponent<Collider>()}));
}

TEST_F(TriggerTest, TriggerOnAMovingBodyFollowsIt) {
    // A camera-style trigger on a child of a body, sweeping over a post.
    GameObject* post = GameObject::Create("post");
    post->SetPosition({10, 0, 20});
    post->AddComponent<BoxCollider>();
    auto* postSide = post->AddComponent<TriggerCounter>();
    Rigidbody* cart = Box({0, 0, 25}, {1, 1, 1}, 10);
    cart->SetUseGravity(false);
    GameObject* cam = GameObject::Create("cam");
    cam->SetParent(cart->transform(), false);
    // Puts the sensor at z 25 - 5 = 20, in line with the post, while the cart itself passes 5 m
    // away from it.
    cam->SetLocalPosition({0, 0, -5});
    auto* sensor = cam->AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    auto* camSide = cart->gameObject()->AddComponent<TriggerCounter>();
    cart->SetVelocity({5, 0, 0});
    // At 5 m/s the sensor goes from x 0 to 15, past the post at 10, so enter and exit both fall
    // within the run.
    Seconds(3);
    EXPECT_EQ(postSide->enters, 1);
    EXPECT_EQ(postSide->exits, 1);
    // The body's object hears its child trigger's contacts too.
    EXPECT_EQ(camSide->enters, 1);
    EXPECT_EQ(camSide->exits, 1);
}

// Sleep is the solver's business: a body asleep inside a trigger is still inside, and a trigger riding
// on a parked body still touches the scenery under it (scenery sleeps in Bullet too).
TEST_F(TriggerTest, SleepingThingsInsideStayInside) {
    struct Case {
        const char* what;
        bool box;          // the body's shape: a box, else a sphere
        bool sensorOnBody; // the trigger rides on the body over a post, instead of the gate
    };
    const Case cases[] = {
        {"a sleeping sphere in the gate", false, false},
        {"a sleeping box in the gate", true, false},
        {"a parked body's trigger over a post", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = GameObject::Create("sleeper");
        // x 20 keeps the sensor case clear of the gate at the origin; 0.3 puts the other bodies
        // inside it.
        o->SetPosition({c.sensorOnBody ? 20.0f : 0.3f, 0, 0});
        if (c.box)
            o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        else
            o->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        TriggerCounter* watched = gate;
        GameObject* post = nullptr;
        if (c.sensorOnBody) {
            post = GameObject::Create("post");
            post->SetPosition({20, 0, 3});
            post->AddComponent<BoxCollider>();
            GameObject* cam = GameObject::Create("cam");
            cam->SetParent(o, false);
            cam->SetLocalPosition({0, 0, 3});
            cam->AddComponent<SphereCollider>()->SetIsTrigger(true);
            watched = post->AddComponent<TriggerCounter>();
        }
        watched->enters = watched->stays = watched->exits = 0;
        Steps(2);
        rb->Sleep();
        Steps(10);
        EXPECT_TRUE(rb->IsSleeping());
        EXPECT_EQ(watched->enters, 1);
        EXPECT_EQ(watched->exits, 0);
        // Of the 2 + 10 steps the first gives the enter and the other 11 a stay each, the ten
        // asleep included.
        EXPECT_EQ(watched->stays, 11);
        DestroyImmediate(o);
        if (post) DestroyImmediate(post);
        Steps(1);
    }
}
