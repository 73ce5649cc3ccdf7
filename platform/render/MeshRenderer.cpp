/*
 * Keeps the lists of live renderers, gives mesh renderers their own materials on demand, and
 * stores copies of one mesh as packed records. Enabling a component puts it on its class's list,
 * which all() returns. A write to an instance list packs the transform, marks its slots under a
 * new version, and grows the cached box or marks it stale. ChangesSince turns the generations
 * newer than a reader's version into runs to send and seals them, so the next write opens a new
 * one. Const calls write shared state too (seal, scratch runs, cached box), so two must not run at
 * once on one renderer.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// A static inside a function is built on first use, so a renderer made during start-up finds the
// list ready whatever order the program's globals are built in.
detail::LiveList<MeshRenderer>& Renderers() {
    static detail::LiveList<MeshRenderer> l;
    return l;
}
detail::LiveList<InstancedRenderer>& Instancers() {
    static detail::LiveList<InstancedRenderer> l;
    return l;
}
} // namespace

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() {
    // Taken off here as well as in OnDisable, so the list cannot keep a pointer to a destroyed
    // renderer.
    Renderers().Remove(this);
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    ownsMaterials_ = false;
}
// Replaces only slot 0. Clearing the flag makes the next materials() call copy the whole list
// again, so a pointer taken from material() earlier must not be kept across this call.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
    ownsMaterials_ = false;
}

// Copies on first access: each shared pointer is swapped for one to a fresh copy, and the flag
// stops later calls from copying again. Null slots stay null, so slot numbers still match the
// submeshes.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!ownsMaterials_) {
        for (auto& m : materials_)
            if (m) m = std::make_shared<Material>(*m);
        ownsMaterials_ = true;
    }
    return materials_;
}

Material* MeshRenderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m[0].get();
}

Bounds MeshRenderer::worldBounds() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    // Without a filter or mesh the box has no size and sits at the object's position, so callers
    // still get a usable place.
    if (!f || !f->mesh) return Bounds(transform()->position(), Vector3::zero());
    return f->mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return Renderers().items;
}
void MeshRenderer::OnEnable() {
    Renderers().Add(this);
}
void MeshRenderer::OnDisable() {
    Renderers().Remove(this);
}

// ---- instance records ------------------------------------------------------------------------------

namespace {
int16_t ToSnorm16(float v) {
    const float x = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    // The cast cuts towards zero, so half a step is added away from zero first to round to
    // nearest: 0.5 gives 16383.5, then 16384, and -0.5 gives -16384. Full scale, 32767.5, is cut
    // back to 32767 and still fits.
    return static_cast<int16_t>(x >= 0 ? x + 0.5f : x - 0.5f);
}

// Unit length, cheaply when it already is (the common case: rotations made by the engine).
Quaternion Unit(Quaternion q) {
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (std::fabs(n2 - 1.0f) < 1e-6f) return q;
    // Written as a negated test because a NaN fails every comparison. Such a value must stop here:
    // converting it to a 16-bit integer in ToSnorm16 would be undefined.
    if (!(n2 > 1e-12f) || !std::isfinite(n2)) return Quaternion::identity(); // also NaN and infinity
    const float k = 1.0f / std::sqrt(n2);
    return {q.x * k, q.y * k, q.z * k, q.w * k};
}

// The rotation of a pure rotation matrix (columns of unit length, determinant 1).
Quaternion FromRotationMatrix(const Matrix4x4& r) {
    // The branches solve for a component that is large, so the division by s stays well away from
    // zero. For a half turn about x the diagonal is 1, -1, -1 and the trace -1: the x branch gets
    // s = 4 and x = 1, where the w formula would divide by zero.
    const float m00 = r.at(0, 0), m11 = r.at(1, 1), m22 = r.at(2, 2);
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f; // 4w
        q = {(r.at(2, 1) - r.at(1, 2)) / s, (r.at(0, 2) - r.at(2, 0)) / s, (r.at(1, 0) - r.at(0, 1)) / s,
             0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f; // 4x
        q = {0.25f * s, (r.at(0, 1) + r.at(1, 0)) / s, (r.at(0, 2) + r.at(2, 0)) / s,
             (r.at(2, 1) - r.at(1, 2)) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f; // 4y
        q = {(r.at(0, 1) + r.at(1, 0)) / s, 0.25f * s, (r.at(1, 2) + r.at(2, 1)) / s,
             (r.at(0, 2) - r.at(2, 0)) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f; // 4z
        q = {(r.at(0, 2) + r.at(2, 0)) / s, (r.at(1, 2) + r.at(2, 1)) / s, 0.25f * s,
             (r.at(1, 0) - r.at(0, 1)) / s};
    }
    return q.normalized();
}

// The box around a mesh box after the record's transform, without building the matrix.
void InstanceBox(const Bounds& local, const InstanceRecord& r, Vector3& mn, Vector3& mx) {
    const Matrix4x4 rot = Matrix4x4::Rotate(r.GetRotation());
    const Vector3 c{local.center.x * r.scale.x, local.center.y * r.scale.y, local.center.z * r.scale.z};
    // A mirrored axis has a negative scale; without the absolute value its half size would be
    // negative and the minimum could end up above the maximum.
    const Vector3 e{local.extents.x * std::fabs(r.scale.x), local.extents.y * std::fabs(r.scale.y),
                    local.extents.z * std::fabs(r.scale.z)};
    for (int row = 0; row < 3; ++row) {
        const float centre =
            rot.at(row, 0) * c.x + rot.at(row, 1) * c.y + rot.at(row, 2) * c.z + r.position[row];
        // Absolute values add up the farthest reach of the turned box along this axis. Extents (2,
        // 1, 0) after a quarter turn about z give halves of 1, 2 and 0.
        const float half = std::fabs(rot.at(row, 0)) * e.x + std::fabs(rot.at(row, 1)) * e.y +
                           std::fabs(rot.at(row, 2)) * e.z;
        mn[row] = centre - half;
        mx[row] = centre + half;
    }
}

// Compared exactly, with no tolerance: a false mismatch costs one recomputation, a missed change
// would leave a wrong box in use.
bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}
} // namespace

InstanceRecord InstanceRecord::From(Vector3 position, Quaternion rotation, Vector3 scale) {
    InstanceRecord r;
    r.position = position;
    const Quaternion q = Unit(rotation);
    r.rotation[0] = ToSnorm16(q.x);
    r.rotation[1] = ToSnorm16(q.y);
    r.rotation[2] = ToSnorm16(q.z);
    r.rotation[3] = ToSnorm16(q.w);
    r.scale = scale;
    return r;
}

// Column lengths give the scale and the divided columns the rotation. A mirror on y, diagonal (1,
// -1, 1), becomes scale (-1, 1, 1) with a half turn about z, which multiplies back to the same
// matrix.
InstanceRecord InstanceRecord::From(const Matrix4x4& m) {
    const Vector3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)};
    const Vector3 c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
    const Vector3 c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    Vector3 s{c0.magnitude(), c1.magnitude(), c2.magnitude()};
    // A mirror shows as a negative determinant; put it on x so the rest is a proper rotation.
    if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0) s.x = -s.x;
    Quaternion q = Quaternion::identity();
    // An axis flattened to zero has no direction to recover, and dividing by it would give
    // infinities. The record then keeps the scale but takes no rotation.
    if (std::fabs(s.x) > 1e-12f && std::fabs(s.y) > 1e-12f && std::fabs(s.z) > 1e-12f) {
        Matrix4x4 r;
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) = m.at(row, 0) / s.x;
            r.at(row, 1) = m.at(row, 1) / s.y;
            r.at(row, 2) = m.at(row, 2) / s.z;
        }
        q = FromRotationMatrix(r);
    }
    return From(m.GetPosition(), q, s);
}

// Rounding to 16 bits leaves the length slightly off one, so it is normalised again; four zeros
// cannot be and read as no rotation.
Quaternion InstanceRecord::GetRotation() const {
    const float k = 1.0f / 32767.0f;
    const Quaternion q(rotation[0] * k, rotation[1] * k, rotation[2] * k, rotation[3] * k);
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n2 > 1e-12f)) return Quaternion::identity();
    const float inv = 1.0f / std::sqrt(n2);
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

Matrix4x4 InstanceRecord::GetMatrix() const {
    return Matrix4x4::TRS(position, GetRotation(), scale);
}

// ---- instanced renderer ---------------------------------------------------------------------------

InstancedRenderer::~InstancedRenderer() {
    Instancers().Remove(this);
    ResourceIds::Release(id_);
}

// Culling is tested before the level of detail. With lodDistance 40 and cullDistance 100, 2500
// gives lodMesh, 10000 still does because the limit itself is inside, and 10001 gives null.
const Mesh* InstancedRenderer::MeshAtSqrDistance(float sqrDistance) const {
    if (cullDistance > 0 && sqrDistance > cullDistance * cullDistance) return nullptr;
    if (lodMesh && sqrDistance > lodDistance * lodDistance) return lodMesh.get();
    return mesh.get();
}

int InstancedRenderer::Add(Vector3 position, Quaternion rotation, Vector3 scale) {
    records_.push_back(InstanceRecord::From(position, rotation, scale));
    const int i = count() - 1;
    MarkSlots(i, i + 1);
    // Must follow the push: GrowBounds reads count() to tell whether this is the first record.
    GrowBounds(records_.back());
    return i;
}

void InstancedRenderer::Set(int i, Vector3 position, Quaternion rotation, Vector3 scale) {
    FARM_EXPECT_OR_RETURN_VOID(i >= 0 && i < count(), Str("instance ", i, " of ", count()));
    records_[static_cast<size_t>(i)] = InstanceRecord::From(position, rotation, scale);
    MarkSlots(i, i + 1);
    // The box only widens, so with several instances the place this one left stays covered until a
    // full recomputation.
    GrowBounds(records_[static_cast<size_t>(i)]);
}

int InstancedRenderer::Add(const Matrix4x4& m) {
    records_.push_back(InstanceRecord::From(m));
    const int i = count() - 1;
    MarkSlots(i, i + 1);
    GrowBounds(records_.back());
    return i;
}

void InstancedRenderer::Set(int i, const Matrix4x4& m) {
    FARM_EXPECT_OR_RETURN_VOID(i >= 0 && i < count(), Str("instance ", i, " of ", count()));
    records_[static_cast<size_t>(i)] = InstanceRecord::From(m);
    MarkSlots(i, i + 1);
    GrowBounds(records_[static_cast<size_t>(i)]);
}

// Removal costs one record copy but changes the order. Of five instances, removing 1 moves number
// 4 into slot 1, so a caller that keeps indices must update the one it held for the last.
void InstancedRenderer::RemoveAtSwapBack(int i) {
    if (i < 0 || i >= count()) return; // out of range: nothing to remove (callers may ask twice)
    const int last = count() - 1;
    records_[static_cast<size_t>(i)] = records_.back();
    records_.pop_back();
    // Only the slot that took the last record changes; the old last slot is past the count now and is
    // never drawn (an add that reuses it marks it then).
    if (i != last)
        MarkSlots(i, i + 1);
    else
        MarkSlots(last, last); // a new version all the same: the count changed
    // The removed record may have been the one that reached an edge of the box, and growing alone
    // cannot shrink it.
    boundsStale_ = true;
}

void InstancedRenderer::SetAll(std::vector<Matrix4x4> m) {
    records_.clear();
    records_.reserve(m.size());
    for (const Matrix4x4& x : m)
        records_.push_back(InstanceRecord::From(x));
    MarkAll();
}

void InstancedRenderer::SetAll(std::vector<InstanceRecord> records) {
    records_ = std::move(records);
    MarkAll();
}

// A negative n counts as an empty list. The range must not lie inside this renderer's own records,
// since assign would overwrite what it is reading.
void InstancedRenderer::Assign(const InstanceRecord* first, int n) {
    records_.assign(first, first + std::max(n, 0));
    MarkAll();
}

void InstancedRenderer::Clear() {
    SetAll(std::vector<InstanceRecord>{});
}

std::vector<Matrix4x4> InstancedRenderer::instances() const {
    std::vector<Matrix4x4> out;
    out.reserve(records_.size());
    for (const InstanceRecord& r : records_)
        out.push_back(r.GetMatrix());
    return out;
}

// ---- change tracking ------------------------------------------------------------------------------

// Keeps the runs sorted and apart (runs that overlap or touch are one run). Past kMaxRanges the two
// runs with the smallest gap between them are joined: a few records sent twice cost less than an
// upload call each.
void InstancedRenderer::AddRange(Generation& g, InstanceRange r) {
    // An empty run is dropped here; RemoveAtSwapBack relies on that to raise the version without
    // marking a slot.
    if (r.end <= r.begin) return;
    auto& a = g.ranges;
    int n = g.rangeCount;
    int i = 0;
    while (i < n && a[i].end < r.begin)
        ++i;
    int j = i;
    // With runs [0,2) and [5,6), adding [2,5) touches both: r grows to [0,6), takes the first
    // place, and one run is left.
    while (j < n && a[j].begin <= r.end) {
        r.begin = std::min(r.begin, a[j].begin);
        r.end = std::max(r.end, a[j].end);
        ++j;
    }
    if (j > i) {
        // r swallowed runs i ... j-1: it takes the first one's place, the rest close up.
        a[i] = r;
        const int removed = j - i - 1;
        for (int k = j; k < n; ++k)
            a[k - removed] = a[k];
        g.rangeCount = n - removed;
        return;
    }
    if (n < kMaxRanges) {
        for (int k = n; k > i; --k)
            a[k] = a[k - 1];
        a[i] = r;
        g.rangeCount = n + 1;
        return;
    }
    // Full: the smallest gap, between two kept runs or between r and a neighbour, is closed.
    int best = -1;
    int bestGap = std::numeric_limits<int>::max();
    for (int k = 0; k + 1 < n; ++k)
        if (a[k + 1].begin - a[k].end < bestGap) {
            bestGap = a[k + 1].begin - a[k].end;
            best = k;
        }
    const int gapLeft = i > 0 ? r.begin - a[i - 1].end : std::numeric_limits<int>::max();
    const int gapRight = i < n ? a[i].begin - r.end : std::numeric_limits<int>::max();
    // Stretching r to touch a neighbour makes the repeated call take the joining path above, so it
    // goes no deeper.
    if (gapLeft <= bestGap && gapLeft <= gapRight) {
        r.begin = a[i - 1].end; // now touches its left neighbour
        AddRange(g, r);
    } else if (gapRight <= bestGap) {
        r.end = a[i].begin;
        AddRange(g, r);
    } else {
        // Joining two kept runs frees a place, so the repeated call has room for r. The closed gap
        // cannot hold r, because r would then have a smaller gap of its own.
        a[best].end = a[best + 1].end;
        for (int k = best + 2; k < n; ++k)
            a[k - 1] = a[k];
        g.rangeCount = n - 1;
        AddRange(g, r);
    }
}

// Returns the generation that collects changes now, opening one if a reader has sealed the last.
// Call it before raising the version, since a new generation starts from the current one.
InstancedRenderer::Generation& InstancedRenderer::OpenGeneration() const {
    if (!sealed_ && generationCount_ > 0) return generations_[generationCount_ - 1];
    if (generationCount_ == kGenerations) {
        // Fold the two oldest: whoever is that far behind gets both.
        Generation& a = generations_[0];
        const Generation& b = generations_[1];
        // Generations covering versions 1-3, 3-5, 5-8 and 8-9 become 1-5, 5-8 and 8-9. A reader at
        // version 3 is then also sent the slots changed before it, which is harmless repetition.
        a.upTo = b.upTo;
        a.full = a.full || b.full;
        for (int k = 0; k < b.rangeCount; ++k)
            AddRange(a, b.ranges[k]);
        for (int k = 2; k < generationCount_; ++k)
            generations_[k - 1] = generations_[k];
        --generationCount_;
    }
    Generation& g = generations_[generationCount_++];
    g = Generation{};
    g.from = g.upTo = version_;
    sealed_ = false;
    return g;
}

void InstancedRenderer::MarkSlots(int begin, int end) {
    Generation& g = OpenGeneration();
    ++version_;
    g.upTo = version_;
    // A full generation already sends the whole list, so runs would add nothing.
    if (!g.full) AddRange(g, {begin, end});
}

void InstancedRenderer::MarkAll() {
    // A whole new list swallows every earlier change: one generation from the oldest kept version.
    const uint32_t from = generationCount_ > 0 ? generations_[0].from : version_;
    ++version_;
    generationCount_ = 1;
    Generation& g = generations_[0];
    g = Generation{};
    g.from = from;
    g.upTo = version_;
    g.full = true;
    sealed_ = false;
    boundsStale_ = true;
}

InstanceChanges InstancedRenderer::ChangesSince(uint32_t since) const {
    InstanceChanges c;
    if (since >= version_) return c;
    c.pending = true;
    // Without the seal, later changes would extend the generation just read and its old slots
    // would be sent again.
    sealed_ = true;
    if (since == 0 || generationCount_ == 0 || since < generations_[0].from) {
        c.full = true;
        return c;
    }
    Generation& out = scratch_;
    out = Generation{};
    for (int k = 0; k < generationCount_; ++k) {
        const Generation& g = generations_[k];
        // Skipped only when the reader has all of it; one it has in part is sent whole, since runs
        // do not record their own versions.
        if (g.upTo <= since) continue;
        if (g.full) {
            c.full = true;
            return c;
        }
        for (int r = 0; r < g.rangeCount; ++r)
            AddRange(out, g.ranges[r]);
    }
    // Slots removed since they were marked are not drawn: clip the runs to the count.
    int n = 0;
    for (int r = 0; r < out.rangeCount; ++r) {
        InstanceRange x = out.ranges[r];
        // A run [3,6) with four instances left becomes [3,4), and one starting at 4 or later goes.
        // Kept runs move down in place, as n never passes r.
        x.end = std::min(x.end, count());
        if (x.end > x.begin) out.ranges[n++] = x;
    }
    out.rangeCount = n;
    c.rangeCount = n;
    // These runs live in scratch_, which a later call may overwrite, so one reader must use them
    // before another asks.
    c.ranges = out.ranges.data();
    return c;
}

// ---- bounds ---------------------------------------------------------------------------------------

void InstancedRenderer::GrowBounds(const InstanceRecord& r) {
    if (boundsStale_) return;
    const Bounds local = mesh ? mesh->bounds() : Bounds();
    // The mesh or its bounds changed since the box was built, so the other instances' shares are
    // out of date too and one record cannot mend it.
    if (!SameBounds(local, boundsLocal_)) {
        boundsStale_ = true;
        return;
    }
    Vector3 mn, mx;
    InstanceBox(local, r, mn, mx);
    // The only record sets the box outright; widening would keep the zero box of an empty list or
    // the place it just left.
    if (count() == 1) {
        boundsMin_ = mn;
        boundsMax_ = mx;
    } else {
        for (int a = 0; a < 3; ++a) {
            boundsMin_[a] = std::min(boundsMin_[a], mn[a]);
            boundsMax_[a] = std::max(boundsMax_[a], mx[a]);
        }
    }
}

void InstancedRenderer::RecomputeBounds() const {
    boundsLocal_ = mesh ? mesh->bounds() : Bounds();
    boundsMin_ = boundsMax_ = Vector3::zero();
    bool first = true;
    for (const InstanceRecord& r : records_) {
        Vector3 mn, mx;
        InstanceBox(boundsLocal_, r, mn, mx);
        if (first) {
            boundsMin_ = mn;
            boundsMax_ = mx;
            first = false;
        } else {
            for (int a = 0; a < 3; ++a) {
                boundsMin_[a] = std::min(boundsMin_[a], mn[a]);
                boundsMax_[a] = std::max(boundsMax_[a], mx[a]);
            }
        }
    }
    boundsStale_ = false;
}

Bounds InstancedRenderer::worldBounds() const {
    // The mesh is a public field that can be swapped without any call here, so its bounds are
    // compared on each request.
    if (!boundsStale_ && !SameBounds(mesh ? mesh->bounds() : Bounds(), boundsLocal_)) boundsStale_ = true;
    if (boundsStale_) RecomputeBounds();
    if (records_.empty()) return Bounds();
    Bounds b;
    b.SetMinMax(boundsMin_, boundsMax_);
    return b;
}

const std::vector<InstancedRenderer*>& InstancedRenderer::all() {
    return Instancers().items;
}
void InstancedRenderer::OnEnable() {
    Instancers().Add(this);
}
void InstancedRenderer::OnDisable() {
    Instancers().Remove(this);
}

} // namespace engine
