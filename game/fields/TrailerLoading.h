#pragma once
// What a harvester's spout and a trailer's load box have to do with each other: which trailer's box a
// spout pours into (straight down, or across a reach), where the load's top is for the stream to end
// on, and the one rule every unloading follows: the tank loses exactly what the trailer gains, never
// more than the trailer has room for, and a loaded trailer takes no second kind of crop.
//
// A trailer here is an ImplementController of a trailer kind with a fill unit and a load display
// (FillVolumeController) beside it; its load box is the full load mesh's bounds in the load object's
// frame, so the box tilts and moves with the trailer's body.
#include "game/specializations/CropType.h"
#include "platform/math/Vector3.h"

class ImplementController;
class TractorController;

namespace TrailerLoading {

// The trailer whose load box lies under `spout` (the spout's point projected straight down falls
// inside the box's outline, and the spout is above the box's floor), or null.
ImplementController* TrailerUnder(engine::Vector3 spout);
// The trailer whose load box comes nearest `spout` across the ground, within `reach` metres, or null.
ImplementController* TrailerWithin(engine::Vector3 spout, float reach);
// Where the stream from `spout` lands on the trailer's load: under the spout (clamped into the box's
// outline) at the height of the load as it lies now.
engine::Vector3 LoadSurfaceBelow(const ImplementController& trailer, engine::Vector3 spout);
// Whether this implement carries a load a spout can fill.
bool IsLoadable(const ImplementController& ic);

struct Transfer {
    float moved = 0.0f;                  // left the tank, arrived in the trailer
    CropType refused = CropType::noCrop; // the trailer holds this other crop and took nothing
    bool full = false;                   // the trailer has no room left
};
// Moves up to `amount` of the tank's content into the trailer: clamped to what the tank holds and to
// the room left in the trailer. An empty trailer takes on the tank's crop.
Transfer Move(TractorController& tank, ImplementController& trailer, float amount);

} // namespace TrailerLoading
