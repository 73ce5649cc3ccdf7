#pragma once
// The farm's ground: a 512 m terrain with a 1024 alphamap and a height sample at every texel corner
// (1025 a side, 0.5 m apart, so crop cell (x, z) stands on height sample (x, z)); a plateau that holds
// the farmyard and the five fields of the land plan (FieldPlan.h), level round the yard and gently
// sloping under the far fields; hills rising all around it; grass everywhere, gravel in the yard, soil
// on the lane and the headlands. The fields are marked in the field mask (control texture 3, the
// field-state texture "_detailMap1": alpha 1 is field ground, its colour the field state, grey for
// unworked); the terrain material also holds the rotation mask "_RotationMask". The object is
// "BaseTerrain", tagged "terrain", with its heightfield collider on the "terrain" layer.
#include "content/farm/FieldPlan.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class Terrain;
}

namespace farming {

constexpr float kTerrainSize = 512.0f;    // metres per side
constexpr float kTerrainHeight = 60.0f;   // metres for a height sample of 1
constexpr int kHeightSamples = 1025;      // one a texel corner
constexpr int kAlphamapResolution = 1024; // 0.5 m per texel
constexpr float kPlateauHeight = 4.0f;    // metres: the yard and field lie flat at this height
// The terrain's corner; the farmyard is around the world origin.
inline constexpr engine::Vector3 kTerrainOrigin{-256.0f, 0.0f, -256.0f};
// Field 1, next to the yard, in world metres (x from .. to, z from .. to): the plan's first outline.
constexpr float kFieldX0 = 30.0f, kFieldX1 = 110.0f, kFieldZ0 = -50.0f, kFieldZ1 = 50.0f;
static_assert(kFieldPlan[0].corners[0].x == kFieldX0 && kFieldPlan[0].corners[0].z == kFieldZ0 &&
                  kFieldPlan[0].corners[2].x == kFieldX1 && kFieldPlan[0].corners[2].z == kFieldZ1,
              "field 1's corners are the plan's first outline");
// Unworked field ground in the field-state texture: no channel reads as worked.
inline constexpr engine::Color kUnworkedField{0.4f, 0.4f, 0.4f, 1.0f};
// The gravel farmyard.
constexpr float kYardX0 = -45.0f, kYardX1 = 18.0f, kYardZ0 = -35.0f, kYardZ1 = 35.0f;

// The farm's border: a fence this far inside every edge of the terrain, with the ground rising into a
// bank between it and the edge, so the world ends where a player can see it.
constexpr float kBorderInset = 10.0f; // metres from the terrain's edge to the fence line

// Cells per terrain chunk side: 64 m chunks, so a view of the farm takes a few dozen terrain draws
// rather than eighty while the distance levels still thin out the far ones (the render bench sets the
// old 64 for its comparison).
struct FarmTerrainSettings {
    static inline int chunkCells = 128;
};

engine::Terrain* BuildFarmTerrain();

// Ground height in metres at a world point, as the terrain's heights are made from it.
float FarmGroundHeight(float x, float z);

// True when a world point lies inside one of the plan's field outlines (what the field mask marks).
bool OnField(float x, float z);

} // namespace farming
