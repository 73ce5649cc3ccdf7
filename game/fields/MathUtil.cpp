#include "game/fields/MathUtil.h"

#include "platform/math/Mathf.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

engine::Vector3 MathUtil::WorldToTerrainPosition(engine::Vector3 worldPosition, const engine::Terrain* terrain,
                                                 int32_t textureSize) {
    if (!terrain || !terrain->terrainData()) return {0, 0, 0};
    const engine::Vector3 corner = terrain->GetPosition();
    const engine::Vector3 size = terrain->terrainData()->size();
    const float n = static_cast<float>(textureSize);
    // Single precision throughout: a point half a texel from a boundary must land where the work pass
    // and the map both expect it, on the even neighbour.
    const float x = (worldPosition.x - corner.x) / size.x * n;
    const float z = (worldPosition.z - corner.z) / size.z * n;
    return {static_cast<float>(engine::Mathf::RoundToInt(x)), 0.0f,
            static_cast<float>(engine::Mathf::RoundToInt(z))};
}

engine::Vector2 MathUtil::WorldToMapPosition(engine::Vector3 worldPosition, const engine::Terrain* terrain,
                                             int32_t textureSize) {
    const engine::Vector3 p = WorldToTerrainPosition(worldPosition, terrain, textureSize);
    return {p.x, p.z};
}
