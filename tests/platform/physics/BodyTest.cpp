// Rigid bodies: falling and resting, compounds, kinematic motion, teleports, forces and sleep.
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

// Adds nothing to the fixture, whose Box() takes position, size and mass. The numbers in these
// tests rest on a step of 0.02 s, which is 50 steps to the second.
struct BodyTest : PhysicsFixture {};

TEST_F(BodyTest, BoxFallsRestsAndSleeps) {
    Ground();
    Rigidbody* box = Box({0, 5, 0}, {1, 1, 1}, 10);
    Steps(1);
    // One step is enough to move the box, so gravity has to change the velocity before the
    // velocity moves the body.
    EXPECT_LT(box->transform()->position().y, 5.0f);
    EXPECT_LT(box->velocity().y, 0.0f);
    Seconds(3);
    // The box is 1 high and stands on ground at y = 0, so its centre rests at 0.5. The fall of 4.5
    // m takes just under a second, which leaves the rest of the time to settle.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(box->velocity().magnitude(), 0.01f);
    Seconds(3);
    EXPECT_TRUE(box->IsSleeping());
    // A push wakes it.
    box->AddForce({0, 0, 500}, ForceMode::Impulse);
    // Checked before a step has run: adding the force wakes the body, not the step that follows.
    EXPECT_FALSE(box->IsSleeping());
    Steps(1);
    EXPECT_GT(box->transform()->position().z, 0.0f);
}

