/*
 * Links a header's work steps to the combine that carries it. Each step cuts into the combine's
 * tank, then passes the outcome to the notices and its grain yield to the straw line; both keep
 * state from step to step until Update() finds the work stopped.
 */
#include "game/fields/HeaderHarvest.h"

#include "game/fields/FieldGrids.h"
#include "game/fields/ImplementController.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/vehicles/TractorController.h"

CropHarvest::Rules HeaderHarvest::RulesFor(VehicleType kind) {
    switch (kind) {
    case VehicleType::Cutter:
        return CropHarvest::GrainHeader();
    case VehicleType::MaizeCutter:
        return CropHarvest::MaizeHeader();
    default:
        return {};
    }
}

bool HeaderHarvest::OnWorkStep(ImplementController& implement, const WorkArea& area) {
    // Cleared first, so a step without a combine or crop grid reads as nothing cut rather than as
    // the step before.
    lastCut_ = {};
    engine::GameObject* towing = implement.AttachedJoint();
    TractorController* combine = towing ? towing->GetComponent<TractorController>() : nullptr;
    TerrainCropExpansion* crops = FieldGrids::Crops();
    if (!combine || !crops) return true;
    lastCut_ = CropHarvest::Cut(area, *crops, *combine, RulesFor(implement.vehicleType));
    notices_.Tell(lastCut_, implement.implementName);
    if (TerrainBulkExpansion* swaths = FieldGrids::Swaths())
        straw_.Add(*combine, *swaths, lastCut_.grainYield);
    // A header marks no ground either way.
    return true;
}

// Resets on every frame without active work, so each work start finds both fresh.
void HeaderHarvest::Update() {
    const auto* implement = GetComponent<ImplementController>();
    if (implement && implement->isActive) return;
    notices_.Reset();
    straw_.Reset();
}
