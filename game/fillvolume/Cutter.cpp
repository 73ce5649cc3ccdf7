/*
 * Cuts a mesh with a plane, keeps the part on one side and covers the opening with a cap. Cut sets
 * up the plane and stores the source in editedMesh, which the later steps read. SeparateMeshes
 * then copies whole triangles and has CutTriangle split the straddling ones, which leaves two cut
 * points per split triangle in addedVertices. FillCut joins these pairs into outlines and Fill
 * covers each with a fan of triangles. Capping must come last, as it needs the complete list of
 * pairs.
 */
#include "game/fillvolume/Cutter.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

using engine::Vector2;
using engine::Vector3;

namespace {

// Closer than 1e-5: the same point for the outline and for degenerate pieces. (The float nearest 1e-10.)
constexpr float kSamePointSqr = 9.99999944e-11f;

bool SamePoint(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < kSamePointSqr;
}

// The visited list of the capping works on exact coordinates, not on the 1e-5 tolerance.
bool Contains(const std::vector<Vector3>& points, Vector3 p) {
    return std::any_of(points.begin(), points.end(),
                       [p](Vector3 q) { return q.x == p.x && q.y == p.y && q.z == p.z; });
}

// Keeps the winding on the side of the reference normal, so the renderer's back-face cull sees the
// piece from outside.
void FaceAlong(MeshTriangle& triangle, Vector3 reference) {
    const auto& v = triangle.Vertices();
    if (Vector3::Dot(Vector3::Cross(v[1] - v[0], v[2] - v[0]), reference) < 0.0f)
        Cutter::FlipTriangle(triangle);
}

// Corners of one side of a straddling triangle. The first corner fills both slots, a later one
// overwrites slot 1: a side with a single corner holds it twice.
struct SideRecord {
    std::array<Vector3, 2> positions{};
    std::array<Vector3, 2> normals{};
    std::array<Vector2, 2> uvs{};
    int corners = 0;

    void Add(Vector3 p, Vector3 n, Vector2 uv) {
        if (corners == 0) {
            positions = {p, p};
            normals = {n, n};
            uvs = {uv, uv};
        } else {
            positions[1] = p;
            normals[1] = n;
            uvs[1] = uv;
        }
        ++corners;
    }
};

struct CutPoint {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Where the edge from kept corner slot to removed corner slot meets the plane, with the normal and the
// texture coordinate blended by the same fraction (the normal is left unnormalized).
CutPoint Intersect(const Cutter::Plane& plane, const SideRecord& kept, const SideRecord& removed, int slot) {
    // With the plane y = 1 (normal (0, 1, 0), distance -1), a kept corner at y = 3 and a removed
    // one straight below at y = -1 give q = -1 and a distance of (-3 + 1) / -1 = 2 along an edge
    // of length 4, so t = 0.5 and the point lies at y = 1.
    const Vector3 k = kept.positions[slot];
    const Vector3 edge = removed.positions[slot] - k;
    const Vector3 u = edge.normalized();
    const float q = Vector3::Dot(u, plane.normal);
    // An edge along the plane never meets it; the cut point stays on the kept corner.
    const float distance =
        engine::Mathf::Approximately(q, 0.0f) ? 0.0f : (-Vector3::Dot(k, plane.normal) - plane.distance) / q;
    const float length = edge.magnitude();
    // Two corners in the same place give length 0, and t = 0 then avoids the division. The clamp
    // keeps rounding from pushing the point off the edge.
    const float t = length > 0.0f ? engine::Mathf::Clamp01(distance / length) : 0.0f;
    return {k + edge * t, Vector3::LerpUnclamped(kept.normals[slot], removed.normals[slot], t),
            kept.uvs[slot] + (removed.uvs[slot] - kept.uvs[slot]) * t};
}

} // namespace

// Replaces the target's mesh with the part of `mesh` on the side that -normal points to. The
// normal is a world direction and is turned into the object's space; the point is used as it
// comes, so it has to be in the mesh's own space already.
void Cutter::Cut(engine::GameObject* target, std::shared_ptr<engine::Mesh> mesh, Vector3 point,
                 Vector3 normal) {
    FARM_CHECK_OR_RETURN_VOID(target, "a cut needs the object whose mesh it replaces");
    Plane plane;
    plane.normal = target->InverseTransformDirection(-normal).normalized();
    plane.distance = -Vector3::Dot(plane.normal, point);

    // Stored before the check, so a call without a mesh also clears the source of the last cut,
    // while the target's filter stays as it was.
    editedMesh = std::move(mesh);
    if (!editedMesh) {
        engine::Log::Error("Need mesh to cut");
        return;
    }
    auto* filter = target->GetComponent<engine::MeshFilter>();
    FARM_CHECK_OR_RETURN_VOID(filter, engine::Str("'", target->name(), "' has no mesh filter to cut into"));

    std::vector<Vector3> addedVertices;
    GeneratedMesh leftMesh;
    leftMesh.Reserve(static_cast<size_t>(editedMesh->indexCount()));
    SeparateMeshes(leftMesh, plane, addedVertices);
    FillCut(addedVertices, plane, leftMesh);

    // The filter drops the previous cut here; the source stays with whoever passed it.
    filter->SetMesh(leftMesh.GetGeneratedMesh());

    if (auto* renderer = target->GetComponent<engine::MeshRenderer>()) {
        const auto& shared = renderer->sharedMaterials();
        const std::shared_ptr<engine::Material> first = shared.empty() ? nullptr : shared.front();
        // The cap can add submeshes, so the slots are counted on the mesh just set, not on the
        // source. Every slot takes the first material, or null when the renderer had none.
        const size_t count = static_cast<size_t>(std::max(filter->mesh->subMeshCount(), 1));
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(count, first));
    }
}

