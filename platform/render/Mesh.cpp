/*
 * Holds a triangle mesh's vertex channels and index lists, keeps bounds and change counters in
 * step with them, and builds a few basic shapes. New positions also refit the bounds, and a new
 * vertex count is treated as an index change. Index lists are checked against the current vertex
 * count as they are set, so positions go in before triangles. Append joins a transformed mesh to
 * this one, shifting its indices and filling gaps in optional channels. The shape builders fill
 * plain arrays and hand them to Make, which sets them in the needed order.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Check.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Gives the box around the transformed box, not a tight fit to the contents. Each new extent sums
// the old ones weighted by absolute matrix entries, so signs cannot cancel: a quarter turn about Y
// takes extents (1, 2, 3) to (3, 2, 1).
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    const Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e{0, 0, 0};
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.at(row, 0)) * extents.x + std::fabs(m.at(row, 1)) * extents.y +
                 std::fabs(m.at(row, 2)) * extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

// id_ and the two versions are not in the list, so the copy takes a new id and starts at version
// 1; a table keyed by id cannot mistake it for the source.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_), uv2_(o.uv2_),
      colors_(o.colors_), submeshes_(o.submeshes_), bounds_(o.bounds_), vertexMin_(o.vertexMin_),
      vertexMax_(o.vertexMax_), boundsFitVertices_(o.boundsFitVertices_) {}

Mesh::~Mesh() {
    ResourceIds::Release(id_);
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    // Compared before the move, which loses the old size. The refit below also ends any fixed
    // bounds from SetBounds.
    const bool resized = v.size() != vertices_.size();
    vertices_ = std::move(v);
    RecalculateBounds();
    if (resized)
        MarkIndicesChanged();
    else
        MarkChanged();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    MarkChanged();
}
void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
    (channel == 0 ? uv_ : uv2_) = std::move(uv);
    MarkChanged();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    MarkChanged();
}

void Mesh::CopyVertices(std::span<const Vector3> v) {
    const bool resized = v.size() != vertices_.size();
    vertices_.assign(v.begin(), v.end());
    RecalculateBounds();
    if (resized)
        MarkIndicesChanged();
    else
        MarkChanged();
}
void Mesh::CopyNormals(std::span<const Vector3> n) {
    normals_.assign(n.begin(), n.end());
    MarkChanged();
}
void Mesh::CopyUVs(int channel, std::span<const Vector2> uv) {
    (channel == 0 ? uv_ : uv2_).assign(uv.begin(), uv.end());
    MarkChanged();
}
void Mesh::CopyColors(std::span<const Color> c) {
    colors_.assign(c.begin(), c.end());
    MarkChanged();
}
void Mesh::CopyTriangles(std::span<const uint32_t> tris, int submesh) {
    FARM_EXPECT_OR_RETURN_VOID(submesh >= 0, Str("Mesh '", name, "': submesh ", submesh));
    const uint32_t n = static_cast<uint32_t>(vertices_.size());
    // Whole triangles only: 8 indices give 8 / 3 * 3 = 6, and the last two are ignored.
    const size_t count = tris.size() / 3 * 3;
    // Scanning first lets good input go straight into the kept buffer; only bad input pays for a
    // temporary vector.
    if (std::any_of(tris.begin(), tris.begin() + count, [n](uint32_t i) { return i >= n; })) {
        // The checked path drops the bad triangles with its log.
        SetTriangles(std::vector<uint32_t>(tris.begin(), tris.begin() + count), submesh);
        return;
    }
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    submeshes_[submesh].assign(tris.begin(), tris.begin() + count);
    MarkIndicesChanged();
}

void Mesh::SetSubMeshCount(int n) {
    // Never below one, because Append writes to submeshes_[0] without checking. Lowering the count
    // discards the lists past it.
    submeshes_.resize(static_cast<size_t>(std::max(n, 1)));
    MarkIndicesChanged();
}

void Mesh::SetTriangles(std::vector<uint32_t> tris, int submesh) {
    FARM_EXPECT_OR_RETURN_VOID(submesh >= 0, Str("Mesh '", name, "': submesh ", submesh));
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    tris.resize(tris.size() / 3 * 3);
    const uint32_t n = static_cast<uint32_t>(vertices_.size());
    if (std::any_of(tris.begin(), tris.end(), [n](uint32_t i) { return i >= n; })) {
        Log::Error(Str("Mesh '", name, "': triangle index out of range; triangles dropped"));
        // One bad corner drops its whole triangle, which keeps the list a multiple of three: with
        // 4 vertices, {0, 1, 2, 2, 3, 4} keeps only {0, 1, 2}.
        std::vector<uint32_t> kept;
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            if (tris[i] < n && tris[i + 1] < n && tris[i + 2] < n)
                kept.insert(kept.end(), {tris[i], tris[i + 1], tris[i + 2]});
        tris = std::move(kept);
    }
    submeshes_[submesh] = std::move(tris);
    MarkIndicesChanged();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<uint32_t> empty;
    if (submesh < 0 || submesh >= subMeshCount()) return empty;
    return submeshes_[submesh];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    for (const auto& s : submeshes_)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& s : submeshes_)
        n += s.size();
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    bounds_ = Bounds();
    // An empty mesh also counts as fitted. Its stored corners are then stale, and Append avoids
    // them by refitting when it starts with no vertices.
    boundsFitVertices_ = true;
    if (vertices_.empty()) return;
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    vertexMin_ = mn;
    vertexMax_ = mx;
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 a = vertices_[s[i]], b = vertices_[s[i + 1]], c = vertices_[s[i + 2]];
            // Left-handed, clockwise front faces: (b - a) x (c - a) points out.
            const Vector3 f = Vector3::Cross(b - a, c - a);
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // lets larger triangles weigh more. Vertices shared between triangles, even across
            // submeshes, come out smooth.
            n[s[i]] += f;
            n[s[i + 1]] += f;
            n[s[i + 2]] += f;
        }
    for (Vector3& v : n) {
        const float m = v.magnitude();
        // A vertex in no triangle, or only in degenerate ones, has a sum near zero; it gets up
        // instead of a division by zero.
        v = m > 1e-12f ? v / m : Vector3::up();
    }
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::Clear() {
    // Cleared, not freed: a mesh rebuilt every frame keeps its buffers.
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    submeshes_.resize(1);
    submeshes_[0].clear();
    bounds_ = Bounds();
    boundsFitVertices_ = true;
    MarkIndicesChanged();
}

// o has to be a different mesh, since its arrays are read while this one's grow. Without
// asNewSubmesh all of o's triangles go into submesh 0; with it, each of o's submeshes gets one of
// its own.
void Mesh::Append(const Mesh& o, const Matrix4x4& m, bool asNewSubmesh) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    const size_t n = o.vertices_.size();
    const bool hadVerts = base > 0;
    // Keep optional channels aligned with the vertices.
    auto pad2 = [&](std::vector<Vector2>& dst, const std::vector<Vector2>& src) {
        if (dst.empty() && src.empty()) return;
        // Existing vertices without this channel get zeros first, so the new values start at index
        // base. A source whose count does not match its vertices is replaced by zeros.
        dst.resize(base, Vector2{0, 0});
        if (src.size() == n)
            dst.insert(dst.end(), src.begin(), src.end());
        else
            dst.resize(base + n, Vector2{0, 0});
    };
    // Normals need the inverse transpose to stay perpendicular under uneven scale: doubling x
    // turns (1, 1, 0) into (0.5, 1, 0), normalised afterwards.
    Matrix4x4 normalM = m.inverse().transpose();
    for (const Vector3& v : o.vertices_)
        vertices_.push_back(m.MultiplyPoint3x4(v));
    if (!normals_.empty() || !o.normals_.empty()) {
        normals_.resize(base, Vector3::up());
        for (size_t i = 0; i < n; ++i)
            normals_.push_back(i < o.normals_.size() ? normalM.MultiplyVector(o.normals_[i]).normalized()
                                                     : Vector3::up());
    }
    pad2(uv_, o.uv_);
    pad2(uv2_, o.uv2_);
    if (!colors_.empty() || !o.colors_.empty()) {
        colors_.resize(base, Color::white());
        for (size_t i = 0; i < n; ++i)
            colors_.push_back(i < o.colors_.size() ? o.colors_[i] : Color::white());
    }
    // An empty mesh still has one empty submesh; the first appended list goes there, so material
    // index 0 is not left without triangles.
    const bool replaceEmpty = !hadVerts && subMeshCount() == 1 && submeshes_[0].empty();
    for (int s = 0; s < o.subMeshCount(); ++s) {
        size_t target = 0;
        if (asNewSubmesh) {
            if (!(replaceEmpty && s == 0)) submeshes_.emplace_back();
            target = submeshes_.size() - 1;
        }
        // o's indices count from its own first vertex: with 4 vertices already here, its index 2
        // becomes 6.
        for (uint32_t i : o.submeshes_[s])
            submeshes_[target].push_back(i + base);
    }
    // The stored corners can grow only if they fit the vertices already here. After SetBounds, or
    // with no vertices before, everything is refitted, which also replaces the fixed bounds.
    if (!boundsFitVertices_ || !hadVerts) {
        RecalculateBounds();
    } else if (n > 0) {
        for (size_t i = base; i < vertices_.size(); ++i) {
            vertexMin_ = Vector3::Min(vertexMin_, vertices_[i]);
            vertexMax_ = Vector3::Max(vertexMax_, vertices_[i]);
        }
        bounds_.SetMinMax(vertexMin_, vertexMax_);
    }
    MarkIndicesChanged();
}

namespace Meshes {

namespace {
void AddQuad(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv,
             std::vector<uint32_t>& t, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    // Corners in order around the face such that (b - a) x (c - a) points along the normal: clockwise
    // as seen from outside, which is the front-face winding of this left-handed world.
    const uint32_t base = static_cast<uint32_t>(v.size());
    v.insert(v.end(), {a, b, c, d});
    n.insert(n.end(), {normal, normal, normal, normal});
    uv.insert(uv.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
std::shared_ptr<Mesh> Make(const char* name, std::vector<Vector3> v, std::vector<Vector3> n,
                           std::vector<Vector2> uv, std::vector<uint32_t> t) {
    auto m = std::make_shared<Mesh>(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(0, std::move(uv));
    m->SetTriangles(std::move(t));
    return m;
}
} // namespace

std::shared_ptr<Mesh> Box(Vector3 s) {
    // Corners sit half the size either side of the origin; six separate quads make 24 vertices and
    // 36 indices, so the edges stay hard.
    const Vector3 h = s * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    // Each face: corners ordered so that AddQuad's winding faces outwards.
    AddQuad(v, n, uv, t, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    AddQuad(v, n, uv, t, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z},
            {0, 0, -1});
    AddQuad(v, n, uv, t, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    AddQuad(v, n, uv, t, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z},
            {-1, 0, 0});
    AddQuad(v, n, uv, t, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    AddQuad(v, n, uv, t, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
            {0, -1, 0});
    return Make("Box", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Plane(float sx, float sz, int cx, int cz) {
    cx = std::max(cx, 1);
    cz = std::max(cz, 1);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    for (int j = 0; j <= cz; ++j)
        for (int i = 0; i <= cx; ++i) {
            const float u = float(i) / cx, w = float(j) / cz;
            v.push_back({(u - 0.5f) * sx, 0, (w - 0.5f) * sz});
            n.push_back(Vector3::up());
            uv.push_back({u, w});
        }
    for (int j = 0; j < cz; ++j)
        for (int i = 0; i < cx; ++i) {
            // A row is cx + 1 vertices long. With cx = 2, cell i = 1, j = 0 has a = 1, b = 2, c =
            // 4, d = 5. The order a, c, d turns from +Z towards +X, which faces up.
            const uint32_t a = j * (cx + 1) + i, b = a + 1, c = a + cx + 1, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    return Make("Plane", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Cylinder(float r, float hgt, int seg) {
    seg = std::max(seg, 3);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    const float h = hgt * 0.5f;
    // i runs to seg inclusive: the first and last columns share a position but need u = 0 and u =
    // 1, or the texture would run backwards across the last segment.
    for (int i = 0; i <= seg; ++i) {
        const float a = Mathf::PI * 2 * i / seg;
        const Vector3 d{std::cos(a), 0, std::sin(a)};
        v.push_back({d.x * r, -h, d.z * r});
        n.push_back(d);
        uv.push_back({float(i) / seg, 0});
        v.push_back({d.x * r, h, d.z * r});
        n.push_back(d);
        uv.push_back({float(i) / seg, 1});
    }
    for (int i = 0; i < seg; ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        t.insert(t.end(), {a, b, d, a, d, c});
    }
    // The caps repeat the rim positions, because the side's vertices have outward normals and
    // these need vertical ones.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? h : -h;
        const Vector3 nn = cap ? Vector3::up() : Vector3::down();
        const uint32_t centre = static_cast<uint32_t>(v.size());
        v.push_back({0, y, 0});
        n.push_back(nn);
        uv.push_back({0.5f, 0.5f});
        for (int i = 0; i <= seg; ++i) {
            const float a = Mathf::PI * 2 * i / seg;
            v.push_back({std::cos(a) * r, y, std::sin(a) * r});
            n.push_back(nn);
            uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < seg; ++i) {
            // The rim starts just after the centre. Angles run from +X to +Z, so the top cap takes
            // b before a to face up and the bottom cap the reverse.
            const uint32_t a = centre + 1 + i, b = a + 1;
            if (cap)
                t.insert(t.end(), {centre, b, a});
            else
                t.insert(t.end(), {centre, a, b});
        }
    }
    return Make("Cylinder", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Sphere(float r, int seg, int rings) {
    seg = std::max(seg, 3);
    rings = std::max(rings, 2);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    // Rings climb from the bottom pole (phi = 0, y = -r) to the top. Each pole is a whole row of
    // seg + 1 vertices at one spot, so each column keeps its own u.
    for (int j = 0; j <= rings; ++j) {
        const float phi = Mathf::PI * j / rings;
        for (int i = 0; i <= seg; ++i) {
            const float th = Mathf::PI * 2 * i / seg;
            const Vector3 d{std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th)};
            v.push_back(d * r);
            n.push_back(d);
            uv.push_back({float(i) / seg, float(j) / rings});
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            // The same grid as in Plane, with seg + 1 vertices in a row. Beside a pole, one of a
            // cell's two triangles has practically no area.
            const uint32_t a = j * (seg + 1) + i, b = a + 1, c = a + seg + 1, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    return Make("Sphere", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> CrossQuads(float w, float h) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    // Both quads are centred on the Y axis: w = 2 spans -1 to 1, along X for the first and along Z
    // for the second.
    const float x = w * 0.5f;
    AddQuad(v, n, uv, t, {-x, 0, 0}, {x, 0, 0}, {x, h, 0}, {-x, h, 0}, {0, 0, -1});
    AddQuad(v, n, uv, t, {0, 0, -x}, {0, 0, x}, {0, h, x}, {0, h, -x}, {1, 0, 0});
    return Make("CrossQuads", std::move(v), std::move(n), std::move(uv), std::move(t));
}

} // namespace Meshes
} // namespace engine
