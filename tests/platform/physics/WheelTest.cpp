// The wheel component on a 5 t test vehicle.
#include "PhysicsFixture.h"

#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/WheelPhysics.h"

#include <cmath>

using namespace engine;

// Holds one vehicle and shortcuts to its parts. Build must come before Drive or ForwardSpeed,
// since the body and vehicle pointers are null until then.
struct WheelTest : PhysicsFixture {
    GameObject* vehicle = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelPhysics*> wheels;

    void Build(Vector3 position, Quaternion rotation = {}) {
        TestVehicle v = Vehicle(position, rotation);
        vehicle = v.root;
        body = v.body;
        wheels = v.wheels;
        driving = v;
    }
    void Drive(float motor, float brake, float steer = 0) { driving.Drive(motor, brake, steer); }
    TestVehicle driving;
    // Signed speed along the vehicle's own nose: negative when it rolls backwards, and blind to
    // sideways sliding.
    float ForwardSpeed() const { return Vector3::Dot(body->velocity(), vehicle->forward()); }
};

TEST_F(WheelTest, SettlesOnItsSuspensionWithoutJitter) {
    Ground();
    Build({0, 0.3f, 0});
    Drive(0, 1000);
    Seconds(3);
    for (WheelPhysics* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        // A quarter of 5 t on each spring of 150 kN/m.
        EXPECT_NEAR(w->compression(), 5000 * 9.81f / 4 / 150000, 0.01f);
        // The wheel centre rests one radius, 0.6 m, above the ground at y 0, however far the
        // spring is pressed in (about 0.082 m here).
        EXPECT_NEAR(w->WheelPosition().y, 0.6f, 0.01f);
    }
    // The fastest moment of 100 steps, not the last one, so a shake that happens to pass through
    // zero at the end still shows.
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        worst = std::max(worst, body->velocity().magnitude());
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_NEAR(Vector3::Angle(vehicle->up(), Vector3::up()), 0.0f, 0.5f);
}

TEST_F(WheelTest, AcceleratesToASteadySpeedThenBrakesToAStop) {
    Ground();
    Build({0, 0.3f, 0});
    body->SetDrag(0.5f); // the only resistance, so the steady speed is known
    Seconds(1);
    Drive(1500, 0);
    Seconds(1);
    float early = ForwardSpeed();
    EXPECT_GT(early, 0.5f);
    // With drag 0.5 the gap to the steady speed shrinks with a time constant of 2 s. After 14 s of
    // driving about 0.1 % of it is left, well within the 1 % allowed between the two readings.
    Seconds(13);
    float a = ForwardSpeed();
    Seconds(1);
    float b = ForwardSpeed();
    EXPECT_NEAR(a, b, 0.01f * b);
    // Push 4 x 1500 / 0.6 = 10 kN against drag 0.5 x 5000 kg: close to 4 m/s.
    EXPECT_NEAR(b, 4.0f, 0.3f);
    EXPECT_GT(b, early);

    Drive(0, 4000);
    Seconds(3);
    EXPECT_LT(body->velocity().magnitude(), 0.01f);
    Vector3 stopped = vehicle->position();
    Seconds(2);
    EXPECT_LT(Vector3::Distance(vehicle->position(), stopped), 0.005f);
}

TEST_F(WheelTest, RpmIsSignedAndMatchesSpeedOverRadius) {
    Ground();
    Build({0, 0.3f, 0});
    body->SetDrag(0.5f);
    struct Case {
        float torque;
        float sign;
    } cases[] = {{1500, 1}, {-1500, -1}};
    for (const Case& c : cases) {
        Drive(c.torque, 0);
        Seconds(8);
        float v = ForwardSpeed();
        EXPECT_GT(v * c.sign, 1.0f);
        for (WheelPhysics* w : wheels) {
            // Turns of the wheel per minute when rolling without slip: 4 m/s on a 0.6 m radius
            // gives about 64. The 5 % leaves room for the slip that drives the vehicle.
            float expected = v / (2 * Mathf::PI * w->Radius) * 60;
            EXPECT_NEAR(w->RPM(), expected, std::fabs(expected) * 0.05f) << c.torque;
            EXPECT_EQ(Mathf::Sign(w->RPM()), c.sign);
        }
        // Back to rest before the torque changes sign, so the reverse case does not have to shed
        // forward speed first.
        Drive(0, 4000);
        Seconds(3);
    }
}

