#include "content/vehicles/WheelVisuals.h"

#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/WheelPhysics.h"

#include <cmath>

namespace farming {

namespace {
// The wheel centre in the visual's parent's frame. The visual is the mount's sibling on the vehicle
// body, so the centre is the mount's local position moved down the mount's axis: no inverse of the
// parent's world matrix per wheel and frame. Elsewhere it goes through the world position.
engine::Vector3 LocalWheelCentre(const engine::WheelPhysics& physics, const engine::Transform& visual) {
    const engine::Transform* mount = physics.transform();
    const engine::Transform* parent = visual.parent();
    if (!parent || mount->parent() != parent) {
        return parent ? parent->InverseTransformPoint(physics.WheelPosition()) : physics.WheelPosition();
    }
    // A length along a direction in the parent's frame shrinks by the parent's scale on each axis (a body
    // is rotated and scaled, never sheared).
    const engine::Vector3 s = parent->lossyScale();
    const engine::Vector3 down = mount->localRotation() * engine::Vector3::down() * physics.centerDistance();
    return mount->localPosition() + engine::Vector3{s.x != 0 ? down.x / s.x : 0.0f,
                                                    s.y != 0 ? down.y / s.y : 0.0f,
                                                    s.z != 0 ? down.z / s.z : 0.0f};
}
} // namespace

void WheelVisuals::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    for (Pair& w : wheels) {
        engine::WheelPhysics* physics = w.physics.get();
        engine::Transform* visual = w.visual.get();
        if (!physics || !visual) continue;
        // RPM x 6 is degrees per second; keep the angle small so the float stays exact over hours.
        w.spinDegrees = std::fmod(w.spinDegrees + physics->RPM() * 6.0f * dt, 360.0f);
        // A parked vehicle's wheels stay put: no transform is touched, so nothing below them is dirtied.
        // Beside its mount, a wheel's place in the body changes only with its suspension.
        const bool besideMount = visual->parent() && physics->transform()->parent() == visual->parent();
        // A parked wheel keeps the last, tiny revolutions of its roll: a hundredth of a degree shows
        // nothing, and the visual turns once the roll adds up to more.
        if (w.placed && besideMount && physics->centerDistance() == w.placedDistance &&
            std::fabs(w.spinDegrees - w.placedSpin) < 0.01f && physics->SteerAngle == w.placedSteer)
            continue;
        const engine::Vector3 centre = LocalWheelCentre(*physics, *visual);
        w.placed = true;
        w.placedDistance = physics->centerDistance();
        w.placedSpin = w.spinDegrees;
        w.placedSteer = physics->SteerAngle;
        visual->SetLocalPosition(centre);
        visual->SetLocalRotation(engine::Quaternion::Euler(0, physics->SteerAngle, 0) *
                                 engine::Quaternion::Euler(w.spinDegrees, 0, 0));
    }
}

} // namespace farming
