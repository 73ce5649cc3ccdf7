// VehicleSeat with a small farm (the controls and stub tractors): the reach of the vehicle finder and
// the driving controls' rates, gain and snap come from its settings, and the driving frame can be run on
// its own for any vehicle it is handed.
#include "tests/game/farm/FarmFixture.h"

namespace {

class VehicleSeatTest : public farmtest::FarmFixture {};

// A small tractor whose nearest side is 3 m from the player: out of the default 2.5 m reach, inside a
// 3.5 m one.
TEST_F(VehicleSeatTest, TheVehicleFinderReachesAsFarAsItsSetting) {
    struct Case {
        float radius;
        bool found;
    };
    for (Case c : {Case{2.5f, false}, Case{3.5f, true}}) {
        SCOPED_TRACE(c.radius);
        Reset();
        Build({TractorSpec{{0, 1, 3.2f}, {0.4f, 0.4f, 0.4f}}});
        Frame();
        gc->seat().settings.vehicleSearchRadius = c.radius;
        Player()->transform()->SetPosition({0, 1, 0});
        gc->VehicleFinder();
        EXPECT_EQ(gc->closestTractor.get(), c.found ? tractors[0]->gameObject() : nullptr);
        EXPECT_EQ(enterButton->activeSelf(), c.found);
    }
}

TEST_F(VehicleSeatTest, TheReverseGainIsTheSettings) {
    Build({{}});
    DriveVehicle(0);
    gc->seat().settings.reverseGain = 2.0f;
    accelerate->SetValue(-0.2f);
    EXPECT_FLOAT_EQ(tractors[0]->VerticalInput(), -0.4f);
    accelerate->SetValue(0.6f);
    EXPECT_FLOAT_EQ(tractors[0]->VerticalInput(), 0.6f) << "forward is never amplified";
}

// One driving frame with the spring-backs and the lag at rates of the settings, handed straight to
// the unit: the accelerate slider from 0.5 at rate 6, the steering from 0.2 at rate 12 snapping below
// 0.25, the vehicle's steering closing in on the slider at rate 30.
TEST_F(VehicleSeatTest, OneDrivingFrameSpringsAndLagsAtTheSettingsRates) {
    Build({{}});
    DriveVehicle(0);
    DrivingSettings& settings = gc->seat().settings;
    settings.accelerateSpringRate = 6.0f;
    settings.steeringSpringRate = 12.0f;
    settings.steeringLagRate = 30.0f;
    settings.snapToZero = 0.25f;
    gc->AccelerateSliderDown();
    accelerate->SetValue(0.5f);
    gc->AccelerateSliderUp();
    steering->SetValue(0.2f);
    gc->SteerSliderUp();
    tractors[0]->SetHorizontalInput(0.8f);

    Frame();
    const float dt = 1.0f / 60.0f;
    EXPECT_FLOAT_EQ(accelerate->value(), 0.5f * (1 - 6.0f * dt));
    EXPECT_TRUE(gc->resetAccelerate);
    EXPECT_EQ(steering->value(), 0.0f) << "0.2 springs to 0.16, below the snap";
    EXPECT_FALSE(gc->resetSteering);
    EXPECT_FLOAT_EQ(tractors[0]->HorizontalInput(), 0.8f * (1 - 30.0f * dt));

    // The unit's frame works on the vehicle it is handed, with the last frame's time.
    tractors[0]->SetHorizontalInput(0.0f);
    steering->SetValue(0.5f);
    gc->seat().DrivingFrame(*tractors[0]);
    EXPECT_FLOAT_EQ(gc->horizontal, 0.5f);
    EXPECT_FLOAT_EQ(tractors[0]->HorizontalInput(), 0.5f * 30.0f * dt);
}

} // namespace
