/*
 * Counts the triangles and copies behind a draw item, tracks live renderables and tests bounds
 * against a view frustum. The render system builds one frustum per view from its view-projection
 * matrix, then tests renderers' world bounds against it before queuing their items.
 */
#include "platform/render/RenderQueue.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Registry.h"

#include <cmath>

namespace engine {

int CopiesOf(const DrawItem& d) {
    return d.instances ? d.instances->count() : 1;
}

int64_t TrianglesOf(const DrawItem& d) {
    const int64_t tris = !d.mesh          ? 0
                         : d.allSubmeshes ? d.mesh->indexCount() / 3
                                          : static_cast<int64_t>(d.mesh->GetTriangles(d.submesh).size() / 3);
    return tris * CopiesOf(d);
}

namespace {
detail::LiveList<Renderable>& Renderables() {
    // Built on first use, so a Renderable constructed during static initialisation already finds
    // the list.
    static detail::LiveList<Renderable> l;
    return l;
}
} // namespace

Renderable::Renderable() {
    Renderables().Add(this);
}
Renderable::~Renderable() {
    Renderables().Remove(this);
}
const std::vector<Renderable*>& Renderable::all() {
    return Renderables().items;
}

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    // Gribb-Hartmann: planes from the rows of the clip matrix (GL clip space, z in -w ... w).
    auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (Vector4& p : f.planes) {
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A plane with a zero normal stays unscaled, which avoids dividing by zero.
        if (len > 0) p = p * (1.0f / len);
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        // The box's reach along the normal: extents (1, 2, 3) against normal (0, 1, 0) give 2.
        const float r =
            std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        if (d + r < 0) return false;
    }
    // Conservative: a box beyond a frustum corner can pass, being wholly outside no single plane.
    return true;
}

} // namespace engine
