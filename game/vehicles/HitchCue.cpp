/*
 * Finds the nearest free hitch point by running a sphere query around one candidate hitch after
 * another while a single running best is passed along. FindNearest chooses the candidate hitches
 * from what already hangs on the vehicle and hands them to Consider, which filters the colliders
 * by tag, ownership and freedom. Because the best target and its found flag carry over between
 * calls, the hitches compete purely on distance. The queries share one buffer, so its contents are
 * good only until the next Consider.
 */
#include "game/vehicles/HitchCue.h"

#include "game/specializations/ObjectTags.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TractorController.h"
#include "platform/physics/Collider.h"

using engine::GameObject;
using engine::Transform;

namespace {

template <class T> T* InRootHierarchy(GameObject* o) {
    if (!o) return nullptr;
    Transform* root = o->transform()->root();
    return root ? root->gameObject()->GetComponentInChildren<T>() : nullptr;
}

} // namespace

// A point whose hierarchy holds no HitchedImplement counts as not free, just like one already
// hitched.
bool HitchCue::IsFree(GameObject* point) {
    const HitchedImplement* ic = InRootHierarchy<HitchedImplement>(point);
    return ic && !ic->IsAttached();
}

HitchCue::HitchCue() : HitchCue(Settings{}) {}
HitchCue::HitchCue(Settings settings) : settings_(settings) {}

void HitchCue::Consider(Transform* from, Takes takes, std::string_view rearTag, const Transform* own,
                        Target& best, bool& found) {
    if (!from) return;
    // The query writes through a raw pointer, so the buffer must hold exactly the capacity passed
    // to it.
    if (hits_.size() != static_cast<size_t>(settings_.capacity))
        hits_.resize(static_cast<size_t>(settings_.capacity));
    // Hitch points may be trigger volumes, as the searches allow.
    const int n = engine::Physics::OverlapSphereNonAlloc(from->position(), settings_.range, hits_.data(),
                                                         settings_.capacity, settings_.layerMask, true);
    for (int i = 0; i < n; ++i) {
        GameObject* point = hits_[static_cast<size_t>(i)]->gameObject();
        bool kind = false;
        switch (takes) {
        case Takes::Drawbar:
            kind = point->CompareTag(ObjectTags::trailer) || point->CompareTag(ObjectTags::trailerLow);
            break;
        case Takes::Mounted:
            kind = point->CompareTag(ObjectTags::implement);
            break;
        case Takes::Header:
            kind = point->CompareTag(ObjectTags::cutter);
            break;
        case Takes::RearHitch:
            kind = point->CompareTag(rearTag);
            break;
        }
        // The freedom test comes last because it searches a whole hierarchy, while the tag test
        // has already dropped unrelated scenery.
        if (!kind || (own && point->transform()->IsChildOf(own)) || !IsFree(point)) continue;
        const float distance = engine::Vector3::Distance(from->position(), point->transform()->position());
        // A collider can touch the sphere while its origin lies outside: at range 15, a point 15.4
        // away is dropped here. On a tie the earlier find stays.
        if (distance > settings_.range || (found && distance >= best.distance)) continue;
        best.from.Reset(from);
        best.point.Reset(point);
        best.distance = distance;
        found = true;
    }
}

// When this returns false, nearest is left as the caller passed it.
bool HitchCue::FindNearest(const TractorController& vehicle, Target& nearest) {
    bool found = false;
    const Transform* own = vehicle.transform()->root();
    if (vehicle.attachedObjects.empty()) {
        Transform* low = vehicle.attacherJointLow.get();
        Transform* back = vehicle.attacherJointBack.get();
        if (vehicle.vehicleType == VehicleType::Tractor) {
            Consider(low ? low : back, Takes::Drawbar, {}, own, nearest, found);
            Consider(back, Takes::Mounted, {}, own, nearest, found);
        } else if (vehicle.vehicleType == VehicleType::CombineHarvester) {
            Consider(back, Takes::Header, {}, own, nearest, found);
        }
        return found;
    }
    for (const engine::Handle<GameObject>& hitched : vehicle.attachedObjects) {
        const AttacherJoint* rear = InRootHierarchy<AttacherJoint>(hitched.get());
        // A destroyed chain entry yields a null rear and is skipped too.
        if (!rear || !rear->attacherJoint || rear->attachedObject) continue;
        Transform* hook = rear->attacherJoint.get();
        Consider(hook, Takes::RearHitch, hook->gameObject()->tag(), rear->transform()->root(), nearest,
                 found);
    }
    return found;
}
