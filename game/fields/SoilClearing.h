#pragma once
// What a plough or a cultivator does to what stands on the ground it works: every crop under its work
// area goes, whatever its stage, stubble too, so the worked strip is bare for the sower. A plough also
// turns the straw of the swaths it passes under; a cultivator's tines ride over them and leave them.
// On the implement's root beside its ImplementController; ground outside the work area is not touched.
#include "game/fields/WorkStepListener.h"

class TerrainBulkExpansion;
class TerrainCropExpansion;

class SoilClearing : public WorkStepListener {
public:
    bool buriesStraw = false; // template: the plough's mouldboards bury swaths; a cultivator's do not

    // Clears the area's cells and lets the paint go ahead: what is cleared is what shows as worked.
    bool OnWorkStep(ImplementController& implement, const WorkArea& area) override;

private:
    // The clearing on the field terrain's grids (either may be null).
    void Clear(const WorkArea& area, TerrainCropExpansion* crops, TerrainBulkExpansion* swaths) const;
};
