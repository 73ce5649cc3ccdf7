// The drive model on a real vehicle: torque ramp and caps, braking against travel, parking hold,
// speed read-out, speed-dependent steering lock, torque divider, speed caps and leaving the seat.
#include "VehicleFixture.h"

#include "game/vehicles/SteeringLock.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {
// Drives the fixture's vehicle through the controller's inputs and compares torque, brakes,
// steering and speed with worked-out numbers. An input set by a test takes effect in the
// controller on the next frame, and reaches the wheels with a physics step after it. So one frame
// is enough to look at the controller, while checks on the wheels wait three or four. Tests that
// need traction lay the ground before building; those that need an exact speed build first and
// then float the vehicle, so that a velocity set on the body stays. Lamps are read through the
// emission colour of the renderer's own material.
Color Emission(MeshRenderer* r) {
    return r->material()->GetColor("_Emission");
}
} // namespace

// The motor's values differ from the fixture's defaults, so a value left at its default would
// show. The torque limits come from the power: 200 per hp forward and 150 per hp in reverse, here
// 120 x 200 = 24000 and 120 x 150 = 18000, the reverse one negative.
TEST_F(VehicleFixture, MotorDataComesFromTheSelectedVariant) {
    Ground();
    Build(Motor(120, 4000.0f, 6.0f, -2.5f, 3500.0f));
    EXPECT_EQ(tc->drive().Hp(), 120);
    EXPECT_FLOAT_EQ(tc->drive().MaxTorque(), 24000.0f);
    EXPECT_FLOAT_EQ(tc->drive().MinTorque(), -18000.0f);
    EXPECT_FLOAT_EQ(tc->drive().AccelerateSpeed(), 4000.0f);
    EXPECT_FLOAT_EQ(tc->maxMagnitude, 6.0f);
    EXPECT_FLOAT_EQ(tc->SaveMaxMagnitude(), 6.0f);
    EXPECT_FLOAT_EQ(tc->drive().MinMagnitude(), -2.5f);
    EXPECT_FLOAT_EQ(tc->drive().BrakeTorque(), 3500.0f);
    // Until the player gets in, the driven wheels stand on the start-up hold.
    for (WheelPhysics* w : wheelPhysics)
        EXPECT_FLOAT_EQ(w->BrakeTorque, 1000.0f);
}

// One throttle setting and the torque it must settle at. The cap carries the sign of the throttle
// and scales with it: at 100 hp half throttle gives 10000 forward and 7500 in reverse.
struct RampCase {
    float throttle;
    float cap;
};

TEST_F(VehicleFixture, TorqueRampsAtTheMotorsRateAndStopsAtTheCapOfTheThrottle) {
    const RampCase cases[] = {{1.0f, 20000.0f}, {0.5f, 10000.0f}, {-1.0f, -15000.0f}, {-0.5f, -7500.0f}};
    Ground();
    Build(); // hp 100, 5000 per second
    for (const RampCase& c : cases) {
        SCOPED_TRACE("throttle " + std::to_string(c.throttle));
        // Leaving zeroes the torque of the case before. It still lets the vehicle roll at up to
        // 0.2 m/s, which is above the 0.08 m/s at which an opposite throttle counts as braking, so
        // the velocity is cleared too; otherwise the first reverse case could begin with the brake
        // instead of the ramp.
        tc->ExitTractor();
        body->SetVelocity({0, 0, 0});
        Step();
        tc->EnterTractor();
        tc->SetVerticalInput(c.throttle);
        Step();
        EXPECT_NEAR(tc->CurrentTorque(), c.throttle * 5000.0f / 60.0f, 1.0f); // one frame of ramp
        // The largest torque of the whole run is kept, because a look at the end alone would miss
        // an overshoot that was pulled back later.
        float furthest = 0;
        for (int i = 0; i < 5 * 60; ++i) {
            Step();
            furthest = std::max(furthest, std::fabs(tc->CurrentTorque()));
        }
        EXPECT_FLOAT_EQ(tc->CurrentTorque(), c.cap);
        EXPECT_LE(furthest, std::fabs(c.cap));
    }
}

// The cap follows the throttle without a ramp. Going from 20000 to 0.25 x 20000 = 5000 at the
// motor's 5000 per second would take 3 s, yet it must be done after a single frame.
TEST_F(VehicleFixture, ShrinkingTheThrottleCapsTheTorqueAtOnce) {
    Ground();
    Build();
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    Seconds(5);
    ASSERT_FLOAT_EQ(tc->CurrentTorque(), 20000.0f);
    tc->SetVerticalInput(0.25f);
    Step();
    EXPECT_FLOAT_EQ(tc->CurrentTorque(), 5000.0f);
}

