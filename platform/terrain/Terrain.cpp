/*
 * Turns a grid of heights into chunk meshes and hands the visible ones to the renderer as draw
 * items. Two version numbers follow the height data separately: builtVersion_ is how far the
 * chunks have caught up, compared when draw items are collected, and notifiedVersion_ is what the
 * hooks have been told, compared from OnEnable, LateUpdate and SetTerrainData. Whichever is behind
 * asks the data for the changes since then, so a small edit is handled block by block and a new
 * size or resolution as a whole. Meshes are built per chunk and level, the first time a view needs
 * them.
 */
#include "platform/terrain/Terrain.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
detail::LiveList<Terrain>& Terrains() {
    static detail::LiveList<Terrain> l;
    return l;
}
} // namespace

struct Terrain::Chunk {
    int x0 = 0, z0 = 0, w = 0, h = 0; // grid cells
    Bounds localBounds;
    std::unique_ptr<Mesh> lods[Terrain::kLodLevels]; // built on first use
};

Terrain::Terrain() = default;
Terrain::~Terrain() {
    // Covers a terrain destroyed while still listed, which would leave a dangling pointer in the
    // shared list.
    Terrains().Remove(this);
}

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> d) {
    data_ = std::move(d);
    // TerrainData versions start at 1, so 0 reads as "nothing seen" and forces a full pass, even
    // if the new data happens to have the same version as the old.
    builtVersion_ = 0;
    notifiedVersion_ = 0;
    SyncMaterial();
    if (renderEnabled) CheckHeights();
}

void Terrain::SetMaterialTemplate(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    SyncMaterial();
}

void Terrain::SyncMaterial() {
    if (!material_ || !data_) return;
    for (int k = 0; k < TerrainData::kControlTextures; ++k) {
        const std::string name = "_Control" + std::to_string(k);
        if (material_->GetTexture(name) != data_->alphamapTexture(k).get())
            material_->SetTexture(name, data_->alphamapTexture(k));
    }
    if (!material_->GetTexture("_detailMap1"))
        material_->SetTexture("_detailMap1", data_->alphamapTexture(3));
    const Vector3 s = data_->size();
    material_->SetVector("_TerrainSize", {s.x, s.y, s.z, 0});
}

Vector3 Terrain::GetPosition() const {
    return transform()->position();
}

float Terrain::SampleHeight(Vector3 p) const {
    if (!data_) return 0;
    const Vector3 t = GetPosition(), s = data_->size();
    // With the terrain at x = 50 and 100 wide, world x = 75 gives u = 0.25. SetSize keeps both
    // widths at 0.001 or more, so this does not divide by zero.
    return data_->GetInterpolatedHeight((p.x - t.x) / s.x, (p.z - t.z) / s.z);
}

Vector3 Terrain::SampleNormal(Vector3 p) const {
    if (!data_) return Vector3::up();
    const Vector3 t = GetPosition(), s = data_->size();
    return data_->GetInterpolatedNormal((p.x - t.x) / s.x, (p.z - t.z) / s.z);
}

const std::vector<Terrain*>& Terrain::activeTerrains() {
    return Terrains().items;
}

void Terrain::Awake() {
    SyncMaterial();
}

void Terrain::OnEnable() {
    Terrains().Add(this);
    renderEnabled = true;
    CheckHeights();
}

void Terrain::OnDisable() {
    Terrains().Remove(this);
    renderEnabled = false;
}

void Terrain::LateUpdate() {
    CheckHeights();
}

void Terrain::CheckHeights() {
    if (!data_ || data_->heightsVersion() == notifiedVersion_) return;
    const HeightChanges c = data_->HeightChangesSince(notifiedVersion_);
    // Advanced before the hooks run, so a hook that edits the heights leaves a newer version
    // behind for the next check to report. It advances even with no hook set: one attached later
    // is not told of earlier changes.
    notifiedVersion_ = data_->heightsVersion();
    if (onHeightsRegionChanged) {
        const int n = data_->heightmapResolution();
        if (c.full)
            onHeightsRegionChanged(*this, HeightRect{0, 0, n, n});
        else
            for (int i = 0; i < c.rectCount; ++i)
                onHeightsRegionChanged(*this, c.rects[i]);
    }
    if (onHeightsChanged) onHeightsChanged(*this);
}

namespace {
// Samples [x0, x1] x [z0, z1] (inclusive) of a chunk's vertices, against an edited block widened by
// two samples: a vertex normal blends the slopes of neighbouring samples, and each slope reads the
// samples either side of its own.
bool Touches(int x0, int z0, int x1, int z1, const HeightRect& r) {
    // For a chunk spanning samples 0 to 64, an edit of the single sample 66 counts (66 - 2 <= 64)
    // and one of sample 67 does not.
    constexpr int kReach = 2;
    return r.x - kReach <= x1 && x0 <= r.x + r.w - 1 + kReach && r.z - kReach <= z1 &&
           z0 <= r.z + r.h - 1 + kReach;
}
} // namespace

