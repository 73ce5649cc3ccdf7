// Entering and leaving, engine sounds, exhaust smoke, gauges, lamps and the cab's moving parts.
#include "VehicleFixture.h"

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {
// Folds the local yaw into the half-turn range around zero, so a left turn reads as a negative
// angle: a stored 225 degrees comes back as -135. Whole turns are lost, so callers have to pick
// inputs whose expected angle lies within half a turn.
float YawOf(GameObject* o) {
    return Mathf::WrapAngle180(o->localEulerAngles().y);
}
} // namespace

// Checks the state straight after Build, with nobody entered. The target object is detached from
// the vehicle's hierarchy, yet the cameras must still name the vehicle's root as what they follow.
TEST_F(VehicleFixture, ParkedVehicleShowsNoSmokeNoCamerasAndNoSound) {
    Ground();
    Build();
    EXPECT_FALSE(exhaust->activeSelf());
    EXPECT_FALSE(outdoorCam->activeSelf());
    EXPECT_FALSE(indoorCam->activeSelf());
    EXPECT_FALSE(idleSound->isPlaying());
    // The camera target left the vehicle so it can follow it smoothly.
    EXPECT_EQ(cameraTarget->parent(), nullptr);
    EXPECT_EQ(tc->vehicleCameras().OutdoorCameraTargetObject(), root);
}

TEST_F(VehicleFixture, EnteringStartsTheEngineThenTheRunningSounds) {
    Ground();
    Build();
    tc->EnterTractor();
    EXPECT_TRUE(tc->isEntered);
    EXPECT_TRUE(startSound->isPlaying());
    EXPECT_TRUE(outdoorCam->activeSelf());
    EXPECT_TRUE(exhaust->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(idleSound->isPlaying()); // not over the start sound
    Seconds(0.5f);
    EXPECT_TRUE(idleSound->isPlaying());
    EXPECT_TRUE(loadSound->isPlaying());

    // No step runs between leaving and the checks below, so ExitTractor itself has to stop the
    // loops, play the stop sound and hide camera and smoke.
    tc->ExitTractor();
    EXPECT_FALSE(idleSound->isPlaying());
    EXPECT_FALSE(loadSound->isPlaying());
    EXPECT_TRUE(stopSound->isPlaying());
    EXPECT_FALSE(outdoorCam->activeSelf());
    EXPECT_FALSE(exhaust->activeSelf());
}

TEST_F(VehicleFixture, LeavingDuringTheStartSoundCancelsTheRunningSounds) {
    Ground();
    Build();
    tc->EnterTractor();
    Seconds(0.2f);
    // Guards the premise: if the start sound had already ended, the test would no longer cover
    // leaving in the middle of it.
    ASSERT_TRUE(startSound->isPlaying());
    tc->ExitTractor();
    EXPECT_FALSE(startSound->isPlaying());
    // By now 1.2 s have passed since entering, well beyond the 0.7 s at which the running sounds
    // play for a driver who stays. A delayed start that survived the exit would show up here.
    Seconds(1.0f);
    EXPECT_FALSE(idleSound->isPlaying());
    EXPECT_FALSE(loadSound->isPlaying());
}

TEST_F(VehicleFixture, EngineSoundFollowsTheSpeedUnderTheCap) {
    struct Case {
        float speed; // set on the body; the cap is 4 m/s
        float idleVolume, idlePitch, loadVolume;
    };
    // With s as speed over the 4 m/s cap, limited to 1, the rows follow idle volume 1 - s, idle
    // pitch 1 + s and load volume s. At 2 m/s s is 0.5, which gives 0.5, 1.5 and 0.5.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 0.0f}, // standstill
        {2.0f, 0.5f, 1.5f, 0.5f},
        {4.0f, 0.0f, 2.0f, 1.0f}, // at the cap
        {8.0f, 0.0f, 2.0f, 1.0f}, // beyond it the cap holds the body back
    };
    Build();
    Float();
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f); // keeps the cap at the full top speed
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        body->SetVelocity({0, 0, c.speed});
        Step(2);
        EXPECT_NEAR(idleSound->volume(), c.idleVolume, 0.02f);
        EXPECT_NEAR(idleSound->pitch(), c.idlePitch, 0.02f);
        EXPECT_NEAR(loadSound->volume(), c.loadVolume, 0.02f);
    }
}

