// The forage harvester's intake: maize from stage 7 chopped into silage and blown into the trailer
// beside it, younger maize cut for nothing, chopping only while the machine is driven forward, and
// not at all without a trailer that can take the silage.
#include "HarvestFixture.h"
#include "UnloadFixture.h"

#include "game/fields/ForageChopper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <memory>

using namespace fieldtest;

namespace {

struct ForageIntake : HarvestFixture {
    std::unique_ptr<PhysicsWorld> physics;
    GameObject* machineObject = nullptr;
    TractorController* machine = nullptr;
    ForageChopper* chopper = nullptr;
    Rigidbody* body = nullptr;
    ImplementController* trailer = nullptr;
    // Beside the machine's tail, 2 m from the spout's mouth across the ground.
    const Vector3 besideTheSpout{-4.0f, 1.0f, -6.0f};
    // The intake's area at the machine's start: world X -2 ... 0, Z -2 ... 0.
    const WorkArea area = Area(-2.0f, -2.0f, 0.0f, 0.0f);

    void SetUp() override {
        physics = std::make_unique<PhysicsWorld>(*world);
        HarvestFixture::SetUp();
        machineObject = GameObject::Create("forageHarvester");
        machineObject->SetActive(false);
        machineObject->SetPosition({-1.0f, 2.0f, -3.0f});
        body = machineObject->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        machineObject->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        machine = machineObject->AddComponent<TractorController>();
        machine->vehicleType = VehicleType::ForageHarvester;
        machine->tankCapacity = 6000;
        machine->rigidbodies = {Handle<Rigidbody>(body)};
        chopper = machineObject->AddComponent<ForageChopper>();
        chopper->machineName = "text_ForageHarvester";
        auto corner = [&](const char* name, Vector3 world) {
            GameObject* o = GameObject::Create(name);
            o->SetParent(machineObject, false);
            o->SetPosition(world);
            return Handle<GameObject>(o);
        };
        chopper->start = corner("start", area.start);
        chopper->width = corner("width", area.width);
        chopper->height = corner("height", area.height);
        chopper->spout.Reset(corner("spout", {-1.0f, 4.0f, -5.0f})->transform());
        machineObject->SetActive(true);
        trailer = BuildTrailer(besideTheSpout);
        // Only the intake is under test: the drive model stays out of the way of the set speeds.
        machine->SetEnabled(false);
    }
};

TEST_F(ForageIntake, ChopsMaizeFromStageSevenIntoSilageAndCutsYoungerMaizeForNothing) {
    struct Case {
        CropType crop;
        int32_t stage;
        int32_t stageAfter;
        float yieldPerPlant;
    };
    const Case cases[] = {
        {CropType::maize, -1, 10, 0.0f}, {CropType::maize, 0, 10, 0.0f}, {CropType::maize, 6, 10, 0.0f},
        {CropType::maize, 7, 10, 4.0f},  {CropType::maize, 8, 10, 4.0f}, {CropType::maize, 9, 10, 4.0f},
        {CropType::maize, 10, 10, 0.0f}, {CropType::wheat, 9, 9, 0.0f},  {CropType::barley, 7, 7, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << CropTag(c.crop) << " at stage " << c.stage);
        crops->SetCrops(0, 0, std::vector<std::vector<float>>(32, std::vector<float>(32, 2.0f)),
                        CropType::noCrop);
        machine->SetCurrentFillUnit(0.0f);
        trailer->SetFillUnit(0.0f);
        trailer->SetTrailerCropType(CropType::noCrop);
        Plant(area, c.crop, c.stage);
        const int planted = CountAt(area, c.stage);
        ASSERT_GT(planted, 0);
        const CropHarvest::Outcome cut = chopper->ChopOnce();
        EXPECT_EQ(CountAt(area, c.stageAfter), planted);
        // All of it goes on into the trailer at the same step.
        EXPECT_FLOAT_EQ(trailer->FillUnit(), c.yieldPerPlant * planted);
        EXPECT_EQ(machine->CurrentFillUnit(), 0.0f);
        EXPECT_EQ(trailer->TrailerCropType(), c.yieldPerPlant > 0.0f ? CropType::silage : CropType::noCrop);
        EXPECT_EQ(cut.wrongCrop, c.crop == CropType::maize ? CropType::noCrop : c.crop);
    }
}

// Chopping runs only while the player drives the machine forward; standing, reversing or left, the
// maize in front of it stays.
TEST_F(ForageIntake, ChopsOnlyWhileDrivenForward) {
    crops->SetCrops(0, 0, Block(32, 32, 1.0f), CropType::maize);
    Step();
    crops->ForEachCrop([&](int32_t x, int32_t z, const TerrainCropExpansion::CropInfo&) {
        crops->CreateCropObject(x, z, 7.0f, CropType::maize);
    });
    auto stubble = [&] { return crops->CropCounts().byKindAndStage[static_cast<int>(CropType::maize)][11]; };
    struct Case {
        const char* what;
        bool entered;
        float speed; // along the machine's forward
        bool chops;
    };
    const Case cases[] = {
        {"left, rolling forward", false, 2.0f, false},
        {"driven, standing", true, 0.0f, false},
        {"driven, reversing", true, -2.0f, false},
        {"driven forward", true, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machineObject->SetPosition({-1.0f, 2.0f, -3.0f});
        machine->isEntered = c.entered;
        body->SetVelocity({0, 0, c.speed});
        const int64_t before = stubble();
        Step(30);
        EXPECT_EQ(stubble() > before, c.chops);
        EXPECT_EQ(chopper->chopping(), c.chops);
    }
    // Stopped: the routine ends at its next step.
    body->SetVelocity({0, 0, 0});
    Step(12);
    EXPECT_FALSE(chopper->chopping());
}

// Ripe maize under the whole field, the machine driven forward over it.
struct ForageInMaize : ForageIntake {
    void SetUp() override {
        ForageIntake::SetUp();
        crops->SetCrops(0, 0, Block(32, 32, 1.0f), CropType::maize);
        Step();
        crops->ForEachCrop([&](int32_t x, int32_t z, const TerrainCropExpansion::CropInfo&) {
            crops->CreateCropObject(x, z, 9.0f, CropType::maize);
        });
        machine->isEntered = true;
    }
    int64_t Standing() const {
        return crops->CropCounts().byKindAndStage[static_cast<int>(CropType::maize)][10]; // stage 9
    }
    int Told(const std::string& text) const {
        int n = 0;
        for (const std::string& t : toasts)
            n += t == text;
        return n;
    }
};

// With no trailer in reach the intake stops: the maize stays standing, nothing goes into the tank,
// and that is said once until a trailer comes and goes again.
TEST_F(ForageInMaize, StopsWithoutATrailerInReachAndSaysSoOncePerStretch) {
    const char* const noTrailer = "text_NoTrailerInReach";
    trailer->gameObject()->SetPosition({-1.0f, 1.0f, -13.5f}); // 6.5 m behind the mouth
    Step();
    const int64_t standing = Standing();
    for (int i = 0; i < 5; ++i)
        chopper->ChopOnce();
    EXPECT_EQ(Standing(), standing);
    EXPECT_EQ(machine->CurrentFillUnit(), 0.0f);
    EXPECT_EQ(trailer->FillUnit(), 0.0f);
    EXPECT_TRUE(chopper->stopped());
    EXPECT_EQ(Told(noTrailer), 1);
    // Within reach behind it (5.5 m), it chops into that trailer.
    trailer->gameObject()->SetPosition({-1.0f, 1.0f, -12.5f});
    Step();
    chopper->ChopOnce();
    EXPECT_LT(Standing(), standing);
    EXPECT_GT(trailer->FillUnit(), 0.0f);
    EXPECT_FALSE(chopper->stopped());
    // Gone again, over standing maize further on: a new stretch, told again.
    machineObject->SetPosition({-1.0f, 2.0f, 0.0f});
    trailer->gameObject()->SetPosition({40.0f, 1.0f, 40.0f});
    Step();
    chopper->ChopOnce();
    chopper->ChopOnce();
    EXPECT_EQ(Told(noTrailer), 2);
    // Through the frames as well: driven forward into standing maize with no trailer, it is not chopping.
    machineObject->SetPosition({-1.0f, 2.0f, 3.5f});
    body->SetVelocity({0, 0, 2});
    Step(12);
    EXPECT_FALSE(chopper->chopping());
    EXPECT_TRUE(chopper->stopped());
}

// Step by step what is chopped ends up in the trailer or waits in the machine, never more in the
// trailer than it holds; a full trailer, or one loaded with another crop, stops the intake (said once).
TEST_F(ForageInMaize, TheSilageChoppedIsWhatTheTrailerGainsUpToItsRoom) {
    trailer->fillUnitCapacity = 100;
    float chopped = 0.0f;
    for (int i = 0; i < 20; ++i) {
        machineObject->SetPosition({-1.0f, 2.0f, -3.0f + 0.5f * static_cast<float>(i)});
        trailer->gameObject()->SetPosition(besideTheSpout + Vector3{0, 0, 0.5f * static_cast<float>(i)});
        Step();
        chopped += chopper->ChopOnce().yield;
        ASSERT_EQ(machine->CurrentFillUnit() + trailer->FillUnit(), chopped) << "after step " << i;
        ASSERT_LE(trailer->FillUnit(), 100.0f);
    }
    EXPECT_EQ(trailer->FillUnit(), 100.0f);
    EXPECT_TRUE(chopper->stopped()) << "the full trailer stops the intake";
    EXPECT_EQ(Told("text_TrailerFull"), 1);
    EXPECT_EQ(Told("text_TankFull"), 0) << "it never chopped into its own tank for lack of room";

    // A trailer of wheat takes no silage: the intake stands.
    trailer->fillUnitCapacity = 12000;
    trailer->SetTrailerCropType(CropType::wheat);
    const int64_t standing = Standing();
    const float tank = machine->CurrentFillUnit();
    chopper->ChopOnce();
    chopper->ChopOnce();
    EXPECT_EQ(Standing(), standing);
    EXPECT_EQ(trailer->FillUnit(), 100.0f);
    EXPECT_EQ(machine->CurrentFillUnit(), tank);
    EXPECT_EQ(Told("The tank holds Wheat") + Told("text_TrailerHoldsOtherCrop"), 1);
}

} // namespace
