#include "game/vehicles/UprightReset.h"

#include "game/vehicles/TractorController.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

using engine::Quaternion;
using engine::Vector3;

namespace {

// The ground height under a point, from well above it; the point's own height when nothing is there.
float GroundBelow(Vector3 at) {
    constexpr float kFromAbove = 30.0f;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(at + Vector3::up() * kFromAbove, -Vector3::up(), kFromAbove * 2.0f, hit,
                                 1u << engine::Layers::Terrain))
        return hit.point.y;
    return at.y;
}

// The heading an object points along, level: its forward, or, standing on its nose or tail, the way
// its roof faces.
Quaternion LevelHeading(const engine::Transform& t) {
    Vector3 f = t.forward();
    f.y = 0.0f;
    if (f.magnitude() < 0.1f) {
        f = t.up() * (t.forward().y > 0.0f ? -1.0f : 1.0f);
        f.y = 0.0f;
    }
    return f.magnitude() < 1e-3f ? Quaternion::identity()
                                 : Quaternion::LookRotation(f.normalized(), Vector3::up());
}

void StandStill(engine::Transform* root) {
    for (engine::Rigidbody* body : root->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
}

void SetDown(engine::Transform* root, Vector3 at) {
    at.y = GroundBelow(at) + UprightReset::dropHeight;
    root->SetPositionAndRotation(at, LevelHeading(*root));
    StandStill(root);
}

} // namespace

bool UprightReset::IsTipped(const engine::Transform& vehicle) {
    return Vector3::Angle(vehicle.up(), Vector3::up()) > tippedAngle;
}

bool UprightReset::PutUpright(TractorController& vehicle) {
    engine::Transform* root = vehicle.transform()->root();
    if (!IsTipped(*vehicle.transform())) return false;
    // On its side the roof faces sideways: a step that way sets it down beside the spot it lay on.
    Vector3 aside = vehicle.transform()->up();
    aside.y = 0.0f;
    const Vector3 step = aside.magnitude() > 0.3f ? aside.normalized() * sideStep : Vector3::zero();

    // The hitched objects' roots, once each (a chain lists several hitch points of one object).
    std::vector<engine::Transform*> hitched;
    for (const auto& point : vehicle.attachedObjects)
        if (engine::GameObject* p = point.get()) {
            engine::Transform* r = p->transform()->root();
            if (r != root && std::find(hitched.begin(), hitched.end(), r) == hitched.end())
                hitched.push_back(r);
        }
    SetDown(root, root->position() + step);
    for (engine::Transform* r : hitched)
        SetDown(r, r->position() + step);
    return true;
}

void ResetVehicleControl::LateUpdate() {
    engine::GameObject* b = button.get();
    if (!b) return;
    TractorController* vehicle = driven ? driven() : nullptr;
    const bool show = vehicle && UprightReset::IsTipped(*vehicle->transform());
    if (b->activeSelf() != show) b->SetActive(show);
}