Bounds Terrain::ChunkBounds(const Chunk& c) const {
    const int cells = data_->heightmapResolution() - 1;
    const Vector3 s = data_->size();
    const float cx = s.x / cells, cz = s.z / cells;
    float lo = data_->GetHeight(c.x0, c.z0), hi = lo;
    // Inclusive limits: w cells have w + 1 samples, and the last line is shared with the next
    // chunk. Every sample is read, whatever the level, so one box serves all levels of detail.
    for (int j = 0; j <= c.h; ++j)
        for (int i = 0; i <= c.w; ++i) {
            const float y = data_->GetHeight(c.x0 + i, c.z0 + j);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    Bounds b;
    b.SetMinMax({c.x0 * cx, lo, c.z0 * cz}, {(c.x0 + c.w) * cx, hi, (c.z0 + c.h) * cz});
    return b;
}

void Terrain::RebuildChunks() {
    chunks_.clear();
    builtVersion_ = data_->heightsVersion();
    const int cells = data_->heightmapResolution() - 1;
    // A new chunkCells value takes effect only here, at the next full rebuild.
    const int step = std::max(chunkCells, 1);
    for (int z0 = 0; z0 < cells; z0 += step)
        for (int x0 = 0; x0 < cells; x0 += step) {
            auto c = std::make_unique<Chunk>();
            c->x0 = x0;
            c->z0 = z0;
            // The last chunk takes what is left: 100 cells in steps of 64 give chunks of 64 and
            // 36.
            c->w = std::min(step, cells - x0);
            c->h = std::min(step, cells - z0);
            c->localBounds = ChunkBounds(*c);
            chunks_.push_back(std::move(c));
        }
}

void Terrain::UpdateChunks() {
    const HeightChanges changes = data_->HeightChangesSince(builtVersion_);
    if (changes.full || chunks_.empty()) {
        RebuildChunks();
        return;
    }
    builtVersion_ = data_->heightsVersion();
    for (const auto& c : chunks_)
        for (int i = 0; i < changes.rectCount; ++i)
            if (Touches(c->x0, c->z0, c->x0 + c->w, c->z0 + c->h, changes.rects[i])) {
                RefreshChunk(*c);
                // One refresh reads the current heights, so it covers the remaining blocks too.
                break;
            }
}

// Levels not built yet stay empty; ChunkMesh builds them later from the heights of that moment.
void Terrain::RefreshChunk(Chunk& c) {
    c.localBounds = ChunkBounds(c);
    // Every level already built is rebuilt in place: same vertex count and triangles, so the backend
    // rewrites its vertex buffer instead of making a new mesh.
    for (int level = 0; level < kLodLevels; ++level)
        if (c.lods[level]) BuildChunkMesh(c, level, *c.lods[level], false);
}

Mesh& Terrain::ChunkMesh(Chunk& c, int level) {
    if (c.lods[level]) return *c.lods[level];
    auto mesh = std::make_unique<Mesh>("TerrainChunk");
    BuildChunkMesh(c, level, *mesh, true);
    c.lods[level] = std::move(mesh);
    return *c.lods[level];
}

// Without withTopology only positions and normals are replaced, so the mesh must already hold the
// UVs and triangles of a full build of the same chunk and level. The vertex order depends only on
// the chunk's cells and the level, which keeps those triangles valid.
void Terrain::BuildChunkMesh(Chunk& c, int level, Mesh& mesh, bool withTopology) {
    ++chunkMeshBuilds_;
    // Built in buffers the terrain keeps and copied into the mesh: a chunk first seen at a level costs
    // the mesh's own arrays, a rebuild in place (an edit of the heights) nothing.
    ChunkScratch& sc = scratch_;
    // Grid lines every 2^level cells, always including the chunk's last line.
    const int stride = 1 << level;
    // For 10 cells at stride 4 the lines are 0, 4, 8, 10: the last gap may be narrower.
    auto lines = [stride](int n, std::vector<int>& l) {
        l.clear();
        for (int i = 0; i < n; i += stride)
            l.push_back(i);
        l.push_back(n);
    };
    lines(c.w, sc.xs);
    lines(c.h, sc.zs);
    const std::vector<int>& xs = sc.xs;
    const std::vector<int>& zs = sc.zs;
    const int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());
    const int cells = data_->heightmapResolution() - 1;
    const Vector3 s = data_->size();
    const float cx = s.x / cells, cz = s.z / cells;
    std::vector<Vector3>& v = sc.v;
    std::vector<Vector3>& n = sc.n;
    std::vector<Vector2>& uv = sc.uv;
    std::vector<Vector2>& uv2 = sc.uv2;
    std::vector<uint32_t>& t = sc.t;
    v.clear();
    n.clear();
    uv.clear();
    uv2.clear();
    t.clear();
    auto add = [&](int gx, int gz, float drop) {
        v.push_back({gx * cx, data_->GetHeight(gx, gz) - drop, gz * cz});
        const float u = float(gx) / cells, vv = float(gz) / cells;
        n.push_back(data_->GetInterpolatedNormal(u, vv));
        if (withTopology) {
            // The first set runs 0 to 1 over the whole terrain, not the chunk, so textures
            // continue across chunk borders; the second is the distance from the terrain's corner
            // in world units.
            uv.push_back({u, vv});
            uv2.push_back({gx * cx, gz * cz});
        }
        return static_cast<uint32_t>(v.size() - 1);
    };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
            add(c.x0 + xs[i], c.z0 + zs[j], 0);
    if (withTopology)
        for (int j = 0; j + 1 < nz; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                // Splits each quad along a to d, the diagonal GetInterpolatedHeight assumes, so at
                // level 0 sampled heights lie on the drawn surface. With nx = 3 the first quad
                // gives 0, 3, 4 and 0, 4, 1.
                const uint32_t a = j * nx + i, b = a + 1, cc = a + nx, d = cc + 1;
                t.insert(t.end(), {a, cc, d, a, d, b});
            }
    // A skirt hangs from the chunk's border so that a neighbour drawn at another level shows no gap.
    const float drop = 0.5f + 0.5f * stride * std::max(cx, cz);
    std::vector<uint32_t>& ring = sc.ring;
    ring.clear();
    // Walks the border once, each side skipping the corner already added, and ends on vertex 0
    // again to close the loop. A 3 x 3 grid gives 0, 1, 2, 5, 8, 7, 6, 3, 0.
    for (int i = 0; i < nx; ++i)
        ring.push_back(i);
    for (int j = 1; j < nz; ++j)
        ring.push_back(j * nx + nx - 1);
    for (int i = nx - 2; i >= 0; --i)
        ring.push_back((nz - 1) * nx + i);
    for (int j = nz - 2; j >= 1; --j)
        ring.push_back(j * nx);
    ring.push_back(0);
    std::vector<uint32_t>& dropped = sc.dropped;
    dropped.clear();
    for (uint32_t r : ring) {
        const Vector3 top = v[r];
        dropped.push_back(static_cast<uint32_t>(v.size()));
        v.push_back({top.x, top.y - drop, top.z});
        // The skirt keeps the border's normal and UVs, so it is shaded like the ground above it.
        n.push_back(n[r]);
        if (withTopology) {
            uv.push_back(uv[r]);
            uv2.push_back(uv2[r]);
        }
    }
    if (withTopology)
        for (size_t k = 0; k + 1 < ring.size(); ++k) {
            const uint32_t a = ring[k], b = ring[k + 1], qa = dropped[k], qb = dropped[k + 1];
            // Both windings: seen from either side of the border.
            t.insert(t.end(), {a, b, qb, a, qb, qa, a, qb, b, a, qa, qb});
        }
    mesh.CopyVertices(v);
    mesh.CopyNormals(n);
    if (withTopology) {
        mesh.CopyUVs(0, uv);
        mesh.CopyUVs(1, uv2);
        mesh.CopyTriangles(t);
    }
}

