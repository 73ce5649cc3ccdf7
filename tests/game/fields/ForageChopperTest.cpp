// The forage harvester's intake: maize from stage 7 chopped into silage, younger maize cut for nothing,
// and chopping only while the machine is driven forward.
#include "HarvestFixture.h"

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
        machineObject->SetActive(true);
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
        Plant(area, c.crop, c.stage);
        const int planted = CountAt(area, c.stage);
        ASSERT_GT(planted, 0);
        const CropHarvest::Outcome cut = chopper->ChopOnce();
        EXPECT_EQ(CountAt(area, c.stageAfter), planted);
        EXPECT_FLOAT_EQ(machine->CurrentFillUnit(), c.yieldPerPlant * planted);
        EXPECT_EQ(machine->CurrentCrop(), c.yieldPerPlant > 0.0f ? CropType::silage : CropType::noCrop);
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

} // namespace
