#pragma once
// The ground layer a working implement paints; also the index into the terrain paint colour table.
#include <cstdint>

enum class TerrainPaintType : int32_t {
    Plow = 0,
    Cultivator = 1,
    Sow = 2,
    PlantedRow = 3,
};
