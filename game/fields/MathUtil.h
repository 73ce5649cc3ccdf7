#pragma once
// Geometry shared by everything that works on the terrain's textures: world positions to texel
// coordinates counted from the terrain's corner, texel x along world X and z along world Z.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {
class Terrain;
}

class MathUtil {
public:
    MathUtil() = delete;

    // The texel of a map `textureSize` texels square laid over the terrain under a world position, as
    // (x, z), each rounded to the nearest whole number with halves to the even one. Not clamped: a
    // position off the terrain gives a negative or too large coordinate. (0, 0) without a terrain.
    static engine::Vector2 WorldToMapPosition(engine::Vector3 worldPosition, const engine::Terrain* terrain,
                                              int32_t textureSize);
};
