#pragma once
// The farm's ground: a 512 m terrain with a 1024 alphamap, a flat plateau that holds the farmyard and
// the field, gentle hills rising all around it, grass everywhere, gravel in the yard, soil on the
// tracks and one field marked in the field mask (control texture 3: alpha 1 is field ground, its
// colour the field state, grey for unworked). The object is "BaseTerrain", tagged "terrain", with its
// heightfield collider on the "terrain" layer.
#include "platform/math/Vector3.h"

namespace engine {
class Terrain;
}

namespace farming {

constexpr float kTerrainSize = 512.0f;       // metres per side
constexpr float kTerrainHeight = 60.0f;      // metres for a height sample of 1
constexpr int kHeightSamples = 513;
constexpr int kAlphamapResolution = 1024;    // 0.5 m per texel
constexpr float kPlateauHeight = 4.0f;       // metres: the yard and field lie flat at this height
// The terrain's corner; the farmyard is around the world origin.
inline constexpr engine::Vector3 kTerrainOrigin{-256.0f, 0.0f, -256.0f};
// The field in world metres (x from .. to, z from .. to).
constexpr float kFieldX0 = 30.0f, kFieldX1 = 110.0f, kFieldZ0 = -50.0f, kFieldZ1 = 50.0f;
// The gravel farmyard.
constexpr float kYardX0 = -45.0f, kYardX1 = 18.0f, kYardZ0 = -35.0f, kYardZ1 = 35.0f;

// The farm's border: a fence this far inside every edge of the terrain, with the ground rising into a
// bank between it and the edge, so the world ends where a player can see it.
constexpr float kBorderInset = 10.0f;        // metres from the terrain's edge to the fence line

engine::Terrain* BuildFarmTerrain();

// Ground height in metres at a world point, as the terrain's heights are made from it.
float FarmGroundHeight(float x, float z);

// True when a world point lies on the field (what the field mask marks).
bool OnField(float x, float z);

} // namespace farming
