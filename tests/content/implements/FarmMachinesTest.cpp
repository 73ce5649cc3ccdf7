// The farm with its machines in place, loaded in-process on the real engine (headless, 1/60 s frames):
// every machine stands still where it was put, the hitch points stand far enough apart that no search
// reaches two, the tractors still drive out of the yard, and a tractor backed up to the plough hitches
// it, lowers it onto the ground, pulls it at its working speed and lifts it clear again; the combine takes
// its header, and a tractor pulls the tipping trailer whose rear hitch couples the second trailer.
#include "tests/support/FarmSceneFixture.h"

#include "content/farm/FarmMachines.h"
#include "content/farm/FarmTerrain.h"

#include "game/farm/GameController.h"
#include "game/fields/ImplementController.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/TopArmController.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

class FarmMachines : public farmtest::FarmSceneTest {
protected:
    // Stands the vehicle facing `yaw` with its hitch point `own` `gap` metres short of `target` along
    // its heading (behind the hitch, for a hitch at the vehicle's back; ahead of it, for one at the front).
    static void BringUp(TractorController& tc, Transform& own, Vector3 target, float yaw, float gap) {
        Transform* t = tc.transform();
        Place(tc.gameObject(), t->position(), yaw);
        const Vector3 local = t->InverseTransformPoint(own.position());
        const Vector3 forward = Quaternion::Euler(0, yaw, 0) * Vector3::forward();
        const Vector3 towards = local.z < 0 ? forward : forward * -1.0f; // from the hitch to the target
        Vector3 at = target - Quaternion::Euler(0, yaw, 0) * Vector3{local.x, 0, local.z} - towards * gap;
        at.y = farming::kPlateauHeight;
        Place(tc.gameObject(), at, yaw);
    }
    // Enters the vehicle, waits for its hitch search and presses what the attach offer holds.
    void EnterAndAttach(TractorController& tc) {
        tc.EnterTractor();
        driver.Run(0.6f);
        ASSERT_TRUE(gc->AttachDelegate().IsSet()) << "no attach offer";
        gc->AttachDelegate().Invoke();
    }
};

TEST_F(FarmMachines, EveryMachineStandsStillOnTheGround) {
    struct Start {
        GameObject* root;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Start> starts;
    for (const farming::FarmMachinePlacement& p : farming::FarmMachinePlacements()) {
        GameObject* root = GameObject::Find(p.name);
        ASSERT_NE(root, nullptr) << p.name;
        EXPECT_LT(Vector3::Distance(root->transform()->position(), p.position), 0.05f) << p.name;
        starts.push_back({root, root->transform()->position(), root->transform()->rotation()});
    }
    driver.Run(3.0f);
    for (const Start& s : starts) {
        SCOPED_TRACE(s.root->name());
        const Vector3 now = s.root->transform()->position();
        EXPECT_LT(Vector3::Distance(now, s.position), 0.05f) << "moved from where it stands";
        EXPECT_LT(Quaternion::Angle(s.root->transform()->rotation(), s.rotation), 1.0f) << "tipped or turned";
        EXPECT_NEAR(now.y, farming::kPlateauHeight, 0.1f) << "not on the ground";
        if (Rigidbody* body = s.root->GetComponent<Rigidbody>()) {
            EXPECT_LT(body->velocity().magnitude(), 0.02f);
        }
    }
}

TEST_F(FarmMachines, NoSearchReachesTwoHitchPoints) {
    // Every hitch point a search could find, and the rear hitch that searches itself.
    std::vector<GameObject*> points;
    std::vector<Transform*> rearHitches;
    for (const farming::FarmMachinePlacement& p : farming::FarmMachinePlacements()) {
        GameObject* root = GameObject::Find(p.name);
        ASSERT_NE(root, nullptr);
        if (auto* ic = root->GetComponent<ImplementController>())
            points.push_back(ic->inputAttacherJoint.get());
        if (auto* rear = root->GetComponent<AttacherJoint>())
            rearHitches.push_back(rear->attacherJoint.get());
    }
    ASSERT_EQ(points.size(), 11u);
    // A vehicle's search sphere has radius 1 and a rear hitch's 1.5: points further apart than both
    // spheres together are never found by one search.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            EXPECT_GT(
                Vector3::Distance(points[i]->transform()->position(), points[j]->transform()->position()),
                3.0f)
                << points[i]->transform()->root()->gameObject()->name() << " and "
                << points[j]->transform()->root()->gameObject()->name();
    for (Transform* rear : rearHitches)
        for (GameObject* p : points) {
            if (p->transform()->root() == rear->root()) continue;
            EXPECT_GT(Vector3::Distance(rear->position(), p->transform()->position()), 1.5f + 1.0f);
        }
}

