#pragma once
// What a seeder or a planter does to the ground it works: it sows its seed kind (the implement's
// cropType) into every empty cell under its work area whose ground has been ploughed or cultivated, as
// the field showed before this step's marking (maize on its lattice only), and spends seed from the
// implement's fill unit for each plant. New plants start as SetCrops leaves them (stage -1: not yet
// grown); the first growth step brings them to stage 0, so a field sown today grows with the rest.
//
// Ground that is sown already or planted in rows is passed over in silence. Field ground never worked
// gets nothing, and the player is told once per work start that it must be worked first. An empty
// sower sows and marks nothing (it is told once, too); a step that found worked ground to sow marks
// the area as sown.
#include "game/fields/WorkStepListener.h"

#include <cstdint>

class TerrainCropExpansion;

class Sower : public WorkStepListener {
public:
    // Template: seed a plant takes from the fill unit. The seeder's 1500 at 0.0375 a cell sow 40,000
    // cells, one hectare; the planter's and the beet drill's are set to sow about a hectare a fill too.
    float seedPerCell = 0.0375f;

    bool OnWorkStep(ImplementController& implement, const WorkArea& area) override;
    // Forgets what the player has been told once the implement stops working.
    void Update() override;

private:
    // What one step found and did.
    struct Step {
        int32_t worked = 0;   // cells of ploughed or cultivated field ground under the area
        int32_t unworked = 0; // cells of field ground never worked
        int32_t planted = 0;  // new plants
    };
    // The step on the field terrain's crop grid (null: nothing to sow), reading the field-state texture
    // of TerrainDatas and spending the seed through the implement's SetFillUnit; `paint` says whether
    // the step's marking goes ahead.
    Step Sow(ImplementController& implement, const WorkArea& area, TerrainCropExpansion* crops, bool& paint);

    bool toldUnworked_ = false, toldEmpty_ = false;
};
