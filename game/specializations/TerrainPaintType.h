#pragma once
// The ground layer a working implement paints; also the index into the terrain paint colour table.
#include <cstdint>
#include <type_traits>

enum class TerrainPaintType : int32_t {
    Plow = 0,
    Cultivator = 1,
    Sow = 2,
    PlantedRow = 3,
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(std::is_same_v<std::underlying_type_t<TerrainPaintType>, int32_t>);