TEST_F(FarmMachines, TheTractorsStillDriveOutOfTheYard) {
    for (const char* name : {"SmallTractor", "LargeTractor"}) {
        SCOPED_TRACE(name);
        GameObject* root = GameObject::Find(name);
        ASSERT_NE(root, nullptr);
        TractorController* tc = root->GetComponent<TractorController>();
        const Vector3 start = root->transform()->position();
        tc->EnterTractor();
        tc->SetVerticalInput(1.0f);
        driver.Run(6.0f);
        tc->SetVerticalInput(0.0f);
        const Vector3 moved = root->transform()->position() - start;
        EXPECT_GT(moved.z, 12.0f) << "something stands in the way out";
        EXPECT_LT(std::fabs(moved.x), 1.5f);
        tc->ExitTractor();
        Place(root, start, 0);
        driver.Run(0.5f);
    }
}

TEST_F(FarmMachines, ASmallTractorHitchesThePloughLowersItIntoTheGroundAndLiftsItClear) {
    GameObject* tractor = GameObject::Find("SmallTractor");
    GameObject* plough = GameObject::Find("Plough");
    ASSERT_NE(tractor, nullptr);
    ASSERT_NE(plough, nullptr);
    TractorController* tc = tractor->GetComponent<TractorController>();
    ImplementController* ic = plough->GetComponent<ImplementController>();
    ASSERT_TRUE(tc && ic);
    Transform* hitch = ic->inputAttacherJoint->transform();

    // Backed up to it: the arms' end a hand's width short of the plough's hitch point.
    BringUp(*tc, *tc->attacherJointBack, hitch->position(), 0, 0.3f);
    driver.Run(1.0f);
    EnterAndAttach(*tc);
    // The blend (about half a second), then the arms lift it to its transport height.
    driver.Run(3.0f);
    ASSERT_EQ(tc->attachedObjects.size(), 1u);
    EXPECT_EQ(tc->attachedObjects[0].get(), hitch->gameObject());
    EXPECT_TRUE(ic->IsAttached());
    EXPECT_LT(Vector3::Distance(hitch->position(), tc->attacherJointBack->position()), 0.05f);
    ASSERT_TRUE(tc->topArm);
    EXPECT_EQ(tc->topArm->targetTransform.get(), ic->topArm->transform());
    for (const auto& clip : ic->animations) {
        if (clip->_anim.animName != WellKnownNames::moveSupportAnimation) continue;
        EXPECT_FLOAT_EQ(clip->counter, clip->_anim.endTime) << "a leg still down";
    }
    // Coupled, the arms lift it to its transport height.
    const float raisedAt = tractor->transform()->InverseTransformPoint(hitch->position()).y;
    EXPECT_GE(raisedAt, ic->maxHeight - 0.02f);

    tc->LowerBackBottomArms();
    driver.Run(4.0f);
    EXPECT_TRUE(ic->isActive);
    const float ground = farming::kPlateauHeight;
    EXPECT_LE(tractor->transform()->InverseTransformPoint(hitch->position()).y, ic->minHeight + 0.02f);
    const float nodeLowered = ic->groundReferenceNode->transform()->position().y - ground;
    EXPECT_LT(std::fabs(nodeLowered), 0.5f) << "the work pass's ray misses the ground";

    // Working, the tractor pulls it along at the plough's working speed.
    const Vector3 before = tractor->transform()->position();
    tc->SetVerticalInput(1.0f);
    driver.Run(4.0f);
    tc->SetVerticalInput(0.0f);
    EXPECT_GT(tractor->transform()->position().z - before.z, 4.0f) << "the plough holds the tractor back";
    EXPECT_LT(tc->MainBody()->velocity().magnitude(), ic->maxWorkMagnitude + 0.3f)
        << "faster than it ploughs";
    driver.Run(1.0f);

    tc->LowerBackBottomArms();
    driver.Run(4.0f);
    EXPECT_FALSE(ic->isActive);
    // Clear of the ground by more than the work pass's reach, measured from where the tractor stands
    // (the tractor itself leans back a little under the lifted plough).
    EXPECT_GE(tractor->transform()->InverseTransformPoint(hitch->position()).y, ic->maxHeight - 0.02f);
    EXPECT_GT(tractor->transform()->InverseTransformPoint(ic->groundReferenceNode->transform()->position()).y,
              0.5f);
}

