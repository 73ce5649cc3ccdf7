#pragma once
// Puts each visible wheel where its physics wheel is and turns it the way the physics wheel rolls and
// steers: the wheel model sits at the wheel centre of the latest physics step, spins about its local X
// axis by the wheel's revolutions and turns about its local Y axis by the steer angle. The drive model
// only writes torques and angles into the physics wheels; this keeps the picture in step with them,
// whether the vehicle is driven, parked or pushed.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <vector>

namespace engine {
class WheelPhysics;
}

namespace farming {

class WheelVisuals : public engine::Component {
public:
    struct Pair {
        engine::Handle<engine::WheelPhysics> physics;
        engine::Handle<engine::Transform> visual; // a child of the vehicle body, not of the physics wheel
        float spinDegrees = 0;                    // accumulated roll
        // The pose last given to the visual.
        bool placed = false;
        float placedDistance = 0, placedSpin = 0, placedSteer = 0;
    };
    std::vector<Pair> wheels;

    void LateUpdate() override;
};

} // namespace farming
