// Farm gates: who opens them, how long the leaves take, what keeps them open, and how a reversal and a
// paused game move them.
#include "GateFixture.h"

#include "game/equipment/FloorRotator.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <functional>

using namespace gatetest;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::Collider* ColliderOf(engine::GameObject* o) {
    return o->GetComponent<engine::Collider>();
}

// Walked in through the real trigger: opens in the leaf's 2 s, stays open while the farmer stands
// there, and shuts in 2 s once they have gone.
TEST_F(GateFixture, AFarmerInTheTriggerOpensTheGateInTheLeafTimeAndLeavingClosesItAgain) {
    BuildGate({2.0f});
    engine::GameObject* farmer = Mover("Player", "Player");
    Frame(3);
    EXPECT_FALSE(gc->isOpen);
    EXPECT_EQ(Open(0), 0.0f);

    farmer->SetPosition({0, 1, 0});
    Frame();
    EXPECT_TRUE(gc->isOpen);
    ASSERT_EQ(gc->triggerredObjects.size(), 1u);
    EXPECT_EQ(gc->triggerredObjects[0].get(), farmer);

    Seconds(1.0f);
    EXPECT_NEAR(Open(0), 0.5f, 0.03f);
    Seconds(0.95f);
    EXPECT_LT(Open(0), 1.0f) << "not open before its 2 s";
    Seconds(0.1f);
    EXPECT_EQ(Open(0), 1.0f);
    EXPECT_EQ(gc->elapsedTime, 2.0f);
    Seconds(3.0f);
    EXPECT_EQ(Open(0), 1.0f) << "stays open while someone is inside";
    EXPECT_TRUE(gc->isOpen);

    farmer->SetPosition(kOutside);
    Frame();
    EXPECT_FALSE(gc->isOpen);
    EXPECT_TRUE(gc->triggerredObjects.empty());
    Seconds(1.0f);
    EXPECT_NEAR(Open(0), 0.5f, 0.03f);
    Seconds(0.95f);
    EXPECT_GT(Open(0), 0.0f) << "not shut before its 2 s";
    Seconds(0.1f);
    EXPECT_EQ(Open(0), 0.0f);
    EXPECT_EQ(gc->elapsedTime, 0.0f);
    EXPECT_EQ(leaves[0]->localPosition(), kClosed);
}

// A tractor and the implement it pulls are separate bodies: the gate waits for the last of them, and
// an implement whose colliders sit on two parts counts both parts.
TEST_F(GateFixture, ATractorPullingAnImplementKeepsTheGateOpenUntilBothHaveLeft) {
    BuildGate({2.0f});
    engine::GameObject* tractor = Mover("Tractor", "tractor");
    // A tyre guard: an untagged collider on the tractor's body is no reason to open.
    engine::GameObject* guard = engine::GameObject::Create("TyreGuard");
    guard->SetParent(tractor, false);
    guard->SetLocalPosition({0, 0, 1.5f});
    guard->AddComponent<engine::BoxCollider>();
    engine::GameObject* plough = Implement("Plough");
    Frame();

    // Along x through the 6 m trigger, the implement 4 m behind the tractor, 6 m/s.
    float x = -8.0f;
    auto place = [&] {
        tractor->SetPosition({x, 1, 0});
        plough->SetPosition({x - 4.0f, 1, 0});
    };
    bool sawBoth = false;
    for (; x < 3.0f; x += 0.1f) {
        place();
        Frame();
        sawBoth = sawBoth || gc->triggerredObjects.size() == 3;
    }
    EXPECT_TRUE(gc->isOpen);
    EXPECT_TRUE(sawBoth) << "the tractor and both of the implement's parts";
    for (const auto& h : gc->triggerredObjects)
        EXPECT_NE(h.get(), guard);

    // The tractor is through, the implement still inside.
    for (; x < 5.5f; x += 0.1f) {
        place();
        Frame();
    }
    EXPECT_TRUE(gc->isOpen);
    EXPECT_EQ(gc->triggerredObjects.size(), 2u);
    Seconds(2.0f);
    EXPECT_EQ(Open(0), 1.0f);

    for (; x < 12.0f; x += 0.1f) {
        place();
        Frame();
    }
    EXPECT_FALSE(gc->isOpen);
    EXPECT_TRUE(gc->triggerredObjects.empty());
    Seconds(2.1f);
    EXPECT_EQ(Open(0), 0.0f);
}

