// One wheel record's update: torque and brake for driven and undriven wheels, physics or visual
// steering, the twin wheel and the steering linkage.
#include "game/vehicles/Wheels.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelPhysics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

// Builds the smallest wheel the record can drive: a mount carrying the physics wheel, with the
// tyre as its child. The record w refers to both, and each test adds the optional nodes it needs
// through Node, which puts them beside the tyre. Physics is built from the world, so it is
// declared after it and therefore destroyed first.
struct WheelsTest : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    Wheels w;
    WheelPhysics* collider = nullptr;
    GameObject* tyre = nullptr;

    void SetUp() override {
        GameObject* mount = GameObject::Create("wheel");
        collider = mount->AddComponent<WheelPhysics>();
        tyre = GameObject::Create("tyre");
        tyre->SetParent(mount, false);
        w.wheelCollider.Reset(collider);
        w.wheel.Reset(tyre);
    }
    GameObject* Node(const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(collider->gameObject(), false);
        return o;
    }
};

TEST_F(WheelsTest, TorqueAndBrakeByDrivenAndUndrivenWheels) {
    struct Case {
        const char* name;
        bool driven;
        float torque, brake;
        float motorOut, brakeOut;
    };
    // A driven wheel takes torque and brake as given. For an undriven one any brake wins and
    // leaves torque 0 with a brake of 1e-8; without a brake the torque is 1 when the input is
    // above zero and -1 otherwise, so zero torque counts as reverse.
    const Case cases[] = {
        {"driven passes both through", true, 5000.0f, 0.0f, 5000.0f, 0.0f},
        {"driven while braking", true, -250.0f, 3000.0f, -250.0f, 3000.0f},
        {"undriven while braking rolls free", false, 5000.0f, 3000.0f, 0.0f, 1e-8f},
        {"undriven on the parking hold of 1", false, 0.0f, 1.0f, 0.0f, 1e-8f},
        {"undriven forward", false, 5000.0f, 0.0f, 1.0f, 0.0f},
        {"undriven with no torque", false, 0.0f, 0.0f, -1.0f, 0.0f},
        {"undriven reverse", false, -5000.0f, 0.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither 77 appears among the expected results, so an output that UpdateWheel forgets to
        // write is caught.
        collider->MotorTorque = 77.0f;
        collider->BrakeTorque = 77.0f;
        w.addTorque = c.driven;
        w.UpdateWheel(0.0f, c.torque, c.brake, 0.0f);
        EXPECT_FLOAT_EQ(collider->MotorTorque, c.motorOut);
        // The tolerance is relative, a few units in the last place, so 1e-8 is still told apart
        // from 0.
        EXPECT_FLOAT_EQ(collider->BrakeTorque, c.brakeOut);
    }
}

// The brake starts at 0, so the first check shows that an undriven wheel is left untouched.
// Setting the drive flag and calling again then has to give the 1000.
TEST_F(WheelsTest, PrepareHoldsOnlyDrivenWheels) {
    collider->BrakeTorque = 0.0f;
    w.addTorque = false;
    w.PrepareWheels();
    EXPECT_FLOAT_EQ(collider->BrakeTorque, 0.0f);
    w.addTorque = true;
    w.PrepareWheels();
    EXPECT_FLOAT_EQ(collider->BrakeTorque, 1000.0f);
}

TEST_F(WheelsTest, SteeringRatioScalesThePhysicsWheel) {
    struct Case {
        float rotSpeed, steer, expected;
    };
    // Without a drive node the physics wheel gets steer times rotSpeed. A negative ratio steers
    // against the input, 20 * -0.5 = -10, and one above 1 exaggerates it, -10 * 1.2 = -12.
    const Case cases[] = {
        {1.0f, 20.0f, 20.0f}, {0.0f, 20.0f, 0.0f}, {-0.5f, 20.0f, -10.0f}, {1.2f, -10.0f, -12.0f}};
    for (const Case& c : cases) {
        w.rotSpeed = c.rotSpeed;
        w.UpdateWheel(c.steer, 0.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(collider->SteerAngle, c.expected) << c.rotSpeed << " x " << c.steer;
    }
}

TEST_F(WheelsTest, DriveNodeSteersVisuallyAndTheTyreKeepsOnlyItsSpin) {
    GameObject* pivot = Node("pivot");
    w.driveNode.Reset(pivot);
    w.rotSpeed = 0.5f;
    // An odd starting angle shows whether the physics wheel is written at all; the pivot is to
    // take the 20 * 0.5 = 10 degrees instead.
    collider->SteerAngle = 3.0f;
    tyre->SetLocalRotation(Quaternion::Euler(40, 25, 10)); // a spin plus stray turns
    w.UpdateWheel(20.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(collider->SteerAngle, 3.0f); // the physics wheel is left alone
    EXPECT_LT(Quaternion::Angle(pivot->localRotation(), Quaternion::Euler(0, 10, 0)), 1e-3f);
    Quaternion q = tyre->localRotation();
    EXPECT_FLOAT_EQ(q.y, 0.0f);
    EXPECT_FLOAT_EQ(q.z, 0.0f);
    // Zeroing y and z alone would leave the quaternion shorter than 1, so this also requires that
    // it was normalised again.
    EXPECT_NEAR(q.x * q.x + q.w * q.w, 1.0f, 1e-5f);

    // A pivot with ratio 0 is not turned.
    w.rotSpeed = 0.0f;
    // Multiplying by the ratio would give 0 and swing the pivot back to the centre. It must keep
    // the 10 degrees from the update before.
    w.UpdateWheel(-30.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_LT(Quaternion::Angle(pivot->localRotation(), Quaternion::Euler(0, 10, 0)), 1e-3f);
}

TEST_F(WheelsTest, TwinWheelCopiesTheTyre) {
    GameObject* twin = Node("twin");
    w.additionalWheel.Reset(twin);
    tyre->SetLocalRotation(Quaternion::Euler(73, 0, 0));
    w.UpdateWheel(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_LT(Quaternion::Angle(twin->localRotation(), tyre->localRotation()), 1e-3f);
}

TEST_F(WheelsTest, SteeringLinkageUsesTheAngleOfItsSide) {
    GameObject* link = Node("link");
    w.steeringNode.Reset(link);
    w.nodeMinRotY = -20.0f;
    w.nodeMaxRotY = 35.0f;
    struct Case {
        float input, yaw;
    };
    // Positive input is multiplied by the maximum, 0.5 * 35 = 17.5, and negative input by the
    // minimum, -0.5 * -20 = 10. Two negatives give a positive yaw, so with these limits the link
    // turns the same way on both sides.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 35.0f}, {0.5f, 17.5f}, {-1.0f, 20.0f}, {-0.5f, 10.0f}};
    for (const Case& c : cases) {
        w.UpdateWheel(0.0f, 0.0f, 0.0f, c.input);
        EXPECT_LT(Quaternion::Angle(link->localRotation(), Quaternion::Euler(0, c.yaw, 0)), 1e-3f) << c.input;
    }
}

// The first record has a collider but no tyre or other node, and its steering and torque must
// still arrive. The second has no collider either, so getting through the call is the whole check.
TEST_F(WheelsTest, MissingOptionalNodesAreSkipped) {
    Wheels bare;
    bare.wheelCollider.Reset(collider);
    bare.addTorque = true;
    bare.rotSpeed = 1.0f;
    bare.UpdateWheel(10.0f, 100.0f, 5.0f, 1.0f);
    EXPECT_FLOAT_EQ(collider->SteerAngle, 10.0f);
    EXPECT_FLOAT_EQ(collider->MotorTorque, 100.0f);
    Wheels empty;
    empty.UpdateWheel(10.0f, 100.0f, 5.0f, 1.0f); // nothing to write to: no crash
}
