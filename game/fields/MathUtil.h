#pragma once
// Geometry shared by everything that works on the terrain's textures: world positions to texel
// coordinates counted from the terrain's corner (texel x along world X, z along world Z), points against
// a parallelogram, painting a parallelogram, and folding angles. Angles are in degrees.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Terrain;
class Texture2D;
} // namespace engine

class MathUtil {
public:
    MathUtil() = delete;

    // A continuous pitch from Euler angles whose decomposition flipped to (180 - x, 180, 180).
    static float EulerXConvertTo360(engine::Vector3 angles);
    // One fold into -180 ... 180: above 180 subtract 360, then below -180 add 360 (no loop).
    static float EulerConvertTo180(float angle);
    // Brings the angle within -360 ... 360 first, then folds once as EulerConvertTo180.
    static float ConvertToAngle180(float input);
    // The nearest of the 32 headings 0, 11.25, ..., 180, -168.75, ..., -11.25 by plain difference (no
    // wrap-around); a tie keeps the earlier entry.
    static float RoundToNearestAngle(float angle);
    static int32_t DayToMinute(int32_t days, int32_t hours, int32_t minutes);
    // Whether point (px, py) lies in the parallelogram with corner a and edges b - a, c - a, edges and
    // corners included; false for a degenerate one.
    static bool IsPointInParallelogram(int32_t ay, int32_t ax, int32_t by, int32_t bx, int32_t cy, int32_t cx,
                                       int32_t px, int32_t py);
    // The fourth corner of a parallelogram from three consecutive ones: a + c - b, y 0.
    static engine::Vector3 FindFourthVertex(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    // The texel of a map `textureSize` texels square laid over the terrain under a world position, as
    // (x, 0, z), each rounded to the nearest whole number with halves to the even one. Not clamped: a
    // position off the terrain gives a negative or too large coordinate. The origin without a terrain.
    static engine::Vector3 WorldToTerrainPosition(engine::Vector3 worldPosition,
                                                  const engine::Terrain* terrain, int32_t textureSize);
    // The same texel as (x, z).
    static engine::Vector2 WorldToMapPosition(engine::Vector3 worldPosition, const engine::Terrain* terrain,
                                              int32_t textureSize);
    // Paints the parallelogram with corner `start` and the corners `width` and `height` into `texture`
    // (terrainColor, only over texels whose alpha is above 0.5) and the heading yRot into rotMask as
    // (yRot, 0, 0, 1), both over the bounding block clipped to the texture; uploads that block alone,
    // without rebuilding mip levels. The corners are world positions; the texture is taken as square and
    // rotMask must be as large. A block that lies wholly off the texture paints nothing. Returns how
    // many texels were painted.
    static int DrawParallelogram(engine::Vector3 start, engine::Vector3 width, engine::Vector3 height,
                                 const engine::Terrain* terrain, engine::Texture2D* texture,
                                 engine::Texture2D* rotMask, engine::Color terrainColor, float yRot);
    // The same from the corner nodes' world positions; nothing without all three.
    static int DrawParallelogram(const engine::GameObject* start, const engine::GameObject* width,
                                 const engine::GameObject* height, const engine::Terrain* terrain,
                                 engine::Texture2D* texture, engine::Texture2D* rotMask,
                                 engine::Color terrainColor, float yRot);
    // The share (0 ... 1) of a splat block whose cells inside the parallelogram carry targetLayer at full
    // weight. The corners are texel positions; 0 for an empty block or a layer the terrain lacks.
    static float CheckParallelogram(engine::Vector3 _start, engine::Vector3 _width, engine::Vector3 _height,
                                    engine::Vector2 arrayLength, engine::Vector2 min,
                                    const engine::Terrain* terrain, int32_t targetLayer);
    // Splat weights as [row][column][layer] flattened, with the sizes to index them.
    struct SplatMap {
        int rows = 0, columns = 0, layers = 0;
        std::vector<float> weights; // index (row * columns + column) * layers + layer
        float at(int row, int column, int layer) const {
            return weights[(row * columns + column) * layers + layer];
        }
    };
    // True when no layer 0 ... endIndex at [xPos, yPos] reaches 0.5 (always true for endIndex < 0).
    // Layers past the map's own and a position off the map hold no weight.
    static bool CheckLayerValues(const SplatMap& splatMap, int32_t xPos, int32_t yPos, int32_t endIndex);
    // The terrain's interpolated unit normal under a world point; up without a terrain.
    static engine::Vector3 GetTerrainNormalAtPosition(engine::Vector3 position,
                                                      const engine::Terrain* terrain);
};
