#pragma once
// One triangle on its way into a cut mesh: three corners, each with its own normal and texture
// coordinate, and the submesh it is drawn in. Corners are never shared, so a triangle can be split,
// flipped or dropped without touching its neighbours.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <span>
#include <vector>

class MeshTriangle {
public:
    MeshTriangle() = default;
    // Copies the arrays (normally three entries each) and takes the submesh index.
    MeshTriangle(std::span<const engine::Vector3> vertices, std::span<const engine::Vector3> normals,
                 std::span<const engine::Vector2> uvs, int submeshIndex);

    const std::vector<engine::Vector3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<engine::Vector3> value) { vertices_ = std::move(value); }
    const std::vector<engine::Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<engine::Vector3> value) { normals_ = std::move(value); }
    const std::vector<engine::Vector2>& UVs() const { return uvs_; }
    void SetUVs(std::vector<engine::Vector2> value) { uvs_ = std::move(value); }
    int SubmeshIndex() const { return submeshIndex; }

    // Empties the three lists and puts the triangle back in submesh 0.
    void Clear();

private:
    int submeshIndex = 0;
    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector3> normals_;
    std::vector<engine::Vector2> uvs_;
};
