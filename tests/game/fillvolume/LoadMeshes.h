#pragma once
// Small load meshes for the cutter tests, and a way to read a cut mesh back triangle by triangle.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
}

namespace loadmeshes {

struct Corner {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;
};
using Triangle = std::vector<Corner>; // three corners

// A mesh from corner positions (three per triangle) per submesh; each corner's normal is its face
// normal ((b - a) x (c - a), the engine's outward side) and its texture coordinate is (x, z).
std::shared_ptr<engine::Mesh> FromCorners(const std::vector<std::vector<engine::Vector3>>& submeshes);
// The corners of an axis-aligned box of size 1 standing on y = 0 (x and z from -0.5 to 0.5) at offset.
std::vector<engine::Vector3> UnitBoxCorners(engine::Vector3 offset = {0, 0, 0});
// The triangles of one submesh, in index order.
std::vector<Triangle> Triangles(const engine::Mesh& mesh, int submesh);
// Twice the signed area along reference: ((b - a) x (c - a)) . reference.
float Winding(const Triangle& t, engine::Vector3 reference);
float Area(const Triangle& t);

} // namespace loadmeshes