TEST_F(FarmMachines, TheCombineTakesTheGrainHeaderAndLowersItToTheStubble) {
    GameObject* combine = GameObject::Find("CombineHarvester");
    GameObject* header = GameObject::Find("GrainHeader");
    ASSERT_TRUE(combine && header);
    TractorController* tc = combine->GetComponent<TractorController>();
    ImplementController* ic = header->GetComponent<ImplementController>();
    Transform* hitch = ic->inputAttacherJoint->transform();
    // Driven up to it: the header mount a hand's width short of the header's hitch point.
    BringUp(*tc, *tc->attacherJointBack, hitch->position(), 0, 0.3f);
    driver.Run(1.0f);
    EnterAndAttach(*tc);
    driver.Run(2.5f);
    ASSERT_EQ(tc->attachedObjects.size(), 1u);
    EXPECT_EQ(tc->attachedObjects[0].get(), hitch->gameObject());
    EXPECT_LT(Vector3::Distance(hitch->position(), tc->attacherJointBack->position()), 0.05f);
    EXPECT_GE(combine->transform()->InverseTransformPoint(hitch->position()).y, ic->maxHeight - 0.02f);

    tc->LowerBackBottomArms();
    driver.Run(3.0f);
    EXPECT_TRUE(ic->isActive);
    const float edge = ic->groundReferenceNode->transform()->position().y - farming::kPlateauHeight;
    EXPECT_GT(edge, -0.1f) << "the cutter bar digs in";
    EXPECT_LT(edge, 0.3f) << "the cutter bar cuts high";
    // The combine still stands on all four wheels with the header out front.
    for (const Wheels& w : tc->wheels)
        EXPECT_TRUE(w.wheelCollider->IsGrounded());
}

TEST_F(FarmMachines, ATractorPullsTheTippingTrailerWhichTakesTheSecondTrailerBehindIt) {
    // The scene controller's active vehicle: a rear hitch offers only into the chain of that one.
    GameObject* tractor = GameObject::Find("SmallTractor");
    GameObject* trailer = GameObject::Find("TippingTrailer");
    GameObject* second = GameObject::Find("SecondTrailer");
    ASSERT_TRUE(tractor && trailer && second);
    TractorController* tc = tractor->GetComponent<TractorController>();
    ImplementController* ic = trailer->GetComponent<ImplementController>();
    AttacherJoint* rear = trailer->GetComponent<AttacherJoint>();
    ASSERT_TRUE(tc && ic && rear);
    Transform* eye = ic->inputAttacherJoint->transform();

    BringUp(*tc, *tc->attacherJointLow, eye->position(), 90, 0.3f);
    driver.Run(1.0f);
    EnterAndAttach(*tc);
    driver.Run(1.0f);
    ASSERT_EQ(tc->attachedObjects.size(), 1u);
    EXPECT_TRUE(ic->IsAttached());
    EXPECT_LT(Vector3::Distance(eye->position(), tc->attacherJointLow->position()), 0.1f);
    for (const auto& w : ic->wheelColliders)
        EXPECT_EQ(w->BrakeTorque, 10.0f) << "held while the tractor stands";

    // Pulled forward, the trailer follows with its brakes off.
    const Vector3 start = trailer->transform()->position();
    tc->SetVerticalInput(1.0f);
    driver.Run(3.0f);
    for (const auto& w : ic->wheelColliders)
        EXPECT_EQ(w->BrakeTorque, 0.0f);
    tc->SetVerticalInput(0.0f);
    driver.Run(2.0f);
    EXPECT_GT(trailer->transform()->position().x - start.x, 3.0f);
    EXPECT_LT(Vector3::Distance(eye->position(), tc->attacherJointLow->position()), 0.1f)
        << "the drawbar let go";

    // The second trailer's drawbar brought to the tipping trailer's rear hitch is offered and coupled.
    GameObject* secondEye = second->GetComponent<ImplementController>()->inputAttacherJoint.get();
    const Vector3 hook = rear->attacherJoint->position();
    const Vector3 offset = secondEye->transform()->position() - second->transform()->position();
    Place(second,
          Vector3{hook.x, farming::kPlateauHeight, hook.z} - Vector3{offset.x, 0, offset.z} +
              trailer->transform()->forward() * -0.3f,
          trailer->transform()->eulerAngles().y);
    auto* gc = GameObject::Find(WellKnownNames::canvas)->GetComponent<GameController>();
    ASSERT_EQ(gc->ActiveVehicle(), tc);
    gc->SetAttachDelegate(MethodDelegate()); // what the attach button leaves after coupling
    driver.Run(1.0f);
    ASSERT_TRUE(gc->AttachDelegate().IsSet()) << "the rear hitch offers nothing";
    gc->AttachDelegate().Invoke();
    driver.Run(1.0f);
    ASSERT_EQ(tc->attachedObjects.size(), 2u);
    EXPECT_EQ(tc->attachedObjects[1].get(), secondEye);
    EXPECT_LT(Vector3::Distance(secondEye->transform()->position(), hook), 0.1f);
}

} // namespace
