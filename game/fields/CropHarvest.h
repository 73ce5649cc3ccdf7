#pragma once
// Cutting the crops under a work area into a harvester's tank: what a combine header and a forage
// harvester's intake share. Every growing plant of a kind the machine takes in is cut to stubble; one
// at or past the machine's yield stage adds its yield (the crop template's Amount) to the tank, an
// earlier one is cut for nothing. Stubble stays stubble.
//
// The tank holds one kind at a time: while it holds some of one, plants that would go in as another
// stay standing. A full tank cuts nothing: a plant whose yield no longer fits stays standing with
// everything after it in the step, so the crop waits for the tank to be emptied instead of being lost.
#include "game/fields/WorkPass.h"
#include "game/specializations/CropType.h"

#include <cstdint>

class TerrainCropExpansion;
class TractorController;

namespace CropHarvest {

// What a machine takes in and what it makes of it.
struct Rules {
    bool takesGrain = false; // wheat and barley
    bool takesMaize = false;
    int32_t yieldStage = 9; // the first stage that yields; earlier plants are cut for nothing
    bool silage = false;    // the yield goes into the tank as silage (chopped), not as the crop
    bool Takes(CropType kind) const {
        return ((kind == CropType::wheat || kind == CropType::barley) && takesGrain) ||
               (kind == CropType::maize && takesMaize);
    }
};

// A grain header cuts wheat and barley, a maize header maize, both ripe (stage 9) for a yield.
constexpr Rules GrainHeader() {
    return {.takesGrain = true, .takesMaize = false, .yieldStage = 9, .silage = false};
}
constexpr Rules MaizeHeader() {
    return {.takesGrain = false, .takesMaize = true, .yieldStage = 9, .silage = false};
}
// The forage harvester chops maize from stage 7 into silage: whole plants, the cob need not be ripe.
constexpr Rules ForageIntake() {
    return {.takesGrain = false, .takesMaize = true, .yieldStage = 7, .silage = true};
}

struct Outcome {
    int32_t cut = 0;         // plants cut to stubble
    float yield = 0.0f;      // added to the tank
    float grainYield = 0.0f; // the part of it that was wheat or barley (their straw stays behind)
    CropType wrongCrop = CropType::noCrop; // a growing crop the machine cannot take stood in the area
    CropType refused = CropType::noCrop;   // a crop left standing because the tank holds this other kind
    bool full = false;                     // a plant was left standing for want of room in the tank
};

// Cuts under the area, row by row as the work pass paints, and puts the yield into `tank`'s tank
// (crop first, then amount, so an empty tank takes on the crop). Nothing without a tank.
Outcome Cut(const WorkArea& area, TerrainCropExpansion& crops, TractorController& tank, const Rules& rules);

} // namespace CropHarvest
