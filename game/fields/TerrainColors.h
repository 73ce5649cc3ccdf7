#pragma once
// The colour each paint layer writes into the field-state texture, indexed by TerrainPaintType.
#include "game/specializations/TerrainPaintType.h"
#include "platform/math/Color.h"

#include <array>

class TerrainColors {
public:
    TerrainColors() = delete;

    // Plow red, Cultivator green, Sow blue, PlantedRow black; alpha 1 keeps the texel field ground.
    static inline const std::array<engine::Color, 4> terrainColors{
        engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, engine::Color{0, 0, 1, 1},
        engine::Color{0, 0, 0, 1}};

    static engine::Color ColorOf(TerrainPaintType paint) { return terrainColors[static_cast<int>(paint)]; }
};