// Coming back while the gate shuts turns it round where it is; the new motion and the closing one both
// run, so it opens at twice the pace until it is open, and then stops there.
TEST_F(GateFixture, ComingBackWhileItClosesReversesFromWhereItIsAtDoubleSpeed) {
    BuildGate({2.0f});
    engine::GameObject* farmer = Mover("Player", "Player");
    Frame();
    gc->OnTriggerEnter(ColliderOf(farmer));
    Seconds(2.1f);
    ASSERT_EQ(gc->elapsedTime, 2.0f);

    gc->OnTriggerExit(ColliderOf(farmer));
    Seconds(1.0f);
    const float before = gc->elapsedTime;
    const float where = Open(0);
    EXPECT_NEAR(before, 1.0f, 0.03f);

    gc->OnTriggerEnter(ColliderOf(farmer));
    EXPECT_TRUE(gc->isOpen);
    // The new routine's first step runs at once: one frame's worth, from the current position.
    EXPECT_NEAR(gc->elapsedTime, before + kFrame, 1e-4f);
    EXPECT_NEAR(Open(0), where + kFrame / 2.0f, 1e-4f) << "no jump";
    for (int i = 0; i < 10; ++i) {
        const float e = gc->elapsedTime;
        Frame();
        EXPECT_NEAR(gc->elapsedTime - e, 2.0f * kFrame, 1e-4f) << "frame " << i;
    }
    Seconds(0.5f);
    EXPECT_EQ(gc->elapsedTime, 2.0f);
    EXPECT_EQ(Open(0), 1.0f);
    Seconds(1.0f);
    EXPECT_EQ(gc->elapsedTime, 2.0f) << "both routines end at the open end";
    EXPECT_EQ(Open(0), 1.0f);

    // And a plain close afterwards runs at the normal pace again.
    gc->OnTriggerExit(ColliderOf(farmer));
    Seconds(1.0f);
    EXPECT_NEAR(gc->elapsedTime, 1.0f, 0.03f);
}

// Entering gets no leave event for an object destroyed inside (a farmer who climbs into a tractor):
// it stays on the list until the next qualifying leave clears out the dead entries.
TEST_F(GateFixture, AnObjectDestroyedInsideStopsHoldingTheGateOnceAnyoneLeaves) {
    BuildGate({2.0f});
    engine::GameObject* farmer = Mover("Player", "Player");
    engine::GameObject* tractor = Mover("Tractor", "tractor");
    Frame();
    farmer->SetPosition({1, 1, 2});
    tractor->SetPosition({-1, 1, -2});
    Frame();
    ASSERT_EQ(gc->triggerredObjects.size(), 2u);
    Seconds(2.1f);

    engine::Destroy(farmer);
    Seconds(1.0f);
    EXPECT_TRUE(gc->isOpen) << "no leave event for the destroyed farmer";
    EXPECT_EQ(gc->triggerredObjects.size(), 2u);

    tractor->SetPosition(kOutside);
    Frame();
    EXPECT_FALSE(gc->isOpen) << "the dead entry went with the tractor's leave";
    EXPECT_TRUE(gc->triggerredObjects.empty());
    Seconds(2.1f);
    EXPECT_EQ(Open(0), 0.0f);
}

// The first leaf's time ends the motion: a slower second leaf stops part way, a faster one waits at its
// end; closing brings both back to closed.
TEST_F(GateFixture, TheFirstLeafsTimeEndsTheMotionForEveryLeaf) {
    struct Case {
        float secondTime;
        float secondAtHalfTime; // how open the second leaf is after 1 s
        float secondWhenDone;   // ... once the motion has ended
    };
    const Case cases[] = {
        {4.0f, 0.25f, 0.5f},
        {1.0f, 1.0f, 1.0f},
        {2.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondTime);
        leaves.clear();
        BuildGate({2.0f, c.secondTime});
        engine::GameObject* farmer = Mover("Player", "Player");
        Frame();
        gc->OnTriggerEnter(ColliderOf(farmer));
        Seconds(1.0f);
        EXPECT_NEAR(Open(0), 0.5f, 0.03f);
        EXPECT_NEAR(Open(1), c.secondAtHalfTime, 0.03f);
        Seconds(1.1f);
        EXPECT_EQ(Open(0), 1.0f);
        EXPECT_NEAR(Open(1), c.secondWhenDone, 0.01f);
        const float stoppedAt = Open(1);
        Seconds(2.0f);
        EXPECT_EQ(Open(1), stoppedAt) << "nothing moves once the first leaf is open";

        gc->OnTriggerExit(ColliderOf(farmer));
        Seconds(2.1f);
        EXPECT_EQ(Open(0), 0.0f);
        EXPECT_EQ(Open(1), 0.0f);
        engine::Destroy(farmer);
        engine::Destroy(gc->gameObject());
        for (engine::GameObject* leaf : leaves)
            engine::Destroy(leaf);
        Frame();
    }
}