void Cutter::SeparateMeshes(GeneratedMesh& leftMesh, const Plane& plane,
                            std::vector<Vector3>& addedVertices) {
    if (!editedMesh) return;
    const auto& positions = editedMesh->vertices();
    for (int s = 0; s < editedMesh->subMeshCount(); ++s) {
        const auto& indices = editedMesh->GetTriangles(s);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = static_cast<int>(indices[i]), b = static_cast<int>(indices[i + 1]),
                      c = static_cast<int>(indices[i + 2]);
            const bool aSide = plane.GetSide(positions[a]);
            const bool bSide = plane.GetSide(positions[b]);
            const bool cSide = plane.GetSide(positions[c]);
            if (!aSide && !bSide && !cSide) continue; // wholly cut away: not even built
            const MeshTriangle triangle = GetTriangle(a, b, c, s);
            if (aSide && bSide && cSide)
                leftMesh.AddTriangle(triangle);
            else
                CutTriangle(plane, triangle, aSide, bSide, cSide, leftMesh, addedVertices);
        }
    }
}

MeshTriangle Cutter::GetTriangle(int a, int b, int c, int submesh) const {
    FARM_CHECK_OR_RETURN(editedMesh, MeshTriangle(), "no mesh to take a triangle from");
    const auto& positions = editedMesh->vertices();
    const auto& normals = editedMesh->normals();
    const auto& uvs = editedMesh->uv();
    // A mesh without normals or texture coordinates cuts with zeros in their place instead of reading
    // past the end.
    auto at = [](const auto& list, int i) {
        using T = std::decay_t<decltype(list[0])>;
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : T{};
    };
    const std::array<Vector3, 3> v{at(positions, a), at(positions, b), at(positions, c)};
    const std::array<Vector3, 3> n{at(normals, a), at(normals, b), at(normals, c)};
    const std::array<Vector2, 3> uv{at(uvs, a), at(uvs, b), at(uvs, c)};
    return MeshTriangle(v, n, uv, submesh);
}

// Splits a triangle that has corners on both sides. Two kept corners leave a quadrilateral, made
// of the triangles (kept 0, p1, p2) and (kept 0, kept 1, p2). One kept corner fills both kept
// slots, so the second triangle has two equal corners and is dropped below, and the first is the
// whole remainder.
void Cutter::CutTriangle(const Plane& plane, const MeshTriangle& triangle, bool triangleALeftSide,
                         bool triangleBLeftSide, bool triangleCLeftSide, GeneratedMesh& leftMesh,
                         std::vector<Vector3>& addedVertices) {
    const auto& v = triangle.Vertices();
    const auto& n = triangle.Normals();
    const auto& uv = triangle.UVs();
    FARM_CHECK_OR_RETURN_VOID(v.size() == 3 && n.size() == 3 && uv.size() == 3,
                              "a cut takes triangles of three corners");

    SideRecord kept, removed;
    const std::array<bool, 3> leftSide{triangleALeftSide, triangleBLeftSide, triangleCLeftSide};
    for (int i = 0; i < 3; ++i)
        (leftSide[i] ? kept : removed).Add(v[i], n[i], uv[i]);
    FARM_CHECK_OR_RETURN_VOID(kept.corners > 0 && removed.corners > 0,
                              "only a triangle on both sides of the plane is cut");

    // Slots 0 and 1 pair the corners into the two edges that cross the plane. The side with one
    // corner holds it twice, so both edges share that end.
    const CutPoint p1 = Intersect(plane, kept, removed, 0);
    // p1 and p2 go in as neighbours: FillCut reads the list two by two as segments of the cut
    // outline, so nothing may be added between them.
    addedVertices.push_back(p1.position);
    const CutPoint p2 = Intersect(plane, kept, removed, 1);
    addedVertices.push_back(p2.position);

    const int submesh = triangle.SubmeshIndex();
    std::array<MeshTriangle, 2> pieces{
        MeshTriangle(std::array{kept.positions[0], p1.position, p2.position},
                     std::array{kept.normals[0], p1.normal, p2.normal}, std::array{kept.uvs[0], p1.uv, p2.uv},
                     submesh),
        MeshTriangle(std::array{kept.positions[0], kept.positions[1], p2.position},
                     std::array{kept.normals[0], kept.normals[1], p2.normal},
                     std::array{kept.uvs[0], kept.uvs[1], p2.uv}, submesh)};
    for (MeshTriangle& piece : pieces) {
        // Only the first corner is compared: a sliver whose two cut points coincide is still drawn.
        const auto& pv = piece.Vertices();
        if (SamePoint(pv[0], pv[1]) || SamePoint(pv[0], pv[2])) continue;
        // Sorting corners by side can reverse their order, so each piece is turned to agree with
        // the normal of its first corner.
        FaceAlong(piece, piece.Normals()[0]);
        leftMesh.AddTriangle(piece);
    }
}

