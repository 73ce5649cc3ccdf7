// Motor variants: the selected variant's engine data reaches the drive model on the same object, and only
// its engine parts are shown.
#include "VariantsFixture.h"

#include "game/vehicles/TractorController.h"
#include "game/configurations/MotorConfigurations.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <tuple>

using namespace engine;

namespace {

// hp, accelerateSpeed, maxMagnitude, minMagnitude, brakeTorque: every value distinct, so a swapped pair in
// the tuple or in the hand-over shows.
const MotorConfiguration kSmall{"S 75", {}, 75, 3.0f, 4.5f, 0.4f, 900.0f};
const MotorConfiguration kMid{"S 110", {}, 110, 4.0f, 5.5f, 0.5f, 1200.0f};
const MotorConfiguration kLarge{"XL 180", {}, 180, 5.5f, 7.0f, 0.6f, 2000.0f};

struct MotorVehicle {
    GameObject* root = nullptr;
    MotorConfigurations* motors = nullptr;
    TractorController* tractor = nullptr; // null when built without a drive model
    std::vector<GameObject*> parts;
    bool PartShown(int i) const { return parts[static_cast<size_t>(i)]->activeSelf(); }
};

// A vehicle root with a body, the motor component and (optionally) its TractorController. Every variant
// gets an engine-parts node, all shown as authored, so the first application has to hide the others.
MotorVehicle MakeMotorVehicle(World& world, std::vector<MotorConfiguration> variants, int startIndex,
                              bool withTractor = true) {
    MotorVehicle v;
    world.BeginBuild();
    v.root = GameObject::Create("tractor");
    v.root->SetTag("tractor");
    v.root->AddComponent<BoxCollider>();
    Rigidbody* body = v.root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true); // it only has to hold still; the engine data is what is checked
    for (size_t i = 0; i < variants.size(); ++i) {
        GameObject* p = VariantsFixture::Node("engine" + std::to_string(i), v.root, true);
        variants[i].parts.Reset(p);
        v.parts.push_back(p);
    }
    v.motors = v.root->AddComponent<MotorConfigurations>();
    v.motors->motorConfiguration = std::move(variants);
    v.motors->currentMotorConfigurationIndex = startIndex;
    if (withTractor) {
        v.tractor = v.root->AddComponent<TractorController>();
        v.tractor->rigidbodies = {Handle(body)};
        v.tractor->SteeringType = SteeringType::TwoWheelDrive;
    }
    world.EndBuild(v.root);
    return v;
}

void ExpectDriveModelHas(const TractorController& t, const MotorConfiguration& m) {
    EXPECT_EQ(t.drive().Hp(), m.hp);
    EXPECT_FLOAT_EQ(t.drive().AccelerateSpeed(), m.accelerateSpeed);
    EXPECT_FLOAT_EQ(t.maxMagnitude, m.maxMagnitude);
    EXPECT_FLOAT_EQ(t.drive().MinMagnitude(), m.minMagnitude);
    EXPECT_FLOAT_EQ(t.drive().BrakeTorque(), m.brakeTorque);
    EXPECT_FLOAT_EQ(t.drive().MaxTorque(), 200.0f * static_cast<float>(m.hp));
    EXPECT_FLOAT_EQ(t.drive().MinTorque(), -150.0f * static_cast<float>(m.hp));
    EXPECT_FLOAT_EQ(t.SaveMaxMagnitude(), m.maxMagnitude);
}

} // namespace

TEST_F(VariantsFixture, EngineValuesAreThoseOfTheCurrentVariant) {
    MotorVehicle v = MakeMotorVehicle(*world, {kSmall, kMid, kLarge}, 0, false);
    Step();
    for (int index : {1, 2, 0}) {
        SCOPED_TRACE("variant " + std::to_string(index));
        v.motors->SetCurrentMotorConfigurationIndex(index);
        const MotorConfiguration& m = v.motors->motorConfiguration[static_cast<size_t>(index)];
        EXPECT_EQ(v.motors->GetEngineValues(),
                  std::make_tuple(m.hp, m.accelerateSpeed, m.maxMagnitude, m.minMagnitude, m.brakeTorque));
    }
}

TEST_F(VariantsFixture, TheStoredVariantReachesTheDriveModelBeforeTheFirstFrame) {
    const MotorConfiguration variants[] = {kSmall, kMid, kLarge};
    for (int stored = 0; stored < 3; ++stored) {
        SCOPED_TRACE("stored variant " + std::to_string(stored));
        MotorVehicle v = MakeMotorVehicle(*world, {kSmall, kMid, kLarge}, stored);
        Step();
        ExpectDriveModelHas(*v.tractor, variants[stored]);
        // The motor component sits before the drive model on the object, so the drive model's own
        // start-up already finds the variant's brake for its parking hold.
        EXPECT_FLOAT_EQ(v.tractor->CurrentBrakeTorque(), variants[stored].brakeTorque);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v.PartShown(i), i == stored) << "engine parts " << i;
        Destroy(v.root);
        Step();
    }
}

TEST_F(VariantsFixture, ChangingTheVariantHandsItsValuesToTheDriveModelAtOnce) {
    MotorVehicle v = MakeMotorVehicle(*world, {kSmall, kMid, kLarge}, 0);
    Step();
    struct Change {
        int set;
        const MotorConfiguration* expected;
        int shown;
    };
    const Change changes[] = {{1, &kMid, 1}, {2, &kLarge, 2}, {3, &kSmall, 0}, {-1, &kLarge, 2}};
    for (const Change& c : changes) {
        SCOPED_TRACE("set " + std::to_string(c.set));
        v.motors->SetCurrentMotorConfigurationIndex(c.set);
        ExpectDriveModelHas(*v.tractor, *c.expected); // no frame in between
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v.PartShown(i), i == c.shown) << "engine parts " << i;
    }
}

TEST_F(VariantsFixture, ASingleVariantIsReappliedOnEveryStep) {
    MotorVehicle v = MakeMotorVehicle(*world, {kMid}, 0);
    Step();
    for (int step : {+1, -1}) {
        SCOPED_TRACE("step " + std::to_string(step));
        // A working implement lowers the speed cap; re-selecting the variant must read the motor again.
        v.tractor->maxMagnitude = 1.0f;
        v.parts[0]->SetActive(false);
        v.motors->SetCurrentMotorConfigurationIndex(v.motors->CurrentMotorConfigurationIndex() + step);
        EXPECT_EQ(v.motors->CurrentMotorConfigurationIndex(), 0);
        ExpectDriveModelHas(*v.tractor, kMid);
        EXPECT_TRUE(v.PartShown(0));
    }
}

TEST_F(VariantsFixture, MotorPartsFollowTheVariantWithoutADriveModel) {
    // The parts follow the variant on their own; a missing drive model next to the component is no fault.
    MotorVehicle v = MakeMotorVehicle(*world, {kSmall, kMid}, 1, false);
    Step();
    EXPECT_FALSE(v.PartShown(0));
    EXPECT_TRUE(v.PartShown(1));
    v.motors->SetCurrentMotorConfigurationIndex(2);
    EXPECT_TRUE(v.PartShown(0));
    EXPECT_FALSE(v.PartShown(1));
}