int Terrain::LodFor(const Bounds& worldBounds, Vector3 eye) const {
    if (lodDistance <= 0) return 0;
    // Distance from the eye to the nearest point of the chunk.
    const Vector3 mn = worldBounds.min(), mx = worldBounds.max();
    // An eye inside the box clamps to itself, giving distance 0 and full detail.
    const Vector3 q{std::clamp(eye.x, mn.x, mx.x), std::clamp(eye.y, mn.y, mx.y),
                    std::clamp(eye.z, mn.z, mx.z)};
    const float d = (q - eye).magnitude();
    int level = 0;
    // With lodDistance 120, distances from 120, 240 and 480 give levels 1, 2 and 3; the last level
    // holds for everything farther.
    for (float limit = lodDistance; d >= limit && level + 1 < kLodLevels; limit *= 2)
        ++level;
    return level;
}

void Terrain::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
    if (!data_ || !material_ || !material_->shader() || !gameObject()->activeInHierarchy()) return;
    if (!((view.cullingMask >> gameObject()->layer()) & 1u)) return;
    // Chunks catch up only when drawn, so several edits between two draws cost one update, and
    // further views at the same version cost none.
    if (builtVersion_ != data_->heightsVersion()) UpdateChunks();
    const Vector3 p = GetPosition();
    const Matrix4x4 model = Matrix4x4::Translate(p);
    for (const auto& c : chunks_) {
        Bounds b = c->localBounds;
        // Moving the center is enough because the model matrix is a pure translation.
        b.center += p;
        b.extents.y += 0.5f; // room for the skirt
        // Culling comes before ChunkMesh, so a chunk that is never in view builds no mesh.
        if (!view.frustum.Intersects(b)) continue;
        DrawItem d;
        // The chunk keeps ownership: the pointer is good only until a full rebuild clears chunks_
        // or the terrain is destroyed.
        d.mesh = &ChunkMesh(*c, LodFor(b, view.position));
        d.material = material_.get();
        d.model = model;
        d.castShadows = castShadows;
        out.push_back(d);
    }
}

void Terrain::CollectShadowCasters(const CameraView& view, std::vector<DrawItem>& out) {
    if (castShadows) CollectDrawItems(view, out);
}

} // namespace engine