// With the throttle released, the steering input picks the brake: below 0.1 to either side the
// motor's full 3000 holds the vehicle, from 0.1 on a token 1 lets it roll.
TEST_F(VehicleFixture, ReleasedThrottleDropsTheTorqueInTheSameFrameAndHoldsByTheSteering) {
    struct Case {
        float steering;
        float brake;
    };
    // 0.09 and 0.1 sit on the two sides of the threshold, and the negative values show that the
    // size of the input counts, not its sign.
    const Case cases[] = {{0.0f, 3000.0f}, {0.09f, 3000.0f}, {-0.09f, 3000.0f}, {0.1f, 1.0f}, {-0.6f, 1.0f}};
    Ground();
    Build();
    tc->EnterTractor();
    for (const Case& c : cases) {
        SCOPED_TRACE("steering " + std::to_string(c.steering));
        tc->SetVerticalInput(1.0f);
        // Half a second of ramp builds torque again after the case before braked; the assertion
        // makes sure there is something to drop.
        Seconds(0.5f);
        ASSERT_GT(tc->CurrentTorque(), 0.0f);
        tc->SetHorizontalInput(c.steering);
        tc->SetVerticalInput(0.0f);
        Step();
        // Compared exactly: the torque is set to zero, not ramped towards it.
        EXPECT_EQ(tc->CurrentTorque(), 0.0f);
        EXPECT_FLOAT_EQ(tc->CurrentBrakeTorque(), c.brake);
        Step(3); // a physics step hands it to the driven wheels
        for (WheelPhysics* w : wheelPhysics)
            EXPECT_FLOAT_EQ(w->BrakeTorque, c.brake);
    }
}

TEST_F(VehicleFixture, ReleasedThrottleBringsTheVehicleToRestAndParksIt) {
    Ground();
    Build();
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    Seconds(6);
    EXPECT_GT(ForwardSpeed(), 3.0f);
    EXPECT_LE(ForwardSpeed(), 4.0f + 0.05f); // the variant's top speed
    tc->SetVerticalInput(0.0f);
    Seconds(8);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    // Taken after the vehicle has come to rest, so that just the parked drift is measured. This is
    // the stricter check: creeping at 0.05 m/s would cover 10 cm in 2 s, where 1 cm is allowed.
    Vector3 parked = root->position();
    Seconds(2);
    EXPECT_LT(Vector3::Distance(root->position(), parked), 0.01f);
}

TEST_F(VehicleFixture, ReverseIsCappedByTheReverseSpeedFactor) {
    Ground();
    Build(); // minMagnitude -2
    tc->EnterTractor();
    tc->SetVerticalInput(-1.0f);
    // Forward speed is negative in reverse, so the fastest moment is the minimum. It is tracked
    // over the whole run to catch a short overshoot of the cap, while the check on the final speed
    // shows that the vehicle did get going.
    float fastest = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        Step();
        fastest = std::min(fastest, ForwardSpeed());
    }
    EXPECT_LT(ForwardSpeed(), -1.5f);
    EXPECT_GE(fastest, -2.0f - 0.05f);
}

// A throttle to get moving with and the opposite one to brake with; the sign gives the direction.
struct OpposeCase {
    const char* name;
    float travelThrottle;
    float opposingThrottle;
};
// GoogleTest picks this overload up by argument-dependent lookup and prints the case's name in
// place of its raw bytes, so it must stay in the namespace of the struct.
void PrintTo(const OpposeCase& c, std::ostream* os) {
    *os << c.name;
}

class BrakingAgainstTravel : public VehicleFixture, public ::testing::WithParamInterface<OpposeCase> {};

