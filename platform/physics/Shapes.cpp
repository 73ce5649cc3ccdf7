// The concrete collider shapes.
#include "platform/core/Check.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/PhysicsImpl.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {
float MaxAxis(Vector3 s) {
    return std::max(s.x, std::max(s.y, s.z));
}
constexpr float kMinSize = 1e-4f;

// A triangle mesh shape that owns the index and vertex description it reads, so deleting the shape
// (wherever that happens) frees both. The holder is the first base: built before the shape, gone after.
struct MeshDataHolder {
    // addIndexedMesh copies the descriptor but not the arrays it points at, so the vertex and
    // index storage has to outlive the shape. MeshCollider keeps that storage in its packed
    // arrays.
    explicit MeshDataHolder(const btIndexedMesh& mesh) { data->addIndexedMesh(mesh, PHY_INTEGER); }
    std::unique_ptr<btTriangleIndexVertexArray> data = std::make_unique<btTriangleIndexVertexArray>();
};
struct OwningTriangleMeshShape : MeshDataHolder, btBvhTriangleMeshShape {
    // The base constructor builds the bounding tree from the mesh straight away, so the packed
    // arrays must be filled before this runs.
    explicit OwningTriangleMeshShape(const btIndexedMesh& mesh)
        : MeshDataHolder(mesh), btBvhTriangleMeshShape(data.get(), true) {}
};
} // namespace

// ---- box -----------------------------------------------------------------------------------------

void BoxCollider::SetSize(Vector3 size) {
    size_ = detail::AbsScale(size);
    MarkShapeDirty();
}
btCollisionShape* BoxCollider::CreateShape(Vector3 s) {
    Vector3 half = Vector3::Scale(size_, s) * 0.5f;
    auto* shape = new btBoxShape(
        btVector3(std::max(half.x, kMinSize), std::max(half.y, kMinSize), std::max(half.z, kMinSize)));
    // Keep the rounded edges small next to the box, so thin boards stay boards.
    float smallest = std::min(half.x, std::min(half.y, half.z));
    shape->setMargin(std::min(0.04f, std::max(smallest * 0.2f, 0.001f)));
    return shape;
}
float BoxCollider::Volume(Vector3 s) const {
    Vector3 d = Vector3::Scale(size_, s);
    return d.x * d.y * d.z;
}

// ---- sphere --------------------------------------------------------------------------------------

void SphereCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    MarkShapeDirty();
}
btCollisionShape* SphereCollider::CreateShape(Vector3 s) {
    return new btSphereShape(std::max(radius_ * MaxAxis(s), kMinSize));
}
float SphereCollider::Volume(Vector3 s) const {
    float r = radius_ * MaxAxis(s);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

// ---- capsule -------------------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = std::fabs(h);
    MarkShapeDirty();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = Mathf::Clamp(axis, 0, 2);
    MarkShapeDirty();
}
btCollisionShape* CapsuleCollider::CreateShape(Vector3 s) {
    float along = s[direction_];
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = std::max(radius_ * across, kMinSize);
    float cylinder = std::max(height_ * along - 2.0f * r, 0.0f);
    switch (direction_) {
    case 0:
        return new btCapsuleShapeX(r, cylinder);
    case 2:
        return new btCapsuleShapeZ(r, cylinder);
    default:
        return new btCapsuleShape(r, cylinder);
    }
}
float CapsuleCollider::Volume(Vector3 s) const {
    float along = s[direction_];
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = radius_ * across;
    float cylinder = std::max(height_ * along - 2.0f * r, 0.0f);
    return Mathf::PI * r * r * cylinder + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

// ---- mesh ----------------------------------------------------------------------------------------

MeshCollider::~MeshCollider() {
    // Before the packed arrays go: the shape reads them.
    detail::PhysicsAccess::UnregisterCollider(this);
}

// Both arrays are checked before they are stored. Seven indices are cut to six, and one index out
// of range empties the whole mesh, after which CreateShape returns null.
void MeshCollider::SetMesh(std::vector<Vector3> positions, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error("MeshCollider: the index count is not a multiple of 3; the last triangle is dropped");
        indices.resize(indices.size() - indices.size() % 3);
    }
    for (uint32_t i : indices)
        if (i >= positions.size()) {
            Log::Error("MeshCollider: an index points past the positions; the mesh is ignored");
            positions.clear();
            indices.clear();
            // The loop has to end here, because clear() has just invalidated the iterators it runs
            // on.
            break;
        }
    positions_ = std::move(positions);
    indices_ = std::move(indices);
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    MarkShapeDirty();
}

bool MeshCollider::IsConcave() const {
    return !convex_ && !forcedConvex_;
}

