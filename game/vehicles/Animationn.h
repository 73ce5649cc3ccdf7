#pragma once
// One clip of a part: two poses (position, Euler rotation, scale) and the time window in which a
// playing clip blends between them. Owners find their clips by name ("lowering", "moveSupport").
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

#include <string>

class Animationn {
public:
    std::string animName;
    engine::Handle<engine::Transform> part; // the animated node
    engine::Vector3 startTrans{0, 0, 0};    // local positions
    engine::Vector3 endTrans{0, 0, 0};
    engine::Vector3 startRot{0, 0, 0}; // local Euler angles, degrees
    engine::Vector3 endRot{0, 0, 0};
    engine::Vector3 startScale{1, 1, 1}; // local scales
    engine::Vector3 endScale{1, 1, 1};
    float startTime = 0.0f; // seconds: the active window of the play head
    float endTime = 0.0f;   // also the divisor of the blend factor
};
