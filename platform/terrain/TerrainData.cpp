#include "platform/terrain/TerrainData.h"

#include "platform/core/Check.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The grid cell under normalised (u, v), clamped to the grid, and the position within it (0 ... 1).
struct Cell {
    int x0, z0;
    float tx, tz;
};
Cell CellAt(float u, float v, int resolution) {
    const float fx = std::clamp(u, 0.0f, 1.0f) * (resolution - 1);
    const float fz = std::clamp(v, 0.0f, 1.0f) * (resolution - 1);
    const int x0 = std::min(static_cast<int>(fx), resolution - 2);
    const int z0 = std::min(static_cast<int>(fz), resolution - 2);
    return {x0, z0, fx - x0, fz - z0};
}
} // namespace

TerrainData::TerrainData() {
    SetHeightmapResolution(33);
    SetAlphamapResolution(64);
}

TerrainData::~TerrainData() = default;

void TerrainData::SetHeightmapResolution(int samples) {
    // Two samples make the one cell that CellAt and the divisions by resolution_ - 1 rely on.
    resolution_ = std::clamp(samples, 2, 4097);
    heights_.assign(static_cast<size_t>(resolution_) * resolution_, 0.0f);
    RecordAll();
}

void TerrainData::SetSize(Vector3 s) {
    // The small floor on x and z keeps the cell size, a divisor in GetInterpolatedNormal, above
    // zero; y may be 0, which flattens the terrain. The stored samples stay as they are, but their
    // metres change, so everything is recorded as changed.
    size_ = {std::max(s.x, 1e-3f), std::max(s.y, 0.0f), std::max(s.z, 1e-3f)};
    RecordAll();
}

void TerrainData::RecordAll() {
    ++heightsVersion_;
    fullUpTo_ = heightsVersion_;
    editCount_ = 0; // nobody needs the blocks before a change of everything
}

void TerrainData::RecordEdit(HeightRect r) {
    ++heightsVersion_;
    if (editCount_ == HeightChanges::kKept) {
        // Fold the two oldest edits into their bounds: a reader that far behind rebuilds a bit more.
        HeightRect& a = edits_[0].rect;
        const HeightRect& b = edits_[1].rect;
        const int x0 = std::min(a.x, b.x), z0 = std::min(a.z, b.z);
        const int x1 = std::max(a.x + a.w, b.x + b.w), z1 = std::max(a.z + a.h, b.z + b.h);
        a = {x0, z0, x1 - x0, z1 - z0};
        edits_[0].upTo = edits_[1].upTo;
        for (int i = 2; i < editCount_; ++i)
            edits_[i - 1] = edits_[i];
        --editCount_;
    }
    edits_[editCount_++] = {heightsVersion_, r};
}

// With a full change at version 5 and edits at 6 and 7, a reader at 4 is told to redo everything,
// one at 6 gets only the block of 7, and one at 7 gets nothing pending. Blocks come oldest first
// and may overlap.
HeightChanges TerrainData::HeightChangesSince(uint32_t since) const {
    HeightChanges c;
    if (since >= heightsVersion_) return c;
    c.pending = true;
    if (since < fullUpTo_) {
        c.full = true;
        return c;
    }
    for (int i = 0; i < editCount_; ++i)
        if (edits_[i].upTo > since) c.rects[c.rectCount++] = edits_[i].rect;
    return c;
}

// Returns w * h values even where the block leaves the grid: samples outside repeat the nearest
// border sample. An empty block gives an empty vector.
std::vector<float> TerrainData::GetHeights(int x, int z, int w, int h) const {
    std::vector<float> out;
    if (w <= 0 || h <= 0) return out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int cx = std::clamp(x + i, 0, resolution_ - 1), cz = std::clamp(z + j, 0, resolution_ - 1);
            out.push_back(heights_[static_cast<size_t>(cz) * resolution_ + cx]);
        }
    return out;
}

