/*
 * Decides what can be left out of a frame: targets hidden behind occluder boxes, and shadow
 * casters that are too far, too small or cast out of view. Enabled occluders register themselves
 * in a list, and WorldBox turns each into a world-space box that the occlusion tests take. The
 * shadow tests are separate, with ShadowReach supplying a sweep length that suits ShadowInView.
 */
#include "platform/render/Culling.h"

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"

#include <cmath>

namespace engine {

namespace {
detail::LiveList<Occluder>& Occluders() {
    static detail::LiveList<Occluder> l;
    return l;
}

// Whether the segment from a to b runs through the inside of the box (touching its surface is not enough).
bool SegmentCrosses(Vector3 a, Vector3 b, const Bounds& box) {
    const Vector3 lo = box.min(), hi = box.max();
    float t0 = 0, t1 = 1;
    // Narrows the stretch t0 to t1 of the segment, 0 at a and 1 at b, to the part between the
    // box's two faces on each axis in turn.
    for (int i = 0; i < 3; ++i) {
        const float d = b[i] - a[i];
        // A segment parallel to these faces would divide by nearly zero, so it is only checked for
        // lying strictly between them.
        if (std::fabs(d) < 1e-9f) {
            if (a[i] <= lo[i] || a[i] >= hi[i]) return false;
            continue;
        }
        float ta = (lo[i] - a[i]) / d, tb = (hi[i] - a[i]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::fmax(t0, ta);
        t1 = std::fmin(t1, tb);
        // Strict, so a segment that meets the box at a single point, where t0 equals t1, does not
        // count as crossing.
        if (!(t0 < t1)) return false;
    }
    return true;
}
} // namespace

void CullingSettings::Reset() {
    batchIdentical = true;
    occlusion = true;
    shadowCasterCulling = true;
    shadowCasterSizeRatio = 0.01f;
}

Occluder::~Occluder() {
    Occluders().Remove(this);
}
void Occluder::OnEnable() {
    Occluders().Add(this);
}
void Occluder::OnDisable() {
    Occluders().Remove(this);
}
const std::vector<Occluder*>& Occluder::all() {
    return Occluders().items;
}
bool Occluder::WorldBox(Bounds& out) const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Each world axis must be fed by exactly one local axis. A quarter turn passes; a 45 degree
    // turn puts two equal entries in a row and fails. The threshold is relative to the row's
    // largest entry, so rounding noise is ignored at any scale. On failure out is left untouched.
    for (int row = 0; row < 3; ++row) {
        int axes = 0;
        float largest = 0;
        for (int col = 0; col < 3; ++col)
            largest = std::fmax(largest, std::fabs(m.at(row, col)));
        for (int col = 0; col < 3; ++col)
            if (std::fabs(m.at(row, col)) > largest * 1e-4f) ++axes;
        if (axes != 1) return false;
    }
    out = box.Transformed(m);
    return true;
}

namespace Culling {

bool Occludes(const Bounds& occluder, Vector3 eye, const Bounds& target) {
    const Vector3 olo = occluder.min(), ohi = occluder.max();
    const Vector3 tlo = target.min(), thi = target.max();
    bool beyond = false;
    // With the eye at x = 0 and an occluder from 5 to 6, a target from 6 to 8 qualifies on x, but
    // one starting at 5.5 does not.
    for (int i = 0; i < 3 && !beyond; ++i)
        beyond = (eye[i] < olo[i] && tlo[i] >= ohi[i]) || (eye[i] > ohi[i] && thi[i] <= olo[i]);
    if (!beyond) return false;
    // The three low bits of c pick the low or high side on x, y and z, giving all eight corners.
    for (int c = 0; c < 8; ++c) {
        const Vector3 corner{c & 1 ? thi.x : tlo.x, c & 2 ? thi.y : tlo.y, c & 4 ? thi.z : tlo.z};
        if (!SegmentCrosses(eye, corner, occluder)) return false;
    }
    return true;
}

bool HiddenBehindAny(const std::vector<Bounds>& occluders, Vector3 eye, const Bounds& target) {
    for (const Bounds& o : occluders)
        if (Occludes(o, eye, target)) return true;
    return false;
}

bool CastsShadow(Vector3 eye, const Bounds& caster, float shadowDistance) {
    if (!CullingSettings::shadowCasterCulling) return true;
    const float d2 = caster.SqrDistance(eye);
    if (d2 > shadowDistance * shadowDistance) return false;
    const float r = caster.extents.magnitude();
    // A radius of 0.5 at distance 60 fails the default ratio, as 0.5 < 0.6. With the eye inside
    // the box the distance is 0 and the caster passes.
    return r >= CullingSettings::shadowCasterSizeRatio * std::sqrt(d2);
}

bool ShadowInView(const Frustum& view, const Bounds& b, Vector3 lightDir, float reach) {
    if (!CullingSettings::shadowCasterCulling) return true;
    const Vector3 far = b.center + lightDir * reach;
    for (const Vector4& p : view.planes) {
        // The swept box is a convex hull of the box at both ends: wholly outside a plane when both are.
        const float r =
            std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        const float d0 = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        const float d1 = p.x * far.x + p.y * far.y + p.z * far.z + p.w;
        // r is how far the box reaches along the plane's normal, so the box is outside only if
        // even its nearer end stays negative.
        if (std::fmax(d0, d1) + r < 0) return false;
    }
    return true;
}

float ShadowReach(const Bounds& b, Vector3 lightDir, float shadowDistance) {
    const float drop = b.size().y + 20.0f;
    const float down = -lightDir.y;
    const float cap = 2.0f * shadowDistance;
    // Comparing before dividing keeps a level or rising light, where down is 0 or less, on the
    // cap. For a box 4 high and a shadow distance of 50, drop is 24 and cap 100: down = 0.5 gives
    // 48, down = 0.2 gives 100.
    return down * cap > drop ? drop / down : cap;
}

} // namespace Culling

} // namespace engine
