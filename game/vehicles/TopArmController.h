#pragma once
// The top link of a vehicle's three-point hitch. While an implement is coupled the link's parts point
// at the implement's top-link point; when it is released they let go and the link swings back to the
// rest rotation it had when the vehicle came into the scene.
#include "game/vehicles/MovingParts.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

#include <vector>

class TopArmController : public engine::Component {
public:
    std::vector<MovingParts> movingParts;              // the link's parts, updated in this order
    engine::Handle<engine::Transform> targetTransform; // the implement point followed, or null when free

    // Toggles: a free link connects to targetPart (every part without a target takes it); a connected
    // link is released whatever the argument is, and returns to its rest rotation.
    void AssignTargetPart(engine::Transform* targetPart);

    engine::Quaternion StartRot() const { return startRot; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Quaternion startRot{};
};