void TerrainData::SetHeights(int x, int z, int w, int h, const std::vector<float>& v) {
    if (w <= 0 || h <= 0) return;
    FARM_EXPECT_OR_RETURN_VOID(
        v.size() >= static_cast<size_t>(w) * h,
        Str("TerrainData::SetHeights: ", v.size(), " values for a block of ", w, " x ", h));
    // A brush at the terrain's edge hangs over it: the part outside is dropped, by design.
    const int x0 = std::max(x, 0), z0 = std::max(z, 0);
    const int x1 = std::min(x + w, resolution_), z1 = std::min(z + h, resolution_);
    if (x1 <= x0 || z1 <= z0) return;
    for (int cz = z0; cz < z1; ++cz)
        for (int cx = x0; cx < x1; ++cx) {
            const float n = v[static_cast<size_t>(cz - z) * w + (cx - x)];
            // NaN would poison the mesh and the collider: it reads as the lowest height.
            heights_[static_cast<size_t>(cz) * resolution_ + cx] = n > 0.0f ? std::min(n, 1.0f) : 0.0f;
        }
    RecordEdit({x0, z0, x1 - x0, z1 - z0});
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * resolution_ + x] * size_.y;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    // On the triangles the mesh and the heightfield collider use (each cell split from (x, z) to
    // (x + 1, z + 1)), so a sampled height is where wheels and feet actually stand.
    const auto [x0, z0, tx, tz] = CellAt(u, v, resolution_);
    const float a = GetHeight(x0, z0), b = GetHeight(x0 + 1, z0);
    const float c = GetHeight(x0, z0 + 1), d = GetHeight(x0 + 1, z0 + 1);
    // Walks from a along two cell edges of the triangle under the point. With a = 0, b = 1, d = 3,
    // tx = 0.75 and tz = 0.25 the result is 0.75 + 0.5 = 1.25. On the diagonal both formulas give
    // a + (d - a) * tx, so there is no step between the triangles.
    if (tx >= tz) return a + (b - a) * tx + (d - b) * tz;
    return a + (c - a) * tz + (d - c) * tx;
}

Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const {
    const float cellX = size_.x / (resolution_ - 1), cellZ = size_.z / (resolution_ - 1);
    // Slopes at a sample by central differences (one-sided at the edges).
    auto slope = [&](int x, int z) {
        const int xl = std::max(x - 1, 0), xr = std::min(x + 1, resolution_ - 1);
        const int zd = std::max(z - 1, 0), zu = std::min(z + 1, resolution_ - 1);
        const float dx = (GetHeight(xr, z) - GetHeight(xl, z)) / ((xr - xl) * cellX);
        const float dz = (GetHeight(x, zu) - GetHeight(x, zd)) / ((zu - zd) * cellZ);
        return std::pair<float, float>(dx, dz);
    };
    const auto [x0, z0, tx, tz] = CellAt(u, v, resolution_);
    const auto a = slope(x0, z0), b = slope(x0 + 1, z0), c = slope(x0, z0 + 1), d = slope(x0 + 1, z0 + 1);
    const float sx =
        (a.first * (1 - tx) + b.first * tx) * (1 - tz) + (c.first * (1 - tx) + d.first * tx) * tz;
    const float sz =
        (a.second * (1 - tx) + b.second * tx) * (1 - tz) + (c.second * (1 - tx) + d.second * tx) * tz;
    return Vector3{-sx, 1.0f, -sz}.normalized();
}

std::vector<float> TerrainData::GetHeightsMetres() const {
    std::vector<float> out(heights_.size());
    for (size_t i = 0; i < heights_.size(); ++i)
        out[i] = heights_[i] * size_.y;
    return out;
}

void TerrainData::SetAlphamapResolution(int texels) {
    alphaRes_ = std::clamp(texels, 16, 4096);
    for (int k = 0; k < kControlTextures; ++k) {
        control_[k] = std::make_shared<Texture2D>(alphaRes_, alphaRes_, TextureFormat::RGBA8, false);
        control_[k]->name = "SplatAlpha " + std::to_string(k);
        control_[k]->wrapMode = WrapMode::Clamp;
    }
    // Layer 0 everywhere, written in place (the textures start cleared).
    uint8_t* first = control_[0]->data32();
    const size_t bytes = static_cast<size_t>(alphaRes_) * alphaRes_ * 4;
    for (size_t i = 0; i < bytes; i += 4)
        first[i] = 255;
}

std::vector<float> TerrainData::GetAlphamaps(int x, int z, int w, int h) const {
    std::vector<float> out;
    if (w <= 0 || h <= 0) return out;
    out.resize(static_cast<size_t>(w) * h * kLayers);
    for (int k = 0; k < kControlTextures; ++k) {
        const uint8_t* px = control_[k]->data32();
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int cx = std::clamp(x + i, 0, alphaRes_ - 1), cz = std::clamp(z + j, 0, alphaRes_ - 1);
                const uint8_t* p = px + (static_cast<size_t>(cz) * alphaRes_ + cx) * 4;
                float* o = &out[(static_cast<size_t>(j) * w + i) * kLayers + k * 4];
                for (int c = 0; c < 4; ++c)
                    o[c] = p[c] / 255.0f;
            }
    }
    return out;
}

void TerrainData::SetAlphamaps(int x, int z, int w, int h, const std::vector<float>& weights) {
    if (w <= 0 || h <= 0) return;
    FARM_EXPECT_OR_RETURN_VOID(weights.size() >= static_cast<size_t>(w) * h * kLayers,
                               Str("TerrainData::SetAlphamaps: ", weights.size(), " weights for a block of ",
                                   w, " x ", h, " x ", kLayers, " layers"));
    // A field painted at the terrain's edge hangs over it: the part outside is dropped, by design.
    const int x0 = std::max(x, 0), z0 = std::max(z, 0);
    const int x1 = std::min(x + w, alphaRes_), z1 = std::min(z + h, alphaRes_);
    if (x1 <= x0 || z1 <= z0) return;
    // A work pass paints the field-state layers only: a control texture whose stored bytes the block
    // leaves as they are is neither written nor sent again.
    for (int k = 0; k < kControlTextures; ++k) {
        uint8_t* px = control_[k]->data32();
        bool changed = false;
        for (int cz = z0; cz < z1; ++cz)
            for (int cx = x0; cx < x1; ++cx) {
                const float* in = &weights[(static_cast<size_t>(cz - z) * w + (cx - x)) * kLayers + k * 4];
                uint8_t* p = px + (static_cast<size_t>(cz) * alphaRes_ + cx) * 4;
                for (int c = 0; c < 4; ++c) {
                    const auto b = static_cast<uint8_t>(std::lround(std::clamp(in[c], 0.0f, 1.0f) * 255.0f));
                    if (p[c] != b) {
                        p[c] = b;
                        changed = true;
                    }
                }
            }
        if (changed) control_[k]->ApplyBlock(x0, z0, x1 - x0, z1 - z0);
    }
}

} // namespace engine
