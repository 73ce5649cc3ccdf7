// The farm's field gate as built: shut, its leaves bar the lane to anything the gate does not open
// for; open, the lane is clear from fence to fence. Its trigger reaches far enough down the lane and
// into the field to open before a vehicle gets there, and vehicle cameras pass through it.
#include "content/farm/FarmGate.h"

#include "game/equipment/GateController.h"
#include "game/specializations/ObjectTags.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;
using farming::kFarmGateX;

namespace {

class FarmGate : public ::testing::Test {
protected:
    void SetUp() override {
        farming::BuildFarmGate();
        GameObject* trigger = GameObject::Find("FarmGateTrigger");
        ASSERT_NE(trigger, nullptr);
        gate = trigger->GetComponent<GateController>();
        ASSERT_NE(gate, nullptr);
        ground = farming::FarmGroundHeight(kFarmGateX, 0.0f);
        driver.Step(2);
    }

    // A ray across the gate line, along the lane, at knee and at chest height, where something would
    // drive or walk through; true when a leaf stops any of them.
    bool Barred(float z) const {
        for (float height : {0.4f, 1.2f})
            if (Physics::Raycast({kFarmGateX - 3.0f, ground + height, z}, {1, 0, 0}, 6.0f)) return true;
        return false;
    }

    // A kinematic body tagged as a vehicle's root, placed by hand.
    GameObject* Tractor(Vector3 at) {
        GameObject* o = GameObject::Create("Tractor");
        o->SetTag(ObjectTags::tractor);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        o->AddComponent<BoxCollider>()->SetSize({2.2f, 2.5f, 4.0f});
        o->SetPosition(at);
        return o;
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 1.0f / 60.0f};
    GateController* gate = nullptr;
    float ground = 0.0f;
};

TEST_F(FarmGate, ShutItBarsTheLaneOpenTheLaneIsClear) {
    for (float z : {-6.5f, -3.0f, -0.2f, 0.2f, 3.0f, 6.5f})
        EXPECT_TRUE(Barred(z)) << "shut, at z " << z;
    ASSERT_EQ(gate->gates.size(), 2u);
    EXPECT_NE(gate->gates[0].time, gate->gates[1].time) << "two leaves of their own pace";

    // A tractor at the yard's end of the trigger, well back from the gate.
    GameObject* tractor = Tractor({kFarmGateX - farming::kGateReachLane + 2.5f, ground + 1.3f, 0});
    driver.Run(0.1f);
    EXPECT_TRUE(gate->isOpen);
    driver.Run(3.0f);
    for (float z : {-6.5f, -3.0f, 0.0f, 3.0f, 6.5f})
        EXPECT_FALSE(Barred(z)) << "open, at z " << z;

    // Out on the field beyond the trigger: shut again behind it.
    tractor->SetPosition({kFarmGateX + farming::kGateReachField + 4.0f, ground + 1.3f, 0});
    driver.Run(3.0f);
    EXPECT_FALSE(gate->isOpen);
    for (float z : {-6.5f, 0.2f, 6.5f})
        EXPECT_TRUE(Barred(z)) << "shut again, at z " << z;
}

TEST_F(FarmGate, WhatIsDrawnOfALeafSlidesWithIt) {
    // The gate's parts are merged at load; a leaf's own must stay under the leaf, or the picture of the
    // gate would stand shut while the gate is open.
    auto drawnCentreZ = [](GameObject* leaf) {
        MeshRenderer* r = leaf->GetComponentInChildren<MeshRenderer>();
        return r ? r->worldBounds().center.z : 1e9f;
    };
    ASSERT_EQ(gate->gates.size(), 2u);
    GameObject* north = gate->gates[0].gate.get();
    ASSERT_NE(north, nullptr);
    const float shut = drawnCentreZ(north);
    ASSERT_LT(shut, 1e8f) << "the leaf draws nothing of its own";
    Tractor({kFarmGateX - farming::kGateReachLane + 2.5f, ground + 1.3f, 0});
    driver.Run(3.0f);
    EXPECT_NEAR(drawnCentreZ(north) - shut, north->localPosition().z - gate->gates[0].startPos.z, 1e-3f);
    EXPECT_GT(std::fabs(drawnCentreZ(north) - shut), 2.0f);
}

TEST_F(FarmGate, TheTriggerReachesIntoTheFieldAndLetsCamerasThrough) {
    EXPECT_TRUE(gate->gameObject()->CompareTag(ObjectTags::ignoreCollision));
    Tractor({kFarmGateX + farming::kGateReachField - 2.5f, ground + 1.3f, 3.0f});
    driver.Run(0.1f);
    EXPECT_TRUE(gate->isOpen) << "coming from the field";
}

} // namespace
