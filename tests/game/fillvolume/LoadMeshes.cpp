/*
 * Turns flat corner lists into meshes and reads a mesh back as free-standing triangles, so
 * geometry can be checked without regard to how vertices are indexed. The lists, three corners per
 * triangle as UnitBoxCorners returns them, go one per submesh into FromCorners. Triangles works
 * the other way, resolving one submesh's indices into corners that Winding and Area can measure.
 */
#include "tests/game/fillvolume/LoadMeshes.h"

#include "platform/render/Mesh.h"

using engine::Vector2;
using engine::Vector3;

namespace loadmeshes {

std::shared_ptr<engine::Mesh> FromCorners(const std::vector<std::vector<Vector3>>& submeshes) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::vector<uint32_t>> indices;
    for (const auto& corners : submeshes) {
        // Added even for an empty corner list, so submesh numbers keep matching positions in the
        // input.
        indices.emplace_back();
        // A trailing one or two corners are dropped: with 7 corners, i takes 0 and 3. Adding to i,
        // rather than subtracting from the unsigned size, keeps an empty list from wrapping round.
        for (size_t i = 0; i + 2 < corners.size(); i += 3) {
            const Vector3 face =
                Vector3::Cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]).normalized();
            for (size_t k = 0; k < 3; ++k) {
                // Read before the push below, so it is the index this corner is about to get.
                indices.back().push_back(static_cast<uint32_t>(v.size()));
                v.push_back(corners[i + k]);
                n.push_back(face);
                uv.push_back({corners[i + k].x, corners[i + k].z});
            }
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("load");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(0, std::move(uv));
    mesh->SetSubMeshCount(static_cast<int>(indices.size()));
    for (size_t s = 0; s < indices.size(); ++s)
        mesh->SetTriangles(indices[s], static_cast<int>(s));
    return mesh;
}

std::vector<Vector3> UnitBoxCorners(Vector3 offset) {
    const auto box = engine::Meshes::Box({1, 1, 1});
    std::vector<Vector3> corners;
    for (uint32_t i : box->triangles())
        corners.push_back(box->vertices()[i] + Vector3{0, 0.5f, 0} + offset);
    return corners;
}

std::vector<Triangle> Triangles(const engine::Mesh& mesh, int submesh) {
    std::vector<Triangle> out;
    const auto& idx = mesh.GetTriangles(submesh);
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Triangle t;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t j = idx[i + k];
            t.push_back({mesh.vertices()[j], mesh.normals()[j], mesh.uv()[j]});
        }
        out.push_back(std::move(t));
    }
    return out;
}

float Winding(const Triangle& t, Vector3 reference) {
    return Vector3::Dot(Vector3::Cross(t[1].position - t[0].position, t[2].position - t[0].position),
                        reference);
}

float Area(const Triangle& t) {
    return 0.5f * Vector3::Cross(t[1].position - t[0].position, t[2].position - t[0].position).magnitude();
}

} // namespace loadmeshes
