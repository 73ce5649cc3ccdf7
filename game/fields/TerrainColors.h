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

    // The paint layer a field-state texel's colour shows: the layer whose colour is nearest, or -1 when
    // none is within 0.5 (unworked ground and anything else that is no layer's colour), so a blended
    // texel reads as its nearest layer. Every reader of the ground (sowers, the field line, the dump)
    // takes it from here.
    static int NearestLayer(float r, float g, float b) {
        int best = -1;
        float bestDistance = 0.25f; // 0.5 squared
        for (size_t k = 0; k < terrainColors.size(); ++k) {
            const engine::Color c = terrainColors[k];
            const float d = (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(k);
            }
        }
        return best;
    }
};
