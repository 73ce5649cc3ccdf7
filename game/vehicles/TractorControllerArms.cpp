// The rear hitch lift: the work button lowers a mounted implement or header into work or lifts it out,
// the bottom arms travel a little every frame until the implement is at its working or transport
// height or the arm at its stop, and work changes the vehicle's speed cap. A trailed implement is
// switched on and off without moving any arm.
#include "game/vehicles/TractorController.h"

#include "game/specializations/ObjectTags.h"
#include "game/vehicles/HitchedImplement.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>

using engine::GameObject;
using engine::Mathf;

namespace {

constexpr float kArmSpeed = 20.0f; // degrees per second

HitchedImplement* ImplementAbove(GameObject* node) {
    return node ? node->GetComponentInParent<HitchedImplement>() : nullptr;
}

} // namespace

void TractorController::SetUpBottomArms() {
    if (!BottomArmBack) return;
    bottomArmMinRot = std::min(BottomBackMinRot, BottomBackMaxRot);
    bottomArmMaxRot = std::max(BottomBackMinRot, BottomBackMaxRot);
    BottomBackStartRot = BottomArmBack->localRotation();
    rotationAmount = Mathf::WrapAngle180(BottomArmBack->localEulerAngles().x);
}

namespace {

GameObject* ActiveObject(const std::vector<engine::Handle<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

} // namespace

void TractorController::LowerBackBottomArms() {
    GameObject* active = ActiveObject(attachedObjects, activeAttachedObject);
    if (!active || !(active->CompareTag(ObjectTags::implement) || active->CompareTag(ObjectTags::cutter)))
        return;
    updateJoints = true;
    const bool wasLowered = backBottomArmLower;
    backBottomArmLower = !backBottomArmLower;
    HitchedImplement* ic = ImplementAbove(active);
    if (wasLowered) {
        if (ic) ic->StopWork();
        maxMagnitude = saveMaxMagnitude;
    } else if (ic) {
        ic->StartWork();
        maxMagnitude = ic->maxWorkMagnitude;
    }
}

void TractorController::TrailedImplementStartStop() {
    HitchedImplement* ic = ImplementAbove(ActiveObject(attachedObjects, activeAttachedObject));
    if (!ic) return;
    if (ic->isActive) {
        ic->StopWork();
        maxMagnitude = saveMaxMagnitude;
    } else {
        ic->StartWork();
        maxMagnitude = ic->maxWorkMagnitude;
    }
}

void TractorController::UpdateJoints() {
    if (!BottomArmBack) {
        updateJoints = false;
        return;
    }
    HitchedImplement* ic = ImplementAbove(ActiveObject(attachedObjects, activeAttachedObject));
    if (ic && ic->CheckForHeight(backBottomArmLower, transform())) {
        updateJoints = false;
        return;
    }
    // A header goes down as its arm angle grows; a three-point hitch as its angle shrinks.
    const bool combine = vehicleType == VehicleType::CombineHarvester;
    const float sense = combine == backBottomArmLower ? 1.0f : -1.0f;
    rotationAmount = Mathf::Clamp(rotationAmount + engine::Time::deltaTime() * kArmSpeed * sense,
                                  bottomArmMinRot, bottomArmMaxRot);
    BottomArmBack->SetLocalEulerAngles({rotationAmount, 0.0f, 0.0f});
    if (!bottomAttacherJoints.empty() && attacherJointBack)
        if (engine::ConfigurableJoint* first = bottomAttacherJoints.front().get())
            first->SetConnectedAnchor(transform()->InverseTransformPoint(attacherJointBack->position()));
    // The stop is judged on the clamped angle itself: read back through the rotation it comes out a
    // rounding step off the limit and the arm would never count as stopped.
    if (rotationAmount == bottomArmMinRot || rotationAmount == bottomArmMaxRot) updateJoints = false;
}
