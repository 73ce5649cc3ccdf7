#pragma once
// The field gate at the end of the fenced lane from the farmyard: two sliding leaves that meet in the
// middle of the lane and slide out along the field's edge, past the paddock fence. Its trigger volume
// reaches well down the lane and into the field, so a tractor at full speed finds the way clear. The
// leaves carry colliders: a shut gate holds back whoever it does not open for.
#include "content/farm/FarmTerrain.h"

namespace farming {

// The gate's line across the lane, just before the field begins.
constexpr float kFarmGateX = kFieldX0 - 0.3f;
// Half the lane's width: the paddock fences stand at z = +/-7.
constexpr float kLaneHalfWidth = 7.0f;
// The trigger volume: from the gate this far back into the lane and this far out into the field.
constexpr float kGateReachLane = 12.0f, kGateReachField = 12.0f;

void BuildFarmGate();

} // namespace farming
