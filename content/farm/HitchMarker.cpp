#include "content/farm/HitchMarker.h"

#include "game/farm/GameController.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Text.h"

#include <cmath>

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace farming {

namespace {

// Where the vehicle would take the offered point: a three-point implement or a header on the rear
// hitch, anything else on the drawbar (the search's own centres).
Transform* VehicleHitchFor(const TractorController& vehicle, const GameObject& offered) {
    // The order decides the hitch: these tags take the rear one even where a drawbar exists, and a
    // vehicle without a drawbar falls back to the rear for everything. The result can still be
    // null.
    const bool mounted = offered.CompareTag(ObjectTags::implement) || offered.CompareTag(ObjectTags::cutter);
    if (mounted || vehicle.vehicleType == VehicleType::CombineHarvester || !vehicle.attacherJointLow)
        return vehicle.attacherJointBack.get();
    return vehicle.attacherJointLow.get();
}

} // namespace

bool HitchMarker::CurrentOffer(Offer& offer) const {
    const GameController* gc = gameController.get();
    if (!gc || gc->isWalking || !gc->attachDelegate) return false;
    const TractorController* vehicle = gc->ActiveVehicle();
    if (!vehicle) return false;
    // Each search offers its own Attach, so the action's target names the search.
    const void* target = gc->attachDelegate.target();
    if (target == static_cast<const void*>(vehicle)) {
        const GameObject* ready = vehicle->readyObjectToAttach.get();
        const Transform* hitch = ready ? VehicleHitchFor(*vehicle, *ready) : nullptr;
        if (!hitch) return false;
        offer = {hitch->position(), ready->transform()->position()};
        return true;
    }
    // Not the vehicle's own offer, so look for the attached object whose rear hitch is the
    // action's target. The search starts at the object's root, as the joint may sit elsewhere in
    // its hierarchy.
    for (const auto& point : vehicle->attachedObjects) {
        GameObject* o = point.get();
        const AttacherJoint* rear =
            o ? o->transform()->root()->gameObject()->GetComponentInChildren<AttacherJoint>() : nullptr;
        if (!rear || target != static_cast<const void*>(rear)) continue;
        const GameObject* ready = rear->readyObjectToAttach.get();
        // The target is already matched here, so an incomplete offer ends the search.
        if (!ready || !rear->attacherJoint) return false;
        offer = {rear->attacherJoint->position(), ready->transform()->position()};
        return true;
    }
    return false;
}

bool HitchMarker::CurrentCue(Offer& offer) {
    const GameController* gc = gameController.get();
    TractorController* vehicle = gc && !gc->isWalking ? gc->ActiveVehicle() : nullptr;
    if (!vehicle) {
        cueFound_ = false;
        return false;
    }
    cueWait_ -= engine::Time::deltaTime();
    if (cueWait_ <= 0.0f || cueVehicle_.get() != vehicle) {
        cueWait_ = kCueInterval;
        cueVehicle_.Reset(vehicle);
        cueFound_ = cue.FindNearest(*vehicle, cueTarget_);
    }
    // Between looks the point found may have been hitched (or gone): it is no longer there to take.
    if (!cueFound_ || !cueTarget_.from || !cueTarget_.point || !HitchCue::IsFree(cueTarget_.point.get()))
        return false;
    offer = {cueTarget_.from->position(), cueTarget_.point->transform()->position()};
    return true;
}

float HitchMarker::Bearing(const Transform& vehicle, Vector3 from, Vector3 to) {
    const Vector3 local = vehicle.InverseTransformDirection(to - from);
    // With one point straight above the other there is no direction over the ground, so the arrow
    // stays pointing ahead.
    if (std::abs(local.x) < 1e-6f && std::abs(local.z) < 1e-6f) return 0.0f;
    // Sideways comes first, so ahead is 0: local (1, 0, 1) gives 45 and (-1, 0, 0) gives -90.
    return std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
}

std::string HitchMarker::DistanceLabel(float metres) {
    // Rounding once to whole tenths carries properly: 12.96 becomes 130 and reads "13.0 m".
    const long tenths = std::lround(metres * 10.0f);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " m";
}

void HitchMarker::LateUpdate() {
    GameObject* shown = marker.get();
    if (!shown) return;
    // The cue looks on its own schedule whether or not something is offered, so that it is ready the
    // moment an offer goes; an offer, where there is one, is what the attach button would take.
    Offer cued{};
    const bool cueFound = CurrentCue(cued);
    Offer offer{};
    bool showing = CurrentOffer(offer);
    if (!showing && cueFound) {
        offer = cued;
        showing = true;
    }
    if (shown->activeSelf() != showing) shown->SetActive(showing);
    if (!showing) return;
    const TractorController* vehicle = gameController->ActiveVehicle();
    // Clockwise on the screen is a turn to the right: negative about the screen's normal.
    if (Transform* a = arrow.get())
        a->SetLocalRotation(
            engine::Quaternion::Euler(0.0f, 0.0f, -Bearing(*vehicle->transform(), offer.from, offer.to)));
    const float metres = Vector3::Distance(offer.from, offer.to);
    const int tenths = static_cast<int>(std::lround(metres * 10.0f));
    if (engine::TextLabel* label = distanceText.get(); label && tenths != shownTenths_) {
        shownTenths_ = tenths;
        label->SetText(DistanceLabel(metres));
    }
}

} // namespace farming
