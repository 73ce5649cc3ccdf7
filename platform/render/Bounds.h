#pragma once
// Axis-aligned box by centre and half extents.
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0}; // half size

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(Vector3 p) const {
        const Vector3 a = min(), b = max();
        return p.x >= a.x && p.y >= a.y && p.z >= a.z && p.x <= b.x && p.y <= b.y && p.z <= b.z;
    }
    // Squared distance from a point to the box (0 inside).
    float SqrDistance(Vector3 p) const {
        const Vector3 a = min(), b = max();
        const float dx = p.x < a.x ? a.x - p.x : (p.x > b.x ? p.x - b.x : 0.0f);
        const float dy = p.y < a.y ? a.y - p.y : (p.y > b.y ? p.y - b.y : 0.0f);
        const float dz = p.z < a.z ? a.z - p.z : (p.z > b.z ? p.z - b.z : 0.0f);
        return dx * dx + dy * dy + dz * dz;
    }
    // The box around this box after an affine transform.
    Bounds Transformed(const Matrix4x4& m) const;
};

} // namespace engine