// Follows one change of direction from start to end: moving, braking, brake released, driving the
// other way. Signed values are multiplied by travel, which is 1 or -1, so that one set of
// comparisons serves both directions.
TEST_P(BrakingAgainstTravel, BrakesWithFullTorqueAndPullsTheMotorTorqueOverAtTheBrakeRate) {
    const OpposeCase& c = GetParam();
    Ground();
    Build();
    tc->EnterTractor();
    tc->SetVerticalInput(c.travelThrottle);
    Seconds(1.5f);
    float travel = c.travelThrottle > 0 ? 1.0f : -1.0f;
    // These assertions guard the set-up: without real speed and torque in the old direction, the
    // opposite throttle would simply drive off and nothing below would be tested.
    ASSERT_GT(tc->drive().TractorDirection() * travel, 0.5f);
    ASSERT_GT(tc->CurrentTorque() * travel, 1000.0f);
    EXPECT_FALSE(tc->drive().IsBrake());
    EXPECT_FLOAT_EQ(Emission(brakeLamp).r, 0.0f);

    // One frame has to be enough for the brake flag, the brake torque and the lamp to change
    // together.
    tc->SetVerticalInput(c.opposingThrottle);
    Step();
    EXPECT_TRUE(tc->drive().IsBrake());
    EXPECT_FLOAT_EQ(tc->CurrentBrakeTorque(), 3000.0f);
    Color lit = Emission(brakeLamp);
    EXPECT_FLOAT_EQ(lit.r, 200.0f);
    EXPECT_FLOAT_EQ(lit.g, 0.0f);
    EXPECT_FLOAT_EQ(lit.b, 0.0f);
    // While braking the torque moves towards the new direction by brakeTorque x frame time a frame.
    for (int i = 0; i < 5; ++i) {
        // The step is 3000 / 60 = 50 a frame, less than the motor's own 83.3. The loop stops once
        // braking ends, since that rate no longer applies then.
        float before = tc->CurrentTorque();
        Step();
        if (!tc->drive().IsBrake()) break;
        EXPECT_NEAR(tc->CurrentTorque(), before - travel * 3000.0f / 60.0f, 0.05f);
    }
    Step(3);
    for (WheelPhysics* w : wheelPhysics)
        EXPECT_FLOAT_EQ(w->BrakeTorque, 3000.0f);

    // Braking lasts until the vehicle no longer rolls the old way faster than 0.08 m/s.
    int frames = 0;
    // The limit of 600 frames, 10 s, turns a brake that does not let go into a failed test instead
    // of an endless loop.
    while (tc->drive().IsBrake() && frames < 10 * 60) {
        EXPECT_GT(tc->drive().TractorDirection() * travel, 0.08f);
        Step();
        ++frames;
    }
    EXPECT_FALSE(tc->drive().IsBrake());
    // The speed at release is checked against the same 0.08 m/s as inside the loop, so braking may
    // end neither early nor late.
    EXPECT_LE(tc->drive().TractorDirection() * travel, 0.08f);
    EXPECT_FLOAT_EQ(tc->CurrentBrakeTorque(), 0.0f);
    EXPECT_FLOAT_EQ(Emission(brakeLamp).r, 0.0f);
    // Then the vehicle drives the new way, once the smoothed throttle has turned the speed cap over.
    Seconds(4);
    EXPECT_LT(tc->drive().TractorDirection() * travel, -0.5f);
}

