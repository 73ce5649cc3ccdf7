#pragma once
// The mesh a cut builds, as plain lists: three positions per triangle, never shared, a normal and a
// texture coordinate for each, and one index list per submesh. Index lists are added as triangles
// reach higher submeshes, so a submesh that gets no triangle in between stays as an empty list.
#include "game/fillvolume/MeshTriangle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Mesh;
}

class GeneratedMesh {
public:
    const std::vector<engine::Vector3>& Vertices() const { return vertices; }
    void SetVertices(std::vector<engine::Vector3> value) { vertices = std::move(value); }
    const std::vector<engine::Vector3>& Normals() const { return normals; }
    void SetNormals(std::vector<engine::Vector3> value) { normals = std::move(value); }
    const std::vector<engine::Vector2>& UVs() const { return uvs; }
    void SetUVs(std::vector<engine::Vector2> value) { uvs = std::move(value); }
    const std::vector<std::vector<int32_t>>& SubmeshIndices() const { return submeshIndices; }
    void SetSubmeshIndices(std::vector<std::vector<int32_t>> value) { submeshIndices = std::move(value); }

    // Appends the triangle's three corners and indexes them in its submesh. A triangle whose lists
    // do not hold three entries each, or with a negative submesh, is refused: it would break the
    // three-per-triangle layout the index lists rely on.
    void AddTriangle(const MeshTriangle& triangle);
    // The same from three arrays; the tangents are not kept.
    void AddTriangle(std::span<const engine::Vector3> vertices, std::span<const engine::Vector3> normals,
                     std::span<const engine::Vector2> uvs, int submesh,
                     std::span<const engine::Vector4> tangents);

    // Room for this many more corners, so a cut does not regrow its lists triangle by triangle.
    void Reserve(size_t corners);

    // A new engine mesh: positions, normals, the coordinates in texture channels 0 and 1, one submesh
    // per index list (bounds follow the positions).
    std::shared_ptr<engine::Mesh> GetGeneratedMesh() const;

private:
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<std::vector<int32_t>> submeshIndices;
};
