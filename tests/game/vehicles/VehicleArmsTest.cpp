// The rear hitch lift on the real engine: lowering and raising work, the speed cap it changes and the
// bottom arms' travel.
#include "HitchFixture.h"

#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"

// Works the rear arms through the vehicle's own lowering call with test implements attached, then
// reads back the arm angle, the speed cap and the work flags. The call only starts the travel; the
// frames stepped afterwards carry it on until the arm meets its stop or the implement reports its
// height. Tests that follow the travel therefore attach the implement, enter the vehicle, lower
// and then step.
struct HitchTest : HitchFixture {};

TEST_F(HitchTest, WorkOnATrailerActiveMovesNoArm) {
    Build();
    Hitchable trailer = Object("trailer", VehicleType::Trailer, {5, 1, 5});
    tc->attachedObjects = {Handle<GameObject>(trailer.hitch)};
    const float cap = tc->maxMagnitude;
    tc->LowerBackBottomArms();
    EXPECT_FALSE(tc->arms().UpdatingJoints());
    EXPECT_FALSE(tc->backBottomArmLower);
    EXPECT_EQ(trailer.ic->startWork, 0);
    EXPECT_FLOAT_EQ(tc->maxMagnitude, cap);
}

TEST_F(HitchTest, WorkSetsTheImplementsSpeedCapAndStoppingRestoresTheMotors) {
    struct Case {
        std::string_view tag;
        bool mounted; // the arms' toggle; else the trailed one
    } cases[] = {{"implement", true}, {"cutter", true}, {"trailerLow", false}};
    Build();
    ASSERT_FLOAT_EQ(tc->SaveMaxMagnitude(), 4.0f);
    for (const Case& c : cases) {
        Hitchable imp = Object(c.tag, VehicleType::Cultivator, {5, 1, 5});
        // Being above 4, this shows that the implement's figure replaces the cap; taking the
        // smaller of the two would leave it at 4.
        imp.ic->maxWorkMagnitude = 10.0f; // above the motor's own 4 m/s
        tc->attachedObjects = {Handle<GameObject>(imp.hitch)};
        tc->SetActiveAttachedObject(0);
        // The same call starts the work and, made again, stops it. Only the mounted kind goes
        // through the arms, so the lowered flag is expected to match that column.
        auto toggle = [&] { c.mounted ? tc->LowerBackBottomArms() : tc->TrailedImplementStartStop(); };
        toggle();
        EXPECT_TRUE(imp.ic->isActive) << c.tag;
        EXPECT_FLOAT_EQ(tc->maxMagnitude, 10.0f) << c.tag;
        EXPECT_EQ(tc->backBottomArmLower, c.mounted) << c.tag;
        toggle();
        EXPECT_FALSE(imp.ic->isActive) << c.tag;
        EXPECT_FLOAT_EQ(tc->maxMagnitude, 4.0f) << c.tag;
        EXPECT_FALSE(tc->backBottomArmLower) << c.tag;
        DestroyImmediate(imp.root);
    }
}

TEST_F(HitchTest, ArmsTravelTwentyDegreesASecondAndStopExactlyAtTheirLimit) {
    struct Case {
        VehicleType type;
        float sense; // while lowering
        float stop;  // where lowering ends
    } cases[] = {{VehicleType::Tractor, -1.0f, -20.0f}, {VehicleType::CombineHarvester, 1.0f, 15.0f}};
    Build();
    ManualDriver frames{*world, 0.02f};
    for (const Case& c : cases) {
        tc->vehicleType = c.type;
        // Both cases share one vehicle and the first leaves its arm at -20, so the arm is reset
        // before the other type travels the opposite way.
        tc->ResetBottomArmBack();
        Hitchable imp =
            Object(c.type == VehicleType::Tractor ? "implement" : "cutter", VehicleType::Plow, {5, 1, 5});
        imp.ic->heightReached = false; // never at its height: only the arm's stop ends the travel
        tc->attachedObjects = {Handle<GameObject>(imp.hitch)};
        tc->EnterTractor();
        tc->LowerBackBottomArms();
        // Read after the lowering call, so the difference below is the travel of a single frame:
        // 20 degrees a second times 0.02 s is 0.4.
        const float before = tc->arms().RotationAmount();
        frames.Step();
        EXPECT_NEAR(tc->arms().RotationAmount() - before, 0.4f * c.sense, 1e-4f) << static_cast<int>(c.type);
        EXPECT_TRUE(imp.ic->heightChecks.back()); // asked with the lowering flag
        // Ends the loop if the arms never stop; 200 frames would allow 80 degrees, far more than
        // either limit.
        int guard = 0;
        while (tc->arms().UpdatingJoints() && ++guard < 200)
            frames.Step();
        // Counted from 0, 15 degrees is 37.5 steps of 0.4, so the last step must be cut short to
        // land on the stop.
        EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), c.stop) << static_cast<int>(c.type);
        EXPECT_NEAR(Mathf::WrapAngle180(arm->localEulerAngles().x), c.stop, 1e-3f);
        EXPECT_LT(guard, 200);
        tc->ExitTractor();
        DestroyImmediate(imp.root);
    }
}

// A vehicle whose arms are tuned faster (a header's, say) travels at its own rate.
TEST_F(HitchTest, ArmsTravelAtTheVehiclesArmSpeed) {
    Build();
    ManualDriver frames{*world, 0.02f};
    tc->arms().settings().armSpeed = 35.0f;
    Hitchable imp = Object("implement", VehicleType::Plow, {5, 1, 5});
    imp.ic->heightReached = false;
    tc->attachedObjects = {Handle<GameObject>(imp.hitch)};
    tc->EnterTractor();
    tc->LowerBackBottomArms();
    const float before = tc->arms().RotationAmount();
    frames.Step();
    // 35 degrees a second over 0.02 s is 0.7, negative because lowering reduces the angle here.
    EXPECT_NEAR(tc->arms().RotationAmount() - before, -0.7f, 1e-4f);
}

TEST_F(HitchTest, ArmsStopWhenTheImplementReportsItsHeight) {
    Build();
    Hitchable imp = Object("implement", VehicleType::Plow, {5, 1, 5});
    imp.ic->heightReached = false;
    tc->attachedObjects = {Handle<GameObject>(imp.hitch)};
    tc->EnterTractor();
    tc->LowerBackBottomArms();
    Step(5);
    const float moved = tc->arms().RotationAmount();
    // Raised in mid-travel, the flag must end the motion without adding any more rotation, hence
    // the comparison with the angle saved just before.
    imp.ic->heightReached = true;
    Step(2);
    EXPECT_FALSE(tc->arms().UpdatingJoints());
    EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), moved);
}
