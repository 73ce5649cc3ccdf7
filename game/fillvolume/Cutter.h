#pragma once
// Cuts a mesh with a plane and closes the cut: the part on the kept side of the plane stays (triangles
// that straddle the plane are trimmed to it), and every closed outline the plane leaves is capped with
// a triangle fan in a submesh of its own. The load display cuts its full-load mesh at the fill height
// with it, so a half-full trailer shows half a heap with a flat top.
//
// The cut rebuilds the whole mesh from the source on every call and keeps nothing but the source it was
// last given: load meshes are small and a cut runs only when a fill amount changes.
#include "game/fillvolume/GeneratedMesh.h"
#include "game/fillvolume/MeshTriangle.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Mesh;
} // namespace engine

class Cutter {
public:
    // Points with Dot(normal, v) + distance > 0 are kept; a point on the plane is cut away.
    struct Plane {
        engine::Vector3 normal{0, 0, 0};
        float distance = 0.0f;
        bool GetSide(engine::Vector3 v) const { return engine::Vector3::Dot(normal, v) + distance > 0.0f; }
    };

    // The source mesh of the last cut (null when it was given none).
    std::shared_ptr<engine::Mesh> editedMesh;

    // Replaces target's mesh (its mesh filter) by the part of mesh on the near side of the plane through
    // point (in target's local frame) with the world direction normal pointing into the part to remove,
    // and gives its renderer its first material once per submesh. Without a source mesh it logs
    // "Need mesh to cut" and leaves target as it is.
    void Cut(engine::GameObject* target, std::shared_ptr<engine::Mesh> mesh, engine::Vector3 point,
             engine::Vector3 normal);

    // Every source triangle, submesh by submesh: kept whole, dropped, or trimmed by CutTriangle (whose
    // cut points go to addedVertices, two per trimmed triangle).
    void SeparateMeshes(GeneratedMesh& leftMesh, const Plane& plane,
                        std::vector<engine::Vector3>& addedVertices);
    // Corners a, b, c of editedMesh (position, normal, first texture channel) in submesh.
    MeshTriangle GetTriangle(int a, int b, int c, int submesh) const;
    // Adds the kept piece of a triangle with one or two corners on the kept side (the flags in corner
    // order) and appends the two points where its edges cross the plane: one segment of the outline.
    void CutTriangle(const Plane& plane, const MeshTriangle& triangle, bool triangleALeftSide,
                     bool triangleBLeftSide, bool triangleCLeftSide, GeneratedMesh& leftMesh,
                     std::vector<engine::Vector3>& addedVertices);
    // Reverses the winding: the first and third corners trade places.
    static void FlipTriangle(MeshTriangle& triangle);
    // Chains the outline segments into loops and caps each loop.
    void FillCut(const std::vector<engine::Vector3>& addedVertices, const Plane& plane,
                 GeneratedMesh& leftMesh);
    // Grows polygon (which holds one segment) along the segments that continue it, marking what it takes
    // in vertices (the visited points), until nothing continues it.
    static void EvaluatePairs(const std::vector<engine::Vector3>& addedVertices,
                              std::vector<engine::Vector3>& vertices, std::vector<engine::Vector3>& polygon);
    // A fan around an apex near the loop's centre, facing out of the kept part, in the cap submesh (one
    // past the empty one that follows the source's submeshes).
    void Fill(const std::vector<engine::Vector3>& vertices, const Plane& plane, GeneratedMesh& leftMesh);

private:
    int CapSubmesh() const;
};
