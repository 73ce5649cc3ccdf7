/*
 * Turns a grid cell into a world height by adding the terrain's own Y to its heightmap value.
 */
#include "game/fields/FieldGrid.h"

#include "platform/core/Transform.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace FieldGrid {

float CellHeight(const engine::Terrain* terrain, int32_t gridWidth, int32_t x, int32_t z) {
    if (!terrain || !terrain->terrainData()) return 0.0f;
    const engine::TerrainData& d = *terrain->terrainData();
    const float y = terrain->transform()->position().y;
    if (d.heightmapResolution() == gridWidth + 1) return y + d.GetHeight(x, z);
    const engine::Vector3 size = d.size();
    // Cells are 0.5 m apart: x = 100 on a 200 m terrain gives 50 / 200 = 0.25.
    return y + d.GetInterpolatedHeight(0.5f * x / size.x, 0.5f * z / size.z);
}

} // namespace FieldGrid