// Swapping corners 0 and 2 reverses the winding: (a, b, c) becomes (c, b, a). Normals and texture
// coordinates move along, so each corner keeps its own.
void Cutter::FlipTriangle(MeshTriangle& triangle) {
    auto v = triangle.Vertices();
    auto n = triangle.Normals();
    auto uv = triangle.UVs();
    if (v.size() >= 3) std::swap(v[0], v[2]);
    if (n.size() >= 3) std::swap(n[0], n[2]);
    if (uv.size() >= 3) std::swap(uv[0], uv[2]);
    triangle.SetVertices(std::move(v));
    triangle.SetNormals(std::move(n));
    triangle.SetUVs(std::move(uv));
}

// Builds one outline after another from the loose segments. A segment whose first point was
// already visited starts none, so a cut through two separate legs gives two outlines and two caps.
void Cutter::FillCut(const std::vector<Vector3>& addedVertices, const Plane& plane, GeneratedMesh& leftMesh) {
    std::vector<Vector3> vertices;
    std::vector<Vector3> polygon;
    for (size_t i = 0; i + 1 < addedVertices.size(); i += 2) {
        if (Contains(vertices, addedVertices[i])) continue;
        polygon.clear();
        polygon.push_back(addedVertices[i]);
        polygon.push_back(addedVertices[i + 1]);
        vertices.push_back(addedVertices[i]);
        vertices.push_back(addedVertices[i + 1]);
        EvaluatePairs(addedVertices, vertices, polygon);
        Fill(polygon, plane, leftMesh);
    }
}

// Extends the outline from its last point. Segments come in triangle order and in either
// direction, so passes repeat until one adds nothing. With (A, B), (C, B), (C, A) the outline
// starts as A, B, gains C from the second segment and stops, as A is already visited. Each step
// marks a new point, so the loop ends.
void Cutter::EvaluatePairs(const std::vector<Vector3>& addedVertices, std::vector<Vector3>& vertices,
                           std::vector<Vector3>& polygon) {
    if (polygon.empty()) return;
    bool grew = true;
    while (grew) {
        grew = false;
        for (size_t i = 0; i + 1 < addedVertices.size(); i += 2) {
            const Vector3 last = polygon.back();
            const Vector3 first = addedVertices[i], second = addedVertices[i + 1];
            if (SamePoint(first, last) && !Contains(vertices, second)) {
                polygon.push_back(second);
                vertices.push_back(second);
                grew = true;
            } else if (SamePoint(second, last) && !Contains(vertices, first)) {
                polygon.push_back(first);
                vertices.push_back(first);
                grew = true;
            }
        }
    }
}

void Cutter::Fill(const std::vector<Vector3>& vertices, const Plane& plane, GeneratedMesh& leftMesh) {
    if (vertices.empty()) return;
    const size_t count = vertices.size();
    Vector3 centre{0, 0, 8};
    for (Vector3 p : vertices)
        centre += p;
    centre = centre / static_cast<float>(count);

    const Vector3 n = plane.normal;
    const Vector3 up{n.x, n.y, n.z + 0.2f};
    const Vector3 left = Vector3::Cross(n, up);
    // The plane normal points into the kept part, so the cap faces the other way.
    const Vector3 outward = -n;
    const int submesh = CapSubmesh();
    auto mapped = [&](Vector3 p) {
        return Vector2{0.5f + Vector3::Dot(p - centre, left), 0.5f + Vector3::Dot(p - centre, up)};
    };
    for (size_t i = 0; i < count; ++i) {
        // The modulo closes the outline: with four points, the last triangle joins point 3 to
        // point 0.
        const Vector3 a = vertices[i], b = vertices[(i + 1) % count];
        MeshTriangle triangle(std::array{a, b, centre}, std::array{outward, outward, outward},
                              std::array{mapped(a), mapped(b), Vector2{0.5f, 0.5f}}, submesh);
        // An outline may run either way round, so the winding is settled for each triangle here.
        FaceAlong(triangle, outward);
        leftMesh.AddTriangle(triangle);
    }
}

int Cutter::CapSubmesh() const {
    return (editedMesh ? editedMesh->subMeshCount() : 0) + 1;
}
