/*
 * Fills and empties a triangle's lists; the constructor does not check their lengths, which
 * GeneratedMesh::AddTriangle does later.
 */
#include "game/fillvolume/MeshTriangle.h"

MeshTriangle::MeshTriangle(std::span<const engine::Vector3> vertices,
                           std::span<const engine::Vector3> normals, std::span<const engine::Vector2> uvs,
                           int submeshIndex) {
    Clear();
    vertices_.assign(vertices.begin(), vertices.end());
    normals_.assign(normals.begin(), normals.end());
    uvs_.assign(uvs.begin(), uvs.end());
    // The parameter hides the field, hence this->.
    this->submeshIndex = submeshIndex;
}

void MeshTriangle::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    submeshIndex = 0;
}