TEST_F(VehicleFixture, ExhaustSmokeDarkensWithTheTorque) {
    struct Case {
        float torqueShare; // of maxTorque
        float grey, alpha;
    };
    // Grey is 1 minus the size of the torque share, and alpha is that size divided by 1.5 but at
    // least 0.12. A share of 0.5 gives grey 0.5 and alpha 0.5 / 1.5 = 1/3; the sign of the torque
    // plays no part.
    const Case cases[] = {
        {0.0f, 1.0f, 0.12f},                                   // white, at the opacity floor
        {0.1f, 0.9f, 0.12f},                                   // still on the floor (0.1 / 1.5 < 0.12)
        {0.5f, 0.5f, 1.0f / 3.0f},  {1.0f, 0.0f, 2.0f / 3.0f}, // black at two thirds
        {-1.0f, 0.0f, 2.0f / 3.0f},                            // reverse torque loads the engine the same
    };
    Ground();
    Build();
    for (const Case& c : cases) {
        tc->SetCurrentTorque(c.torqueShare * tc->drive().MaxTorque());
        // SetExhaustColor works from the torque set just before and returns the colour, so the
        // table needs no frames to pass and the vehicle need not be entered.
        Color smoke = tc->SetExhaustColor();
        EXPECT_NEAR(smoke.r, c.grey, 1e-5f) << c.torqueShare;
        EXPECT_NEAR(smoke.g, c.grey, 1e-5f);
        EXPECT_NEAR(smoke.b, c.grey, 1e-5f);
        EXPECT_NEAR(smoke.a, c.alpha, 1e-5f);
        EXPECT_NEAR(tc->presentation().ColorCode(), c.grey, 1e-5f);
    }
    // Driving, the smoke's start colour follows after every frame.
    tc->SetCurrentTorque(0.0f);
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    // Five seconds of full input must bring the torque up to its maximum, because black at an
    // alpha of 2/3 is the table's result for a share of 1.
    Seconds(5);
    Color smoke = tc->exhaustEffect->startColor;
    EXPECT_NEAR(smoke.r, 0.0f, 1e-5f);
    EXPECT_NEAR(smoke.a, 2.0f / 3.0f, 1e-5f);
}

TEST_F(VehicleFixture, WithoutMotorDataSoundSmokeAndNeedleStayFinite) {
    // All motor figures are zero, so any share taken of them would be 0 / 0, which is NaN in
    // floating point. One NaN would then spread into colours, volumes and rotations.
    Build(Motor(0, 0.0f, 0.0f, 0.0f, 0.0f));
    tc->EnterTractor();
    Step(5);
    Color smoke = tc->exhaustEffect->startColor;
    EXPECT_TRUE(std::isfinite(smoke.r) && std::isfinite(smoke.a));
    EXPECT_TRUE(std::isfinite(idleSound->volume()) && std::isfinite(idleSound->pitch()));
    // One component is enough to look at, as a NaN angle makes the sine and cosine behind the
    // quaternion NaN as well.
    EXPECT_TRUE(std::isfinite(needle->localRotation().w));
    EXPECT_TRUE(std::isfinite(wheelPhysics[0]->SteerAngle));
}

TEST_F(VehicleFixture, RevNeedleReachesItsMaximumAtTheSpeedCap) {
    struct Case {
        float speed, angle;
    };
    // The needle turns by speed / 4 * 270 degrees: 1 m/s gives 67.5 and 2 m/s gives 135.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 67.5f}, {2.0f, 135.0f}};
    Build();
    Float();
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    for (const Case& c : cases) {
        body->SetVelocity({0, 0, c.speed});
        Step(1);
        EXPECT_LT(Quaternion::Angle(needle->localRotation(), Quaternion::Euler(0, c.angle, 0)), 0.5f)
            << c.speed;
    }
    body->SetVelocity({0, 0, 6.0f}); // capped to 4 m/s: the full 270 degrees
    Step(1);
    // Yawing the forward vector (0, 0, 1) by an angle gives (sin, 0, cos), so at 270 degrees the
    // needle has to point along about (-1, 0, 0).
    Vector3 along = needle->localRotation() * Vector3::forward();
    EXPECT_NEAR(along.x, std::sin(270.0f * Mathf::Deg2Rad), 0.01f);
    EXPECT_NEAR(along.z, std::cos(270.0f * Mathf::Deg2Rad), 0.01f);
}

