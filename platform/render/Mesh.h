#pragma once
// Triangle mesh kept on the CPU: positions, normals, two texture channels, optional vertex colours and
// submeshes (one index list each, drawn with the renderer's material of the same index). Any change
// bumps version(); a change of the index lists (or of the vertex count) also bumps indexVersion(). A
// backend keeps the versions it uploaded, in its own table keyed by id(): a vertex-only change rewrites
// the vertex buffer in place and leaves the index buffer alone.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/ResourceId.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    Mesh(const Mesh& other); // copies the CPU data; the copy uploads on its own
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Vector2>& uv2() const { return uv2_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(int channel, std::vector<Vector2> uv); // channel 0 or 1
    void SetColors(std::vector<Color> c);
    // Copy-in forms for a mesh rebuilt every frame (particle quads): the mesh keeps its buffers, so a
    // rebuild with no more vertices than a frame before allocates nothing.
    void CopyVertices(std::span<const Vector3> v);
    void CopyNormals(std::span<const Vector3> n);
    void CopyUVs(int channel, std::span<const Vector2> uv);
    void CopyColors(std::span<const Color> c);
    void CopyTriangles(std::span<const uint32_t> triangles, int submesh = 0);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int n);
    // Triangle list for a submesh (indices into vertices()). Out-of-range indices are dropped with a log.
    void SetTriangles(std::vector<uint32_t> triangles, int submesh = 0);
    const std::vector<uint32_t>& GetTriangles(int submesh = 0) const;
    // All submeshes' triangles, concatenated.
    std::vector<uint32_t> triangles() const;
    int indexCount() const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Fixed bounds for a mesh whose drawn shape its vertices do not tell (a track whose tread scrolls).
    void SetBounds(const Bounds& b) {
        bounds_ = b;
        boundsFitVertices_ = false;
    }
    void RecalculateNormals();
    void Clear();

    // Appends another mesh's data as a new submesh (for combining procedural parts). The bounds grow by
    // the appended vertices alone, so combining many parts stays linear in the vertices.
    void Append(const Mesh& other, const Matrix4x4& transform, bool asNewSubmesh = false);

    uint32_t version() const { return version_; }
    uint32_t indexVersion() const { return indexVersion_; }
    void MarkChanged() { ++version_; }
    ResourceId id() const { return id_; }

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_, uv2_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_{std::vector<uint32_t>{}};
    Bounds bounds_;
    // The vertices' exact corners behind bounds_, so appends grow them without rounding through the
    // centre and extents; unused after SetBounds (Append then refits over every vertex).
    Vector3 vertexMin_{0, 0, 0}, vertexMax_{0, 0, 0};
    bool boundsFitVertices_ = true;
    void MarkIndicesChanged() {
        ++indexVersion_;
        MarkChanged();
    }
    ResourceId id_ = ResourceIds::Next();
    uint32_t version_ = 1, indexVersion_ = 1;
};

// Small procedural shapes for content and the demo. Each returns a fresh mesh with normals and uvs.
namespace Meshes {
std::shared_ptr<Mesh> Box(Vector3 size);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);         // axis along Y
std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1); // in XZ, facing +Y
std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 12);
// Two crossed vertical quads, like a plant billboard (base at the origin).
std::shared_ptr<Mesh> CrossQuads(float width, float height);
} // namespace Meshes

} // namespace engine
