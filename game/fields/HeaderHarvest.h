#pragma once
// A combine header's cut: at every step of the header's work pass, the crops under its work area go
// into the tank of the combine it hangs on (CropHarvest: a grain header takes wheat and barley, a maize
// header maize, ripe for a yield), and the straw of the grain cut leaves the combine as a swath line
// (StrawSwathLine). What stays standing for a reason the player can mend (a crop the header cannot
// cut, a tank holding another crop, a full tank) is told once a work start.
//
// The combine is the header's attachedJoint (the object carrying its TractorController); the field is
// the scene's field terrain (TerrainDatas) with its crop and swath grids.
#include "game/fields/CropHarvest.h"
#include "game/fields/HarvestNotices.h"
#include "game/fields/StrawSwathLine.h"
#include "game/fields/WorkStepListener.h"

class HeaderHarvest : public WorkStepListener {
public:
    bool OnWorkStep(ImplementController& implement, const WorkArea& area) override;
    // Between works the notices are reset and the straw line starts again where work next begins.
    void Update() override;

    // What the header takes in, by its kind: nothing for a kind that is no header.
    static CropHarvest::Rules RulesFor(VehicleType kind);
    // The last step's cut, for tests and read-outs.
    const CropHarvest::Outcome& lastCut() const { return lastCut_; }

private:
    HarvestNotices notices_;
    StrawSwathLine straw_;
    CropHarvest::Outcome lastCut_;
};
