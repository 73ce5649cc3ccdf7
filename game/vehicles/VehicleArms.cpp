/*
 * Turns the rear arm by an angle held in rotationAmount, which is written to the node rather than
 * read back from it while the arm moves. One of the set-up methods must run first: until then the
 * range is 0 to 0 and the first step would clamp the arm to 0 and end its travel. The toggles act
 * on the active attached object, and the lift toggle also raises the updateJoints flag that
 * UpdateJoints clears on arrival.
 */
#include "game/vehicles/VehicleArms.h"

#include "game/specializations/ObjectTags.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>

using engine::GameObject;
using engine::Mathf;

namespace {

HitchedImplement* ImplementAbove(GameObject* node) {
    return node ? node->GetComponentInParent<HitchedImplement>() : nullptr;
}

// Gives null for an index outside the list, such as 2 with two entries, and for an entry whose
// handle is empty, so callers need only one check.
GameObject* ActiveObject(const TractorController& tc) {
    const int index = tc.activeAttachedObject;
    if (index < 0 || index >= static_cast<int>(tc.attachedObjects.size())) return nullptr;
    return tc.attachedObjects[static_cast<size_t>(index)].get();
}

} // namespace

VehicleArms::VehicleArms(TractorController& tc) : VehicleArms(tc, Settings{}) {}
VehicleArms::VehicleArms(TractorController& tc, Settings settings) : tc(tc), settings_(settings) {}

void VehicleArms::SetUpBottomArms() {
    if (!tc.BottomArmBack) return;
    // The template may give the two ends in either order: 20 and -10 become the range -10 to 20,
    // as the clamps need the lower bound first.
    bottomArmMinRot = std::min(tc.BottomBackMinRot, tc.BottomBackMaxRot);
    bottomArmMaxRot = std::max(tc.BottomBackMinRot, tc.BottomBackMaxRot);
    BottomBackStartRot = tc.BottomArmBack->localRotation();
    // Wrapped so that the angle compares with a range that may cross zero: 350 becomes -10.
    rotationAmount = Mathf::WrapAngle180(tc.BottomArmBack->localEulerAngles().x);
}

void VehicleArms::SetUpBeforeLoad() {
    bottomArmMinRot = std::min(tc.BottomBackMinRot, tc.BottomBackMaxRot);
    bottomArmMaxRot = std::max(tc.BottomBackMinRot, tc.BottomBackMaxRot);
    if (tc.BottomArmBack) {
        BottomBackStartRot = tc.BottomArmBack->localRotation();
        rotationAmount = Mathf::WrapAngle180(tc.BottomArmBack->localEulerAngles().x);
    }
}

void VehicleArms::LowerBackBottomArms() {
    GameObject* active = ActiveObject(tc);
    if (!active || !(active->CompareTag(ObjectTags::implement) || active->CompareTag(ObjectTags::cutter)))
        return;
    updateJoints = true;
    // Without a HitchedImplement the arms still travel; lowering then leaves the speed cap alone,
    // while lifting still restores the motor's.
    const bool wasLowered = tc.backBottomArmLower;
    tc.backBottomArmLower = !tc.backBottomArmLower;
    HitchedImplement* ic = ImplementAbove(active);
    if (wasLowered) {
        if (ic) ic->StopWork();
        tc.maxMagnitude = tc.drive().SaveMaxMagnitude();
    } else if (ic) {
        ic->StartWork();
        tc.maxMagnitude = ic->maxWorkMagnitude;
    }
}

void VehicleArms::TrailedImplementStartStop() {
    HitchedImplement* ic = ImplementAbove(ActiveObject(tc));
    if (!ic) return;
    if (ic->isActive) {
        ic->StopWork();
        tc.maxMagnitude = tc.drive().SaveMaxMagnitude();
    } else {
        ic->StartWork();
        tc.maxMagnitude = ic->maxWorkMagnitude;
    }
}

// Doesn't test updateJoints itself, so a call after the stop would turn the arm again;
// UpdatingJoints tells the caller whether travel is still due.
void VehicleArms::UpdateJoints() {
    engine::Transform* arm = tc.BottomArmBack.get();
    if (!arm) {
        updateJoints = false;
        return;
    }
    HitchedImplement* ic = ImplementAbove(ActiveObject(tc));
    if (ic && ic->CheckForHeight(tc.backBottomArmLower, tc.transform())) {
        updateJoints = false;
        return;
    }
    // A header goes down as its arm angle grows; a three-point hitch as its angle shrinks.
    const bool combine = tc.vehicleType == VehicleType::CombineHarvester;
    // Lowering a combine's header and raising a tractor's hitch give +1, the other two cases -1.
    // At 20 degrees per second a 0.02 s frame turns the arm by 0.4 degrees.
    const float sense = combine == tc.backBottomArmLower ? 1.0f : -1.0f;
    rotationAmount = Mathf::Clamp(rotationAmount + engine::Time::deltaTime() * settings_.armSpeed * sense,
                                  bottomArmMinRot, bottomArmMaxRot);
    arm->SetLocalEulerAngles({rotationAmount, 0.0f, 0.0f});
    // The joint's anchor is in the vehicle's local space, so it has to be set again after each
    // turn or the implement would stay at the old height.
    const auto& joints = tc.hitch().BottomAttacherJoints();
    if (!joints.empty() && tc.attacherJointBack)
        if (engine::ConfigurableJoint* first = joints.front().get())
            first->SetConnectedAnchor(
                tc.transform()->InverseTransformPoint(tc.attacherJointBack->position()));
    // The stop is judged on the clamped angle itself: read back through the rotation it comes out a
    // rounding step off the limit and the arm would never count as stopped.
    if (rotationAmount == bottomArmMinRot || rotationAmount == bottomArmMaxRot) updateJoints = false;
}

void VehicleArms::ResetBottomArmBack() {
    updateJoints = false;
    tc.backBottomArmLower = false;
    if (tc.BottomArmBack) {
        tc.BottomArmBack->SetLocalRotation(BottomBackStartRot);
        // Read again from the rest pose, or the next travel would jump to the angle held before
        // the reset.
        rotationAmount = Mathf::WrapAngle180(tc.BottomArmBack->localEulerAngles().x);
    }
    tc.maxMagnitude = tc.drive().SaveMaxMagnitude();
}

// Runs the whole raise within one call, in steps of 0.6 degrees at 30 degrees per second and a
// 0.02 s frame; the angle shrinks because that lifts a header.
void VehicleArms::RaiseHeaderMount(float minHeight) {
    if (!tc.BottomArmBack || !tc.attacherJointBack) return;
    const float step = settings_.headerRaiseSpeed * engine::Time::deltaTime();
    // The arm may reach its stop (or a paused frame give no step at all) before the mount is high
    // enough: the raise ends there instead of repeating for ever.
    while (tc.transform()->InverseTransformPoint(tc.attacherJointBack->position()).y <= minHeight) {
        const float next = Mathf::Clamp(rotationAmount - step, bottomArmMinRot, bottomArmMaxRot);
        if (next == rotationAmount) break;
        rotationAmount = next;
        tc.BottomArmBack->SetLocalEulerAngles({rotationAmount, 0.0f, 0.0f});
    }
}
