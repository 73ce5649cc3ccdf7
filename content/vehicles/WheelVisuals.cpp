#include "content/vehicles/WheelVisuals.h"

#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/WheelPhysics.h"

#include <cmath>

namespace farming {

void WheelVisuals::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    for (Pair& w : wheels) {
        engine::WheelPhysics* physics = w.physics.get();
        engine::Transform* visual = w.visual.get();
        if (!physics || !visual) continue;
        // RPM x 6 is degrees per second; keep the angle small so the float stays exact over hours.
        w.spinDegrees = std::fmod(w.spinDegrees + physics->RPM() * 6.0f * dt, 360.0f);
        visual->SetPosition(physics->WheelPosition());
        visual->SetLocalRotation(engine::Quaternion::Euler(0, physics->SteerAngle, 0) *
                                 engine::Quaternion::Euler(w.spinDegrees, 0, 0));
    }
}

} // namespace farming