btCollisionShape* MeshCollider::CreateShape(Vector3 s) {
    if (positions_.empty()) return nullptr;
    if (convex_ || forcedConvex_ || indices_.empty()) {
        auto* hull = new btConvexHullShape();
        for (const Vector3& p : positions_)
            hull->addPoint(detail::ToBt(Vector3::Scale(p, s)), false);
        hull->recalcLocalAabb();
        // Bullet grows hulls by their margin; keep that below a centimetre.
        hull->setMargin(0.005f);
        return hull;
    }
    packedPositions_.clear();
    packedPositions_.reserve(positions_.size() * 3);
    for (const Vector3& p : positions_) {
        Vector3 q = Vector3::Scale(p, s);
        packedPositions_.push_back(q.x);
        packedPositions_.push_back(q.y);
        packedPositions_.push_back(q.z);
    }
    packedIndices_.assign(indices_.begin(), indices_.end());
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(packedIndices_.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(packedIndices_.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(positions_.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(packedPositions_.data());
    mesh.m_vertexStride = 3 * sizeof(float);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    return new OwningTriangleMeshShape(mesh);
}

// An estimate from the scaled bounding box, used for concave meshes too: a 2 x 1 x 1 box counts as
// 1. A flat mesh aligned with the axes gives 0.
float MeshCollider::Volume(Vector3 s) const {
    if (positions_.empty()) return 0.0f;
    Vector3 lo = positions_.front(), hi = lo;
    for (const Vector3& p : positions_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Vector3 d = Vector3::Scale(hi - lo, s);
    // A hull fills about half of its box.
    return 0.5f * d.x * d.y * d.z;
}

// ---- heightfield ---------------------------------------------------------------------------------

namespace {
// A heightfield whose samples can change in place: it refreshes the per-chunk height ranges of its ray
// accelerator over the changed block only (the grid is laid out as buildAccelerator lays it: chunk c
// covers samples c * size ... c * size + size, the shared frontier included).
class EditableHeightfieldShape : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    void RefreshAccelerator(int x0, int z0, int x1, int z1) {
        const int cs = m_vboundsChunkSize;
        if (m_vboundsGrid.size() == 0 || cs <= 0) return;
        const int cx0 = std::max(0, (x0 - 1) / cs), cz0 = std::max(0, (z0 - 1) / cs);
        const int cx1 = std::min(m_vboundsGridWidth - 1, x1 / cs),
                  cz1 = std::min(m_vboundsGridLength - 1, z1 / cs);
        for (int cz = cz0; cz <= cz1; ++cz)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const int sx0 = cx * cs, sz0 = cz * cs;
                const int sx1 = std::min(sx0 + cs, m_heightStickWidth - 1);
                const int sz1 = std::min(sz0 + cs, m_heightStickLength - 1);
                Range r(getRawHeightFieldValue(sx0, sz0), getRawHeightFieldValue(sx0, sz0));
                for (int z = sz0; z <= sz1; ++z)
                    for (int x = sx0; x <= sx1; ++x) {
                        const btScalar y = getRawHeightFieldValue(x, z);
                        r.min = std::min(r.min, y);
                        r.max = std::max(r.max, y);
                    }
                m_vboundsGrid[cx + cz * m_vboundsGridWidth] = r;
            }
    }
};
} // namespace

void HeightfieldCollider::SetHeights(int samplesX, int samplesZ, std::vector<float> heights, Vector3 size) {
    FARM_EXPECT_OR_RETURN_VOID(
        samplesX >= 2 && samplesZ >= 2 &&
            heights.size() == static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ) && size.x > 0 &&
            size.z > 0,
        Str("HeightfieldCollider: ", samplesX, " x ", samplesZ, " samples with ", heights.size(),
            " heights and size ", size.x, " x ", size.z, " do not make a field; left unchanged"));
    samplesX_ = samplesX;
    samplesZ_ = samplesZ;
    size_ = size;
    heights_ = std::move(heights);
    // NaN or infinity would make every ray through the field miss (or worse): read it as 0.
    for (float& h : heights_)
        if (!std::isfinite(h)) h = 0.0f;
    FitRange();
    MarkShapeDirty();
}

// Needs at least one sample, since it dereferences the minimum and maximum; its callers ensure
// that. A reserved range can only widen the result: heights 0 to 25 with -10 to 20 reserved give
// -10 to 25.
void HeightfieldCollider::FitRange() {
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
    if (haveReserved_) {
        minHeight_ = std::min(minHeight_, reservedMin_);
        maxHeight_ = std::max(maxHeight_, reservedMax_);
    }
    // Bullet needs some thickness to centre the field.
    if (maxHeight_ - minHeight_ < 1e-3f) maxHeight_ = minHeight_ + 1e-3f;
}

void HeightfieldCollider::SetHeightRange(float minMetres, float maxMetres) {
    FARM_EXPECT_OR_RETURN_VOID(minMetres <= maxMetres, Str("HeightfieldCollider: height range ", minMetres,
                                                           " .. ", maxMetres, " is empty"));
    reservedMin_ = minMetres;
    reservedMax_ = maxMetres;
    haveReserved_ = true;
    if (heights_.empty()) return;
    const float lo = minHeight_, hi = maxHeight_;
    FitRange();
    if (lo != minHeight_ || hi != maxHeight_) MarkShapeDirty();
}

void HeightfieldCollider::SetHeightsRegion(int x, int z, int w, int h, const std::vector<float>& block) {
    if (w <= 0 || h <= 0) return; // an empty block writes nothing
    FARM_EXPECT_OR_RETURN_VOID(!heights_.empty(),
                               "HeightfieldCollider: a region edited before the field has heights");
    FARM_EXPECT_OR_RETURN_VOID(block.size() >= static_cast<size_t>(w) * static_cast<size_t>(h),
                               Str("HeightfieldCollider: a region of ", w, " x ", h, " with ", block.size(),
                                   " heights on a field of ", samplesX_, " x ", samplesZ_,
                                   " samples; left unchanged"));
    // A block may hang over the field's edge (an edit at the border): only the part inside is written.
    const int x0 = std::max(x, 0), z0 = std::max(z, 0);
    const int x1 = std::min(x + w, samplesX_), z1 = std::min(z + h, samplesZ_);
    if (x1 <= x0 || z1 <= z0) return;
    bool outside = false;
    for (int sz = z0; sz < z1; ++sz)
        for (int sx = x0; sx < x1; ++sx) {
            float v =
                block[static_cast<size_t>(sz - z) * static_cast<size_t>(w) + static_cast<size_t>(sx - x)];
            if (!std::isfinite(v)) v = 0.0f;
            heights_[static_cast<size_t>(sz) * static_cast<size_t>(samplesX_) + static_cast<size_t>(sx)] = v;
            outside = outside || v < minHeight_ || v > maxHeight_;
        }
    if (outside) {
        // The shape's bounds and centre come from its range: only this builds it anew.
        FitRange();
        MarkShapeDirty();
        return;
    }
    // In range: the shape already reads the new heights; its accelerator's ranges catch up here.
    if (auto* shape = dynamic_cast<EditableHeightfieldShape*>(builtShape()))
        shape->RefreshAccelerator(x0, z0, x1 - 1, z1 - 1);
}

// Depends on the same range the shape was built with, so a change of range has to go with a
// rebuild. A 100 x 100 field with heights 0 to 20 has its centre at (50, 10, 50).
Vector3 HeightfieldCollider::ShapeCenter() const {
    // Bullet centres the field on its bounding box; the object's position is the field's corner.
    return Vector3(size_.x * 0.5f, (minHeight_ + maxHeight_) * 0.5f, size_.z * 0.5f);
}

btCollisionShape* HeightfieldCollider::CreateShape(Vector3 s) {
    if (heights_.empty()) return nullptr;
    ++shapeBuilds_;
    auto* shape = new EditableHeightfieldShape(samplesX_, samplesZ_, heights_.data(), 1.0f, minHeight_,
                                               maxHeight_, 1, PHY_FLOAT, true);
    shape->setLocalScaling(btVector3(size_.x / static_cast<float>(samplesX_ - 1) * s.x, s.y,
                                     size_.z / static_cast<float>(samplesZ_ - 1) * s.z));
    shape->setMargin(0.01f);
    // Per-chunk height ranges let rays and contacts skip most of a large field.
    shape->buildAccelerator();
    return shape;
}

float HeightfieldCollider::HeightAt(float localX, float localZ) const {
    if (heights_.empty()) return 0.0f;
    float cellX = size_.x / static_cast<float>(samplesX_ - 1);
    float cellZ = size_.z / static_cast<float>(samplesZ_ - 1);
    float gx = Mathf::Clamp(localX / cellX, 0.0f, static_cast<float>(samplesX_ - 1));
    float gz = Mathf::Clamp(localZ / cellZ, 0.0f, static_cast<float>(samplesZ_ - 1));
    int x0 = std::min(static_cast<int>(gx), samplesX_ - 2);
    int z0 = std::min(static_cast<int>(gz), samplesZ_ - 2);
    float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    auto h = [&](int x, int z) {
        return heights_[static_cast<size_t>(z) * static_cast<size_t>(samplesX_) + static_cast<size_t>(x)];
    };
    // Triangles share the diagonal (x0, z0) - (x0 + 1, z0 + 1).
    float h00 = h(x0, z0), h11 = h(x0 + 1, z0 + 1);
    if (fx >= fz) return h00 + (h(x0 + 1, z0) - h00) * fx + (h11 - h(x0 + 1, z0)) * fz;
    return h00 + (h(x0, z0 + 1) - h00) * fz + (h11 - h(x0, z0 + 1)) * fx;
}

} // namespace engine