// Paused, the frame time is 0: a gate in mid-motion stands still and goes on when the game does, while
// the store's turning floor keeps its 10 degrees a second of real time.
TEST_F(GateFixture, AtTimeScaleZeroTheGateStandsStillWhileTheFloorTurns) {
    BuildGate({2.0f});
    engine::GameObject* stand = engine::GameObject::Create("Stand");
    engine::GameObject::Create("Store")->AddComponent<FloorRotator>()->floor.Reset(stand);
    engine::GameObject* farmer = Mover("Player", "Player");
    Frame();
    farmer->SetPosition({0, 1, 0});
    Frame();
    Seconds(1.0f);
    const float elapsed = gc->elapsedTime;
    const float where = Open(0);
    const float heading = stand->eulerAngles().y;
    engine::Time::SetTimeScale(0.0f);
    Seconds(3.0f);
    EXPECT_EQ(gc->elapsedTime, elapsed);
    EXPECT_EQ(Open(0), where);
    EXPECT_NEAR(stand->eulerAngles().y - heading, 30.0f, 0.3f);
    engine::Time::SetTimeScale(1.0f);
    Seconds(1.1f);
    EXPECT_EQ(Open(0), 1.0f);
}

// Who counts: the farmer and a vehicle's root by their tags (exactly as written), anything whose
// root has an implement controller on itself or below it; nothing else.
TEST_F(GateFixture, OnlyTheFarmerVehiclesAndImplementsQualify) {
    using engine::GameObject;
    auto withCollider = [](GameObject* o) {
        o->AddComponent<engine::BoxCollider>();
        return o;
    };
    auto child = [](GameObject* parent, const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        return o;
    };
    struct Case {
        const char* what;
        std::function<GameObject*()> build; // returns the object with the collider
        bool qualifies;
    };
    const Case cases[] = {
        {"the farmer",
         [&] {
             GameObject* o = GameObject::Create("P");
             o->SetTag("Player");
             return withCollider(o);
         },
         true},
        {"a vehicle's root",
         [&] {
             GameObject* o = GameObject::Create("T");
             o->SetTag("tractor");
             return withCollider(o);
         },
         true},
        {"a tag in other case",
         [&] {
             GameObject* o = GameObject::Create("p");
             o->SetTag("player");
             return withCollider(o);
         },
         false},
        {"an untagged part of a vehicle",
         [&] {
             GameObject* t = GameObject::Create("T");
             t->SetTag("tractor");
             return withCollider(child(t, "Guard"));
         },
         false},
        {"an untagged body", [&] { return withCollider(GameObject::Create("Crate")); }, false},
        {"a hitch point tagged implement",
         [&] {
             GameObject* o = GameObject::Create("H");
             o->SetTag("implement");
             return withCollider(o);
         },
         false},
        {"an implement's root",
         [&] {
             GameObject* o = GameObject::Create("I");
             o->AddComponent<TestImplement>();
             return withCollider(o);
         },
         true},
        {"a part of an implement",
         [&] {
             GameObject* root = GameObject::Create("I");
             root->AddComponent<TestImplement>();
             return withCollider(child(child(root, "Frame"), "Tine"));
         },
         true},
        {"a part beside the implement controller, under the same root",
         [&] {
             GameObject* root = GameObject::Create("I");
             child(root, "Controller")->AddComponent<TestImplement>();
             return withCollider(child(root, "Wheel"));
         },
         true},
        {"an object of its own, with an implement elsewhere",
         [&] {
             GameObject* other = GameObject::Create("I");
             child(other, "Controller")->AddComponent<TestImplement>();
             return withCollider(GameObject::Create("Fence"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = c.build();
        EXPECT_EQ(GateController::Qualifies(ColliderOf(o)), c.qualifies);
    }
}

// Bodies that do not qualify pass through the real trigger without a word, and leaving does not close
// the gate on a farmer still inside.
TEST_F(GateFixture, ObjectsThatDoNotQualifyAreIgnored) {
    BuildGate({2.0f});
    engine::GameObject* crate = Mover("Crate");
    engine::GameObject* cow = Mover("Cow", "animal");
    Frame();
    crate->SetPosition({0, 1, 0});
    cow->SetPosition({1, 1, 2});
    Seconds(1.0f);
    EXPECT_FALSE(gc->isOpen);
    EXPECT_TRUE(gc->triggerredObjects.empty());
    EXPECT_EQ(Open(0), 0.0f);

    engine::GameObject* farmer = Mover("Player", "Player");
    farmer->SetPosition({-1, 1, -2});
    Frame();
    ASSERT_TRUE(gc->isOpen);
    crate->SetPosition(kOutside);
    cow->SetPosition(kOutside + Vector3{0, 0, 5});
    Frame();
    EXPECT_TRUE(gc->isOpen);
    EXPECT_EQ(gc->triggerredObjects.size(), 1u);
}

} // namespace