TEST_F(WheelTest, BrakeHoldsOnATenPercentSlope) {
    Quaternion slope =
        Quaternion::AngleAxis(-std::atan(0.1f) * Mathf::Rad2Deg, Vector3::right()); // uphill along +z
    Ground({0, 0, 0}, slope);
    // The offset is turned with the slope, so the vehicle starts 0.3 m off the surface along its
    // normal with all wheels equally far from it.
    Build(slope * Vector3(0, 0.3f, 0), slope);
    struct Case {
        float brake;
        bool holds;
    } cases[] = {{3000, true}, {0, false}};
    // The slope pulls with about 5000 x 9.81 x 0.1 = 4.9 kN, while the brakes can give up to 4 x
    // 3000 / 0.6 = 20 kN. The held case runs first, so the released one starts from rest.
    for (const Case& c : cases) {
        Drive(0, c.brake);
        Seconds(2);
        Vector3 start = vehicle->position();
        Seconds(3);
        float moved = Vector3::Distance(vehicle->position(), start);
        if (c.holds) {
            EXPECT_LT(moved, 0.01f);
            EXPECT_LT(body->velocity().magnitude(), 0.01f);
        } else {
            EXPECT_GT(moved, 1.0f); // rolls back down without the brake
            EXPECT_LT(vehicle->position().z, start.z);
        }
    }
}

TEST_F(WheelTest, ShrinkingTheRadiusLowersTheBody) {
    Ground();
    Build({0, 0.3f, 0});
    Drive(0, 1000);
    Seconds(3);
    float before = vehicle->position().y;
    for (WheelPhysics* w : wheels)
        w->Radius = 0.4f;
    Seconds(3);
    // The load on the springs is unchanged, so their compression is too, and the body drops by the
    // full change in radius: 0.6 - 0.4 = 0.2 m.
    EXPECT_NEAR(vehicle->position().y, before - 0.2f, 0.01f);
    for (WheelPhysics* w : wheels)
        EXPECT_NEAR(w->WheelPosition().y, 0.4f, 0.01f);
}

TEST_F(WheelTest, SleepsWhenParkedAndWakesWhenDriven) {
    Ground();
    Build({0, 0.3f, 0});
    Drive(0, 1000);
    Seconds(6);
    EXPECT_TRUE(body->IsSleeping());
    Vector3 parked = wheels[0]->WheelPosition();
    // Asleep, the previous centre must have caught up with the latest one exactly; a leftover
    // difference would look like motion.
    EXPECT_EQ(wheels[0]->PreviousWheelPosition(), parked);
    Drive(1500, 0);
    Seconds(1);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(ForwardSpeed(), 0.3f);
    // Previous and latest wheel centres are one step apart.
    float step = Vector3::Distance(wheels[0]->WheelPosition(), wheels[0]->PreviousWheelPosition());
    EXPECT_NEAR(step, ForwardSpeed() * 0.02f, 0.002f);
}

TEST_F(WheelTest, MaxLoadCapsGrip) {
    Ground();
    Build({0, 0.3f, 0});
    Seconds(1);
    struct Case {
        float maxLoad;
        bool spins;
    } cases[] = {{100000, false}, {500, true}};
    // With full grip 4 x 3000 / 0.6 = 20 kN gives 5 t about 4 m/s in the second. Capped at 500 N a
    // wheel, the push is near 2 kN and the speed near 0.4 m/s.
    for (const Case& c : cases) {
        for (WheelPhysics* w : wheels)
            w->MaxLoad = c.maxLoad;
        Drive(3000, 0);
        Seconds(1);
        float v = ForwardSpeed();
        float rolling = v / (2 * Mathf::PI * 0.6f) * 60;
        if (c.spins) {
            EXPECT_LT(v, 0.5f); // 4 x 500 N of grip can barely move 5 t
            // The added 10 keeps the bound meaningful when the vehicle hardly moves and the
            // rolling figure is close to zero.
            EXPECT_GT(wheels[0]->RPM(), rolling * 3 + 10);
        } else {
            EXPECT_GT(v, 3.0f);
            EXPECT_NEAR(wheels[0]->RPM(), rolling, std::fabs(rolling) * 0.05f);
        }
        Drive(0, 20000);
        // Grip has to return before the braking time runs, or the capped wheels could not stop the
        // vehicle for the next case.
        for (WheelPhysics* w : wheels)
            w->MaxLoad = 100000;
        Seconds(3);
    }
}

TEST_F(WheelTest, SteeringTurnsTheVehicle) {
    Ground();
    Build({0, 0.3f, 0});
    Seconds(1);
    struct Case {
        float steer;
        float sign;
    } cases[] = {{20, 1}, {-20, -1}};
    for (const Case& c : cases) {
        // Each case starts from the same spot, heading and rest. The height is kept so that the
        // suspension stays settled.
        vehicle->SetPositionAndRotation({0, vehicle->position().y, 0}, Quaternion::identity());
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        Drive(1000, 0, c.steer);
        Seconds(4);
        // Positive steer angles turn right (towards +x) about the up axis.
        float yaw = Mathf::WrapAngle180(vehicle->eulerAngles().y);
        EXPECT_GT(yaw * c.sign, 10.0f) << c.steer;
        EXPECT_GT(vehicle->position().x * c.sign, 1.0f) << c.steer;
        Drive(0, 20000);
        Seconds(2);
    }
}