TEST_F(BodyTest, FreeFallMatchesGravityAndDrag) {
    struct Case {
        float drag;
        float expectedSpeedAfter1s;
    } cases[] = {
        {0.0f, 9.81f},
        // Each step keeps 1 - drag * dt of the velocity, then gravity adds g dt.
        {1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Box({0, 1000, 0});
        rb->SetDrag(c.drag);
        Seconds(1);
        float v = -rb->velocity().y;
        // Without drag the speed is simply g * t. With drag the same recurrence is run by hand for
        // 50 steps, which gives 9.81 * (1 - 0.98^50), about 6.24, and so stays below 7.
        if (c.drag == 0)
            EXPECT_NEAR(v, c.expectedSpeedAfter1s, 0.05f);
        else {
            float expected = 0;
            for (int i = 0; i < 50; ++i)
                expected = expected * (1 - c.drag * 0.02f) + 9.81f * 0.02f;
            EXPECT_NEAR(v, expected, 0.05f);
            EXPECT_LT(v, 7.0f);
        }
        // The next case puts its box at the same spot, so this one has to be gone first.
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(BodyTest, ChildCollidersFormOneBody) {
    Ground();
    GameObject* root = GameObject::Create("cart");
    root->SetPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(100);
    Collider* parts[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* leg = GameObject::Create("leg");
        leg->SetParent(root, false);
        leg->SetLocalPosition({i ? 1.0f : -1.0f, 0, 0});
        auto* b = leg->AddComponent<BoxCollider>();
        b->SetSize({0.5f, 1, 0.5f});
        parts[i] = b;
    }
    // The legs have no body of their own, so their colliders belong to the one on the parent.
    EXPECT_EQ(parts[0]->attachedRigidbody(), rb);
    Seconds(3);
    // Stands level on both legs; the legs moved with the body.
    EXPECT_NEAR(root->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(parts[1]->transform()->position().x - parts[0]->transform()->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(root->up(), Vector3::up()), 0.0f, 0.5f);
    // The centre of mass is between the legs, so nothing tips.
    EXPECT_NEAR(rb->worldCenterOfMass().x, root->position().x, 1e-3f);
    // Rays tell the legs apart.
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(parts[1]->transform()->position() + Vector3(0, 5, 0), Vector3::down(), 10, hit));
    // The hit names the leg that was struck, while its rigidbody is the one on the root.
    EXPECT_EQ(hit.collider, parts[1]);
    EXPECT_EQ(hit.rigidbody(), rb);

    // Without its body the legs stay where they are as scenery.
    DestroyImmediate(rb);
    Vector3 before = root->position();
    Seconds(0.5f);
    EXPECT_EQ(root->position(), before);
    EXPECT_EQ(parts[0]->attachedRigidbody(), nullptr);
    Rigidbody* dropped = Box(parts[0]->transform()->position() + Vector3(0, 3, 0), {0.3f, 0.3f, 0.3f});
    Seconds(2);
    // The legs are 1 high with their centre at 0.5, so their top is at 1.0. Half of the 0.3 box on
    // top of that makes 1.15, which shows that the leg still holds things up without a body.
    EXPECT_NEAR(dropped->transform()->position().y, 1.15f, 0.03f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    Rigidbody* pusher = Box({-3, 0.5f, 0}, {1, 1, 1}, 1000);
    pusher->SetIsKinematic(true);
    Rigidbody* crate = Box({0, 0.5f, 0}, {1, 1, 1}, 10);
    Seconds(0.5f);
    EXPECT_NEAR(pusher->transform()->position().x, -3.0f, 1e-5f); // no gravity on a kinematic body
    for (int i = 0; i < 100; ++i) {
        // 0.03 m in a step of 0.02 s is 1.5 m/s, and 100 such moves lead from -3 to 0.
        pusher->MovePosition(pusher->transform()->position() + Vector3(0.03f, 0, 0)); // 1.5 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-3f);
    // The pusher ends with its front face at 0.5 and the crate is half a metre deep from its
    // centre, so the crate must be near 1.0 if it was pushed and not passed through.
    EXPECT_GT(crate->transform()->position().x, 0.9f);
    // Back to dynamic: it falls again.
    pusher->transform()->SetPosition({-10, 5, 0});
    pusher->SetIsKinematic(false);
    Seconds(2);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, TeleportKeepsVelocity) {
    Rigidbody* rb = Box({0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 0});
    Steps(10);
    // 10 steps of 2 m/s * 0.02 s are 0.4 m.
    EXPECT_NEAR(rb->transform()->position().x, 0.4f, 1e-3f);
    rb->transform()->SetPosition({100, 0, 0});
    Steps(1);
    // The step starts from the new place and adds its usual 0.04 m, so the jump neither stops the
    // body nor counts as speed.
    EXPECT_NEAR(rb->transform()->position().x, 100.04f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    // No blending across the jump.
    EXPECT_NEAR(rb->previousPosition().x, 100.0f, 1e-3f);
    // Halfway between 100 and 100.04. Had the old place at 0.4 been kept as the previous one, this
    // would be about 50.2 and the body would be drawn in the middle of nowhere for a frame.
    EXPECT_NEAR(rb->InterpolatedPosition(0.5f).x, 100.02f, 1e-3f);
}

// The amounts are chosen so that each mode gives 1 m/s to a mass of 4: an impulse of 4 is divided
// by the mass, while a velocity change is taken as it is.
TEST_F(BodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float amount;
        float expectedVelocity; // after one step, mass 4
    } cases[] = {
        {ForceMode::Force, 200, 1.0f},       // 200 N / 4 kg * 0.02 s
        {ForceMode::Acceleration, 50, 1.0f}, // 50 m/s^2 * 0.02 s
        {ForceMode::Impulse, 4, 1.0f},
        {ForceMode::VelocityChange, 1, 1.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Box({0, 0, 0}, {1, 1, 1}, 4);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        rb->AddForce({c.amount, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-3f) << static_cast<int>(c.mode);
        // Force and acceleration last one step only.
        Steps(1);
        // A force carried over into the second step would make this 2.
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-3f) << static_cast<int>(c.mode);
        DestroyImmediate(rb->gameObject());
    }
    // A force off the centre also turns the body.
    Rigidbody* rb = Box({0, 0, 0}, {1, 1, 1}, 4);
    rb->SetUseGravity(false);
    // The push along z acts 1 m out along x, so the torque is about the y axis: (1, 0, 0) x (0, 0,
    // 100) is (0, -100, 0). The check below takes the size and ignores the sign.
    rb->AddForceAtPosition({0, 0, 100}, {1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(std::fabs(rb->angularVelocity().y), 1.0f);
}

TEST_F(BodyTest, DestroyingThingsMidFlightIsSafe) {
    Ground();
    Rigidbody* a = Box({0, 2, 0});
    Rigidbody* b = Box({0, 4, 0});
    Steps(5);
    Destroy(a->gameObject());
    // Only the collider goes; the body stays and has to keep moving without a shape until it is
    // destroyed as well.
    DestroyImmediate(b->GetComponent<BoxCollider>());
    Steps(5);
    EXPECT_LT(b->transform()->position().y, 4.0f); // still falls, with no shape
    DestroyImmediate(b);
    Steps(5);
    // The sphere reaches from -0.4 to 0.2 around the origin. A count of exactly one also means
    // that no shape of the two boxes was left behind.
    EXPECT_EQ(Physics::OverlapSphere({0, -0.1f, 0}, 0.3f).size(), 1u); // the ground is still there
}

// Written without the fixture because the test itself has to destroy the physics world while the
// world and its objects live on.
TEST(PhysicsWorldLife, ComponentsOutliveTheirPhysicsWorld) {
    auto world = std::make_unique<World>();
    auto physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver(*world, 0.02f);
    GameObject* o = GameObject::Create("o");
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    driver.Step(3);
    EXPECT_EQ(PhysicsWorld::Of(*world), physics.get());
    // From here on the components have no simulation behind them. The body reads as still, queries
    // find nothing, and neither stepping the world nor destroying the object may reach for what is
    // gone.
    physics.reset();
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    driver.Step(3);
    DestroyImmediate(o);
}

TEST_F(BodyTest, CollisionMatrixDecidesWhatTouches) {
    struct Case {
        bool ignore;
        bool rests;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        // The matrix is shared by everything in the process, so each case starts from the default,
        // and the reset after the loop keeps the last case from leaking into other tests.
        Layers::ResetCollisionMatrix();
        if (c.ignore) Layers::IgnoreLayerCollision(Layers::Vehicle, Layers::Terrain);
        GameObject* g = Ground();
        // Both layers are set after the colliders exist, so the change has to reach shapes that
        // are already in the simulation.
        g->SetLayer(Layers::Terrain);
        Rigidbody* rb = Box({0, 2, 0});
        rb->gameObject()->SetLayer(Layers::Vehicle);
        Seconds(2);
        // A box that is held rests at 0.5. One that passes through falls for the whole 2 s and
        // ends far below zero, so 0.4 separates the two clearly.
        EXPECT_EQ(rb->transform()->position().y > 0.4f, c.rests) << c.ignore;
        DestroyImmediate(rb->gameObject());
        DestroyImmediate(g);
    }
    Layers::ResetCollisionMatrix();
}

TEST_F(BodyTest, ShapesFollowChangesAtRunTime) {
    Rigidbody* rb = Box({0, 0, 0});
    // Kinematic, so gravity does not move the body and the heights below depend on the shapes
    // alone.
    rb->SetIsKinematic(true);
    auto* box = rb->GetComponent<BoxCollider>();
    GameObject* arm = GameObject::Create("arm");
    arm->SetParent(rb->transform(), false);
    arm->SetLocalPosition({3, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    box->SetSize({1, 4, 1});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, hit));
    // A box 4 high around the origin has its top at 2. No step runs between the resize and the
    // ray, so queries have to see a new size at once.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    // A part folding inside the body moves its collider with it after the next step.
    arm->SetLocalPosition({3, 1, 0});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down(), 20, hit));
    EXPECT_EQ(hit.collider, armBox);
    // The arm's centre is at 1 and its box reaches 0.5 above that.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // Turning a collider into a trigger takes it out of plain queries.
    armBox->SetIsTrigger(true);
    // The same ray as before now misses; the last argument in the line below asks for triggers too
    // and finds it again.
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, Vector3::down(), 20));
    EXPECT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down(), 20, Physics::AllLayers, true));
}

TEST_F(BodyTest, FrozenAxesStayPut) {
    struct Case {
        uint32_t freeze;
        bool turns;
        bool risesY;
    } cases[] = {
        {FreezeNone, true, true},
        {FreezeRotation, false, true},
        {FreezePositionY, true, false},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create("walker");
        o->AddComponent<CapsuleCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetConstraints(c.freeze);
        // Pushed off the centre, so one impulse both lifts and turns: the torque (0.5, 0, 0) x (0,
        // 30, 30) is (0, -15, 15). Each row can then show that its freeze stops one of the two and
        // leaves the other.
        rb->AddForceAtPosition({0, 30, 30}, {0.5f, 0, 0}, ForceMode::Impulse);
        Steps(10);
        // Compared with == so that a row fails in both directions, when a frozen axis moves and
        // when a free one does not.
        EXPECT_EQ(Quaternion::Angle(o->rotation(), Quaternion::identity()) > 1.0f, c.turns) << c.freeze;
        EXPECT_EQ(o->position().y > 0.1f, c.risesY) << c.freeze;
        DestroyImmediate(o);
    }
}