// Full input stands for 1.5 turns or 540 degrees, so 0.1 gives 54 and -0.25 gives -135. Inputs
// beyond a third would pass 180 degrees and be folded by YawOf.
TEST_F(VehicleFixture, SteeringWheelTurnsOneAndAHalfTurnsAndStaysWhenLeft) {
    Ground();
    Build();
    tc->EnterTractor();
    tc->SetHorizontalInput(0.1f);
    Step(2);
    EXPECT_NEAR(YawOf(steeringWheelNode), 54.0f, 1e-2f);
    tc->SetHorizontalInput(-0.25f);
    Step(1);
    EXPECT_NEAR(YawOf(steeringWheelNode), -135.0f, 1e-2f);
    tc->ExitTractor();
    // Steps run after leaving so that a wheel springing back to the centre would be noticed; the
    // last angle has to stay.
    Step(3);
    EXPECT_NEAR(YawOf(steeringWheelNode), -135.0f, 1e-2f);
}

TEST_F(VehicleFixture, ExhaustFlapOpensWithTheLoadAndClosesWhenLeft) {
    Ground();
    Build();
    tc->EnterTractor();
    // Idle: 10 % of the flap's range, fluttering by up to 2.5 degrees.
    for (int i = 0; i < 30; ++i) {
        Step();
        float a = flap->localEulerAngles().x;
        // An angle just below zero can read as nearly 360. Folding 359 to -1 lets it be compared
        // with the idle band of 3.5 to 8.5 degrees around 6, which is a tenth of 60.
        if (a > 180) a -= 360;
        EXPECT_GE(a, 6.0f - 2.5f - 1e-3f);
        EXPECT_LE(a, 6.0f + 2.5f + 1e-3f);
    }
    tc->SetVerticalInput(1.0f);
    Seconds(5);
    float full = flap->localEulerAngles().x;
    EXPECT_NEAR(full, 60.0f, 2.5f + 1e-3f); // clamped to its maximum
    // The check before this one allows the flutter on both sides. This one removes the upper half,
    // so under full load the flap may sit between 57.5 and 60 degrees but not flutter past its
    // stop.
    EXPECT_LE(full, 60.0f + 1e-3f);
    tc->ExitTractor();
    Step(2);
    EXPECT_LT(Quaternion::Angle(flap->localRotation(), Quaternion::identity()), 1e-3f);
}

TEST_F(VehicleFixture, LampsSwitchWithTheirGlassEmission) {
    Ground();
    Build();
    // The lamps are switched here without entering, so the call must work on a parked vehicle too,
    // and lamp object and glass must change together without a frame passing.
    tc->TurnONOFFLights(true);
    EXPECT_TRUE(lamp->activeSelf());
    Color on = lampGlass->material()->GetColor("_Emission");
    EXPECT_FLOAT_EQ(on.r, 200.0f);
    EXPECT_FLOAT_EQ(on.g, 200.0f);
    EXPECT_FLOAT_EQ(on.b, 200.0f);
    tc->TurnONOFFLights(false);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FLOAT_EQ(lampGlass->material()->GetColor("_Emission").r, 0.0f);
    // Leaving switches them off whatever they were.
    tc->EnterTractor();
    tc->TurnONOFFLights(true);
    tc->ExitTractor();
    EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(VehicleFixture, MotorPartsMoveOnlyWhileDriven) {
    Ground();
    Build();
    GameObject* fan = GameObject::Create("fan");
    fan->SetParent(root, false);
    AnimationNodes node;
    node._part.Reset(fan);
    node.rotating = true;
    node.rotSpeed = 90.0f;
    node.rotAxis = {0, 0, 1};
    // The node joins the list after Build, so the list has to be read while the vehicle runs and
    // not just once at start-up.
    tc->motorAnimationNodes.push_back(node);
    Step(30);
    EXPECT_LT(Quaternion::Angle(fan->localRotation(), Quaternion::identity()), 1e-3f);
    tc->EnterTractor();
    Step(30); // half a second at 90 degrees per second
    EXPECT_NEAR(Mathf::WrapAngle180(fan->localEulerAngles().z), 45.0f, 0.5f);
}