// The lambda turns the case's name into the end of the test's name. GoogleTest wants those unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Directions, BrakingAgainstTravel,
                         ::testing::Values(OpposeCase{"ForwardThenReverse", 1.0f, -1.0f},
                                           OpposeCase{"ReverseThenForward", -1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The read-out is the length of the velocity times 5.1 with the fraction cut off: 3.99 x 5.1 =
// 20.349 shows 20, and 0.969 shows 0 where rounding would give 1.
TEST_F(VehicleFixture, SpeedReadOutIsTruncatedAfterTheDisplayFactor) {
    struct Case {
        Vector3 velocity;
        float kph;
    };
    const Case cases[] = {
        {{0, 0, 3.99f}, 20.0f},  // 20.349
        {{0, 0, 1.0f}, 5.0f},    // 5.1
        {{0, 0, 0.19f}, 0.0f},   // 0.969
        {{0, 0, -3.99f}, 20.0f}, // backwards: the speed, not the signed forward part
        {{3.0f, 0, 0}, 15.0f},   // sideways 15.3
    };
    // A top speed of 10 m/s both ways keeps the velocities of these cases well inside the speed
    // caps.
    Build(Motor(100, 5000.0f, 10.0f, -10.0f, 3000.0f));
    Float();
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    for (const Case& c : cases) {
        body->SetVelocity(c.velocity);
        Step();
        // Exact comparison is fine here because the read-out is a whole number.
        EXPECT_EQ(tc->Kph(), c.kph) << c.velocity.x << " " << c.velocity.z;
    }
}

TEST_F(VehicleFixture, SteeringLockShrinksToThreeQuartersAtTheMotorsTopSpeed) {
    struct Case {
        float speed;
        float kph;
    };
    // Top speed 10 m/s; 1 and 2 m/s show as 5 and 10. Faster, the rollover cap below takes over.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 10.0f}};
    Build(Motor(100, 5000.0f, 10.0f, -10.0f, 3000.0f));
    Float();
    tc->maxMagnitude = 20.0f; // a lowered or raised working cap does not change the steering
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    for (float steering : {1.0f, -0.5f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("speed " + std::to_string(c.speed) + " steering " + std::to_string(steering));
            tc->SetHorizontalInput(steering);
            body->SetVelocity({0, 0, c.speed});
            Step(4);
            ASSERT_EQ(tc->Kph(), c.kph);
            // The truncated read-out goes into the shrink, not the raw speed: 2 m/s is 10.2, shown
            // as 10, so the factor is 1 - 10 / 204 = 0.951 and the full lock 28.5 degrees. At the
            // top speed 51 / 204 takes off the quarter. The 10 is the motor's own speed; with the
            // working cap of 20 the factor would come out nearer to 1.
            float factor = 1.0f - c.kph / (4.0f * 5.1f * 10.0f);
            EXPECT_NEAR(wheelPhysics[0]->SteerAngle, steering * 30.0f * factor, 1e-3f);
            EXPECT_NEAR(wheelPhysics[1]->SteerAngle, steering * 30.0f * factor, 1e-3f);
            EXPECT_FLOAT_EQ(wheelPhysics[2]->SteerAngle, 0.0f); // rear wheels do not steer
        }
    }
}

// At speed the lock is cut so that a full turn asks no more than 3 m/s^2 of sideways acceleration
// (on a circle of the 3 m wheelbase over tan(angle)): at the top speed of 10 m/s the motor's linear
// shrink alone left 22.5 degrees, a turn of 7 m radius asking 14 m/s^2, and vehicles rolled over.
TEST_F(VehicleFixture, AtSpeedTheSteeringLockKeepsTheTurnWithinWhatTheVehicleCanTake) {
    // The lock is the smaller of two limits: the linear shrink, and the angle at which the turn
    // asks 3 m/s^2.
    struct Case {
        float speed;
        float lock; // degrees at full steering input
    };
    // The second limit is atan(3 x 3 / v^2): at 5 m/s atan(0.36) = 19.799 degrees, at 10 m/s
    // atan(0.09) = 5.1428. Reversing at 5 m/s gives the same, as the speed is squared. At 3 m/s it
    // would allow 45 degrees, so the linear shrink decides: the read-out is 15 and the lock about
    // 27.8 degrees.
    const Case cases[] = {
        {5.0f, 19.799f}, {10.0f, 5.1428f}, {-5.0f, 19.799f}, {3.0f, 30.0f * (1.0f - 15.0f / 204.0f)}};
    Build(Motor(100, 5000.0f, 10.0f, -10.0f, 3000.0f));
    Float();
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    for (float steering : {1.0f, -0.5f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("speed " + std::to_string(c.speed) + " steering " + std::to_string(steering));
            tc->SetHorizontalInput(steering);
            body->SetVelocity({0, 0, c.speed});
            Step(4);
            // The input scales the reduced lock, so half input to the left gives half the angle,
            // negative.
            EXPECT_NEAR(wheelPhysics[0]->SteerAngle, steering * c.lock, 2e-3f);
            EXPECT_FLOAT_EQ(wheelPhysics[2]->SteerAngle, 0.0f);
            // The circle driven with the wheels as they stand, worked back from the angle; the
            // absolute value keeps the radius positive for a left turn.
            const float radius =
                3.0f / std::tan(std::fabs(wheelPhysics[0]->SteerAngle) * engine::Mathf::Deg2Rad);
            // Just these cases touch the 3 m/s^2 limit. At 3 m/s the linear lock gives a radius of
            // about 5.7 m and asks 1.6 m/s^2, and half input asks less than the full lock does.
            if (std::fabs(c.speed) >= 5.0f && steering == 1.0f) {
                EXPECT_NEAR(c.speed * c.speed / radius, 3.0f, 0.01f);
            }
        }
    }
}

// The axles are 3 m apart, and the expected values are that distance over the difference between
// the front and rear rotSpeed: 3 / 1 with one steering pair, 3 / 2 with both ends turning opposite
// ways. Where the difference is zero the vehicle does not turn round, and 0 stands for no
// wheelbase.
TEST_F(VehicleFixture, EffectiveWheelbaseFollowsHowTheWheelsSteer) {
    struct Case {
        const char* layout;
        float front, rear; // rotSpeed of the front and the rear pair
        float wheelbase;
    };
    const Case cases[] = {
        {"front steering", 1.0f, 0.0f, 3.0f},
        {"rear steering, as the harvesters", 0.0f, -1.0f, 3.0f},
        {"both ends, as the crawler's road wheels", 1.0f, -1.0f, 1.5f},
        {"all alike: it does not turn round", 1.0f, 1.0f, 0.0f},
        {"none", 0.0f, 0.0f, 0.0f},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Wheels 0 and 1 are the front pair in the fixture's order, 2 and 3 the rear pair.
        for (size_t i = 0; i < tc->wheels.size(); ++i)
            tc->wheels[i].rotSpeed = i < 2 ? c.front : c.rear;
        EXPECT_NEAR(SteeringLock::EffectiveWheelbase(tc->wheels, *root->transform()), c.wheelbase, 1e-4f);
    }
    // No wheels at all must also come out as 0.
    EXPECT_FLOAT_EQ(SteeringLock::EffectiveWheelbase({}, *root->transform()), 0.0f);
    // Without a wheelbase or standing, the full lock is left; the lock is never negative.
    EXPECT_FLOAT_EQ(SteeringLock::Limit(30.0f, 20.0f, 0.0f), 30.0f);
    // The arguments are the lock in degrees, the speed and the wheelbase. Standing still needs its
    // own answer, because the turn's limit divides by the squared speed.
    EXPECT_FLOAT_EQ(SteeringLock::Limit(30.0f, 0.0f, 3.0f), 30.0f);
    EXPECT_FLOAT_EQ(SteeringLock::Limit(-5.0f, 1.0f, 3.0f), 0.0f);
}

// A layout, the wheels that get torque in the order front left, front right, rear left, rear
// right, and the divisor expected for the torque of one driven wheel.
struct DividerCase {
    const char* name;
    SteeringType layout;
    std::vector<bool> driven;
    int divider;
};
void PrintTo(const DividerCase& c, std::ostream* os) {
    *os << c.name;
}

class TorqueDivider : public VehicleFixture, public ::testing::WithParamInterface<DividerCase> {};

// A driven wheel gets the motor torque over the layout's divisor, however many wheels share it.
// Four-wheel drive with two driven wheels still divides by 4, so each gets 5000 and half of the
// 20000 is not handed out; the crawler's 8 gives 2500 a wheel.
TEST_P(TorqueDivider, FollowsTheLayoutNotTheNumberOfDrivenWheels) {
    const DividerCase& c = GetParam();
    // At 1e9 per second the ramp reaches the cap within a frame, so the division is checked on a
    // settled torque.
    Build(Motor(100, 1e9f, 10.0f, -10.0f, 3000.0f), c.layout, c.driven);
    Float();
    // Is4WD returns the divisor itself, not a yes or no.
    EXPECT_EQ(tc->drive().Is4WD(), c.divider);
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    Step(4);
    ASSERT_FLOAT_EQ(tc->CurrentTorque(), 20000.0f);
    for (size_t i = 0; i < 4; ++i) {
        if (c.driven[i]) {
            EXPECT_FLOAT_EQ(wheelPhysics[i]->MotorTorque, 20000.0f / static_cast<float>(c.divider)) << i;
            EXPECT_FLOAT_EQ(wheelPhysics[i]->BrakeTorque, 0.0f) << i;
        } else {
            // Undriven wheels roll free with a token torque in the direction of travel.
            EXPECT_FLOAT_EQ(wheelPhysics[i]->MotorTorque, 1.0f) << i;
            EXPECT_FLOAT_EQ(wheelPhysics[i]->BrakeTorque, 0.0f) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TorqueDivider,
    ::testing::Values(
        DividerCase{"Tricycle", SteeringType::Tricycle, {false, false, true, true}, 2},
        DividerCase{"Articulated", SteeringType::Articulated, {true, true, true, true}, 4},
        DividerCase{"TwoWheelDrive", SteeringType::TwoWheelDrive, {false, false, true, true}, 2},
        DividerCase{"FourWheelDrive", SteeringType::FourWheelDrive, {true, true, true, true}, 4},
        DividerCase{"FourWheelDriveTwoDriven", SteeringType::FourWheelDrive, {false, false, true, true}, 4},
        DividerCase{"Crawler", SteeringType::Crawler, {true, true, true, true}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, LeavingCapsTheSpeedAndParksTheWheels) {
    struct Case {
        float speed;
        float after;
    };
    // The speed is cut to 0.2 m/s with its direction kept; a vehicle already slower than that, as
    // at 0.15, is not touched.
    const Case cases[] = {{5.0f, 0.2f}, {-3.0f, -0.2f}, {0.15f, 0.15f}};
    Ground();
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        tc->EnterTractor();
        tc->SetVerticalInput(1.0f);
        tc->SetHorizontalInput(0.7f);
        Seconds(0.5f);
        // Set directly before leaving, with no frame between, so neither wheels nor drag can
        // change it. The checks that follow also run without a step: ExitTractor does all this
        // within the call.
        body->SetVelocity(root->forward() * c.speed);
        tc->ExitTractor();
        EXPECT_NEAR(ForwardSpeed(), c.after, 1e-4f);
        EXPECT_FALSE(tc->isEntered);
        EXPECT_EQ(tc->CurrentTorque(), 0.0f);
        // Both inputs are cleared, so the next driver does not start with the old throttle and
        // steering.
        EXPECT_EQ(tc->VerticalInput(), 0.0f);
        EXPECT_EQ(tc->HorizontalInput(), 0.0f);
        for (WheelPhysics* w : wheelPhysics) {
            // The parked motor torque is tiny but not zero, so a comparison with 0 would fail
            // here.
            EXPECT_FLOAT_EQ(w->MotorTorque, 1e-7f);
            EXPECT_FLOAT_EQ(w->BrakeTorque, 3000.0f);
            EXPECT_FLOAT_EQ(w->SteerAngle, 0.0f);
        }
        // Parked, the vehicle does no drive work any more: the wheels keep their parking values.
        Step(10);
        for (WheelPhysics* w : wheelPhysics)
            EXPECT_FLOAT_EQ(w->BrakeTorque, 3000.0f);
        // Stops the vehicle and lets it settle, so the next case does not inherit the roll of this
        // one.
        body->SetVelocity({0, 0, 0});
        Seconds(1);
    }
}

// The speed a left vehicle keeps rolling at is the drive's setting, in either direction.
TEST_F(VehicleFixture, LeavingKeepsTheDrivesParkedSpeed) {
    Build();
    Float();
    // Set to something other than the 0.2 m/s seen in the test above, so that a fixed number in
    // the exit code would fail. The setting is read on leaving, after start-up.
    tc->drive().settings().parkedSpeed = 0.5f;
    for (float speed : {5.0f, -3.0f}) {
        tc->EnterTractor();
        body->SetVelocity(root->forward() * speed);
        tc->ExitTractor();
        EXPECT_NEAR(ForwardSpeed(), speed > 0.0f ? 0.5f : -0.5f, 1e-4f) << speed;
    }
}

// An articulated vehicle steers by bending the joint between its two frames. The joint's target
// turns about y by minus the input times the maximum angle: 0.5 x 30 gives -15 degrees.
TEST_F(VehicleFixture, ArticulatedFrameTurnsByTheSteeringInputWithoutSpeedReduction) {
    Ground();
    Build(Motor(100, 5000.0f, 10.0f, -10.0f, 3000.0f), SteeringType::Articulated);
    GameObject* rear = GameObject::Create("rearFrame");
    rear->SetPosition(root->position() + Vector3{0, 1, -4});
    rear->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    rear->AddComponent<Rigidbody>()->SetMass(2000);
    auto* joint = root->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(rear->GetComponent<Rigidbody>());
    // A tilt of 5 degrees about x is there beforehand, so the test can tell whether steering
    // replaces the whole rotation or just its y part.
    joint->SetTargetRotation(Quaternion::Euler(5, 0, 0));
    tc->articulatedJoint.Reset(joint);
    tc->EnterTractor();
    tc->SetHorizontalInput(0.5f);
    Step(3);
    Vector3 e = joint->targetRotation().eulerAngles();
    // Euler angles may be read back as 345 for -15; wrapping brings them into the range of the
    // expected value.
    EXPECT_NEAR(Mathf::WrapAngle180(e.y), -15.0f, 1e-3f);
    EXPECT_NEAR(Mathf::WrapAngle180(e.x), 5.0f, 1e-3f); // the other axes are kept
    EXPECT_NEAR(Mathf::WrapAngle180(e.z), 0.0f, 1e-3f);
}
