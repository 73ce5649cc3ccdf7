#include "platform/terrain/Terrain.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/TerrainData.h"

#include <algorithm>

namespace engine {

namespace {
detail::LiveList<Terrain>& Terrains() { static detail::LiveList<Terrain> l; return l; }
}  // namespace

struct Terrain::Chunk {
    Mesh mesh;
    Bounds localBounds;
};

Terrain::Terrain() = default;
Terrain::~Terrain() { Terrains().Remove(this); }

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> d) {
    data_ = std::move(d);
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
    if (!material_->GetTexture("_detailMap1")) material_->SetTexture("_detailMap1", data_->alphamapTexture(3));
    const Vector3 s = data_->size();
    material_->SetVector("_TerrainSize", {s.x, s.y, s.z, 0});
}

Vector3 Terrain::GetPosition() const { return transform()->position(); }

float Terrain::SampleHeight(Vector3 p) const {
    if (!data_) return 0;
    const Vector3 t = GetPosition(), s = data_->size();
    return data_->GetInterpolatedHeight((p.x - t.x) / s.x, (p.z - t.z) / s.z);
}

Vector3 Terrain::SampleNormal(Vector3 p) const {
    if (!data_) return Vector3::up();
    const Vector3 t = GetPosition(), s = data_->size();
    return data_->GetInterpolatedNormal((p.x - t.x) / s.x, (p.z - t.z) / s.z);
}

const std::vector<Terrain*>& Terrain::activeTerrains() { return Terrains().items; }

void Terrain::Awake() { SyncMaterial(); }

void Terrain::OnEnable() {
    Terrains().Add(this);
    renderEnabled = true;
    CheckHeights();
}

void Terrain::OnDisable() {
    Terrains().Remove(this);
    renderEnabled = false;
}

void Terrain::LateUpdate() { CheckHeights(); }

void Terrain::CheckHeights() {
    if (!data_ || data_->heightsVersion() == notifiedVersion_) return;
    notifiedVersion_ = data_->heightsVersion();
    if (onHeightsChanged) onHeightsChanged(*this);
}

void Terrain::RebuildChunks() {
    chunks_.clear();
    builtVersion_ = data_->heightsVersion();
    const int res = data_->heightmapResolution();
    const int cells = res - 1;
    const int step = std::max(chunkCells, 1);
    const Vector3 s = data_->size();
    const float cx = s.x / cells, cz = s.z / cells;
    for (int z0 = 0; z0 < cells; z0 += step)
        for (int x0 = 0; x0 < cells; x0 += step) {
            const int w = std::min(step, cells - x0), h = std::min(step, cells - z0);
            auto c = std::make_unique<Chunk>();
            std::vector<Vector3> v, n;
            std::vector<Vector2> uv, uv2;
            std::vector<uint32_t> t;
            v.reserve(static_cast<size_t>(w + 1) * (h + 1));
            for (int j = 0; j <= h; ++j)
                for (int i = 0; i <= w; ++i) {
                    const int gx = x0 + i, gz = z0 + j;
                    v.push_back({gx * cx, data_->GetHeight(gx, gz), gz * cz});
                    const float u = float(gx) / cells, vv = float(gz) / cells;
                    n.push_back(data_->GetInterpolatedNormal(u, vv));
                    uv.push_back({u, vv});
                    uv2.push_back({gx * cx, gz * cz});
                }
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    const uint32_t a = j * (w + 1) + i, b = a + 1, cc = a + w + 1, d = cc + 1;
                    t.insert(t.end(), {a, cc, d, a, d, b});
                }
            c->mesh.name = "TerrainChunk";
            c->mesh.SetVertices(std::move(v));
            c->mesh.SetNormals(std::move(n));
            c->mesh.SetUVs(0, std::move(uv));
            c->mesh.SetUVs(1, std::move(uv2));
            c->mesh.SetTriangles(std::move(t));
            c->localBounds = c->mesh.bounds();
            chunks_.push_back(std::move(c));
        }
}

void Terrain::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
    if (!data_ || !material_ || !material_->shader() || !gameObject()->activeInHierarchy()) return;
    if (!((view.cullingMask >> gameObject()->layer()) & 1u)) return;
    if (builtVersion_ != data_->heightsVersion()) RebuildChunks();
    const Vector3 p = GetPosition();
    const Matrix4x4 model = Matrix4x4::Translate(p);
    for (const auto& c : chunks_) {
        Bounds b = c->localBounds;
        b.center += p;
        if (!view.frustum.Intersects(b)) continue;
        DrawItem d;
        d.mesh = &c->mesh;
        d.material = material_.get();
        d.model = model;
        d.castShadows = castShadows;
        out.push_back(d);
    }
}

void Terrain::CollectShadowCasters(const CameraView& view, std::vector<DrawItem>& out) {
    if (castShadows) CollectDrawItems(view, out);
}

}  // namespace engine
