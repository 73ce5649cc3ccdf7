/*
 * Gathers triangles into parallel corner lists and builds an engine mesh from them. Both
 * AddTriangle forms end in the span one, where the checks sit, and GetGeneratedMesh reads the
 * lists without changing them.
 */
#include "game/fillvolume/GeneratedMesh.h"

#include "platform/core/Check.h"
#include "platform/render/Mesh.h"

void GeneratedMesh::AddTriangle(const MeshTriangle& triangle) {
    AddTriangle(triangle.Vertices(), triangle.Normals(), triangle.UVs(), triangle.SubmeshIndex(), {});
}

void GeneratedMesh::AddTriangle(std::span<const engine::Vector3> v, std::span<const engine::Vector3> n,
                                std::span<const engine::Vector2> uv, int submesh,
                                std::span<const engine::Vector4> tangents) {
    (void)tangents;
    // Both checks run before any list grows, so a refused triangle leaves positions, normals and
    // coordinates equally long.
    FARM_CHECK_OR_RETURN_VOID(v.size() == 3 && n.size() == 3 && uv.size() == 3,
                              "a generated mesh takes triangles of three corners");
    FARM_CHECK_OR_RETURN_VOID(submesh >= 0, "a generated mesh takes no negative submesh");
    // Taken before the corners go in: with 6 corners stored, the new triangle is indexed 6, 7, 8.
    const int32_t b = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), v.begin(), v.end());
    normals.insert(normals.end(), n.begin(), n.end());
    uvs.insert(uvs.end(), uv.begin(), uv.end());
    // A first triangle in submesh 2 creates lists 0, 1 and 2, leaving 0 and 1 empty.
    while (submeshIndices.size() < static_cast<size_t>(submesh) + 1)
        submeshIndices.emplace_back();
    submeshIndices[submesh].insert(submeshIndices[submesh].end(), {b, b + 1, b + 2});
}

void GeneratedMesh::Reserve(size_t corners) {
    vertices.reserve(vertices.size() + corners);
    normals.reserve(normals.size() + corners);
    uvs.reserve(uvs.size() + corners);
}

std::shared_ptr<engine::Mesh> GeneratedMesh::GetGeneratedMesh() const {
    auto mesh = std::make_shared<engine::Mesh>("GeneratedMesh");
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUVs(0, uvs);
    mesh->SetUVs(1, uvs);
    mesh->SetSubMeshCount(static_cast<int>(submeshIndices.size()));
    // Empty lists are passed on too, so submesh numbers stay the same in the engine mesh.
    for (size_t s = 0; s < submeshIndices.size(); ++s)
        mesh->SetTriangles(std::vector<uint32_t>(submeshIndices[s].begin(), submeshIndices[s].end()),
                           static_cast<int>(s));
    mesh->RecalculateBounds();
    return mesh;
}