TEST_F(WheelTest, DrivesOnAHeightfield) {
    GameObject* t = GameObject::Create("terrain");
    t->SetLayer(Layers::Terrain);
    // 101 samples over 100 m lie 1 m apart, and this offset puts the middle of the field under the
    // vehicle. Heights stay within 0.3 m of zero, so starting at 0.8 clears the crests.
    t->SetPosition({-50, 0, -50});
    std::vector<float> h(101 * 101);
    for (int z = 0; z <= 100; ++z)
        for (int x = 0; x <= 100; ++x)
            h[static_cast<size_t>(z * 101 + x)] = 0.3f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
    t->AddComponent<HeightfieldCollider>()->SetHeights(101, 101, h, {100, 0, 100});
    Build({0, 0.8f, 0});
    Drive(0, 1000);
    Seconds(3);
    for (WheelPhysics* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        // Stops the test here on null, because the next line goes through the pointer.
        ASSERT_NE(w->groundCollider(), nullptr);
        EXPECT_EQ(w->groundCollider()->gameObject(), t);
    }
    Drive(2000, 0);
    Seconds(5);
    EXPECT_GT(vehicle->position().z, 5.0f);
    EXPECT_GT(vehicle->up().y, 0.9f);
}

TEST_F(WheelTest, RidesAlongOnAMovingPlatform) {
    // A turning floor or a flat trailer: the tyres grip the platform, not the world.
    Rigidbody* floor = Box({0, -0.5f, 0}, {20, 1, 20}, 1000);
    // The floor's top is at y 0 and stands in for the ground. Being kinematic, it moves as told
    // and is not pushed back by the tyres.
    floor->SetIsKinematic(true);
    Build({0, 0.3f, 0});
    Drive(0, 2000);
    Seconds(2);
    // 150 steps of 0.02 m make 3 m in 3 s, the distance the braked vehicle must be carried.
    for (int i = 0; i < 150; ++i) {
        floor->MovePosition(floor->transform()->position() + Vector3(0.02f, 0, 0)); // 1 m/s sideways
        Steps(1);
    }
    EXPECT_NEAR(body->velocity().x, 1.0f, 0.02f);
    EXPECT_NEAR(vehicle->position().x, 3.0f, 0.1f);
    for (WheelPhysics* w : wheels)
        EXPECT_EQ(w->groundCollider(), floor->GetComponent<Collider>());
}

// A parked vehicle with an implement hung high behind it on a stiff three-point joint: the joint's
// corrections land after the tyres are solved, every step a little; braked tyres must hold their
// ground instead of letting the pair creep away.
TEST_F(WheelTest, ABrakedVehicleHoldsItsGroundWithAnImplementHungBehindIt) {
    using M = ConfigurableJointMotion;
    Ground();
    Build({0, 0.3f, 0});
    Rigidbody* implement = Box({0.1f, 2.0f, -3.6f}, {1.6f, 0.6f, 2.4f}, 800);
    auto* joint = implement->gameObject()->AddComponent<ConfigurableJoint>();
    joint->SetXMotion(M::Locked);
    joint->SetYMotion(M::Locked);
    joint->SetZMotion(M::Locked);
    joint->SetAngularXMotion(M::Limited);
    joint->SetAngularYMotion(M::Locked);
    joint->SetAngularZMotion(M::Locked);
    joint->SetAxis({1, 0, 0});
    joint->SetLowAngularXLimit({0});
    joint->SetHighAngularXLimit({0.1f});
    joint->SetAutoConfigureConnectedAnchor(false);
    // From the implement's centre this leads to (0, 1.8, -2), the same numbers as the connected
    // anchor on the vehicle, so the two points meet when the vehicle's origin is at ground height.
    joint->SetAnchor({-0.1f, -0.2f, 1.6f});
    joint->SetConnectedAnchor({0, 1.8f, -2.0f});
    joint->SetConnectedBody(body);
    // The way a tractor parks: the driven rear wheels braked, the front ones rolling freely.
    for (WheelPhysics* w : wheels) {
        w->MotorTorque = 1e-7f;
        // Wheels with a positive local z are the front ones. Their brake and the motor torque are
        // tiny but not zero.
        w->BrakeTorque = w->transform()->localPosition().z > 0 ? 1e-8f : 3000.0f;
    }
    Seconds(3);
    const Vector3 parked = vehicle->position();
    // 1500 steps let a creep too small to see in one step add up: 0.02 m over the run is about
    // 0.013 mm a step.
    Seconds(30);
    EXPECT_LT(Vector3::Distance(vehicle->position(), parked), 0.02f);

    // Released, it rolls again: the hold is the brake's, not a lock on the wheel.
    Drive(1500, 0);
    Seconds(2);
    EXPECT_GT(Vector3::Distance(vehicle->position(), parked), 0.5f);
}
