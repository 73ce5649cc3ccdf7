#pragma once
// The crop and swath grids of the scene's field terrain (TerrainDatas::terrain), for the machines that
// harvest it. Null while the scene has no field terrain or the terrain no grid.
class TerrainBulkExpansion;
class TerrainCropExpansion;

namespace FieldGrids {
TerrainCropExpansion* Crops();
TerrainBulkExpansion* Swaths();
} // namespace FieldGrids
