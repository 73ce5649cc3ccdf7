/*
 * Caps the steer angle to bound the sideways acceleration in a turn. EffectiveWheelbase reduces
 * the wheel layout to one length, from which Limit derives the angle for a speed. A length of 0
 * makes Limit return the full lock.
 */
#include "game/vehicles/SteeringLock.h"

#include "game/vehicles/Wheels.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

float SteeringLock::Limit(float maxAngle, float speed, float effectiveWheelbase) {
    const float full = std::max(maxAngle, 0.0f);
    const float v2 = speed * speed;
    if (effectiveWheelbase <= 0.0f || v2 <= 0.0f) return full;
    // On a circle of radius R = L / tan(angle) the sideways acceleration is v^2 / R.
    const float safe = std::atan(effectiveWheelbase * maxLateralAcceleration / v2) * engine::Mathf::Rad2Deg;
    // With a 2.5 m wheelbase at 10 m/s, safe is atan(0.075), about 4.3 degrees; at 1 m/s it is
    // about 82.
    return std::min(full, safe);
}

float SteeringLock::EffectiveWheelbase(const std::vector<Wheels>& wheels, const engine::Transform& vehicle) {
    bool any = false;
    float frontZ = 0.0f, rearZ = 0.0f, frontRatio = 0.0f, rearRatio = 0.0f;
    for (const Wheels& w : wheels) {
        const engine::Transform* at = w.wheelCollider ? w.wheelCollider->transform() : nullptr;
        if (!at) continue;
        const float z = vehicle.InverseTransformPoint(at->position()).z;
        // The first wheel found sets both ends, so the initial zeros never count as a wheel
        // position.
        if (!any || z > frontZ) frontZ = z, frontRatio = w.rotSpeed;
        if (!any || z < rearZ) rearZ = z, rearRatio = w.rotSpeed;
        any = true;
    }
    const float ratio = std::fabs(frontRatio - rearRatio);
    if (!any || ratio < 1e-3f) return 0.0f;
    return (frontZ - rearZ) / ratio;
}
