/*
 * Looks each grid up afresh on every call as a component of the current terrain. Nothing is
 * cached, so callers must test each result for null.
 */
#include "game/fields/FieldGrids.h"

#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "platform/core/GameObject.h"

namespace FieldGrids {

TerrainCropExpansion* Crops() {
    engine::Terrain* terrain = TerrainDatas::terrain.get();
    return terrain ? terrain->GetComponent<TerrainCropExpansion>() : nullptr;
}

TerrainBulkExpansion* Swaths() {
    engine::Terrain* terrain = TerrainDatas::terrain.get();
    return terrain ? terrain->GetComponent<TerrainBulkExpansion>() : nullptr;
}

} // namespace FieldGrids
