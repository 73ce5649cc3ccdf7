#pragma once
// The data of a heightmap terrain: a square grid of height samples and the splat weights of 16
// ground layers held in four RGBA8 splat-control textures (texture k holds layers 4k ... 4k+3 in r, g,
// b, a). Texture 3 holds layers 12 to 15; the game paints field state into it.
//
// Heights are stored normalised (0 ... 1) and scaled by size.y, so "metres" below always means the
// height above the terrain object's position. Grid and texel coordinates count from the terrain's
// corner at its position: x along world X, z (rows) along world Z.
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture2D;

// A block of height samples [x, x + w) x [z, z + h).
struct HeightRect {
    int x = 0, z = 0, w = 0, h = 0;
};

// The height edits a reader has not seen: everything (first sight, a new resolution or size), or the
// blocks of samples written, one per SetHeights (the oldest folded together past kKept).
struct HeightChanges {
    static constexpr int kKept = 8;
    bool pending = false;
    bool full = false;
    int rectCount = 0;
    std::array<HeightRect, kKept> rects{};
};

class TerrainData {
public:
    static constexpr int kLayers = 16;
    static constexpr int kControlTextures = 4;

    TerrainData();
    ~TerrainData();

    // Samples per side (2^n + 1 is customary, 2 ... 4097). Changing it resets the heights to 0.
    int heightmapResolution() const { return resolution_; }
    void SetHeightmapResolution(int samples);
    // World size in metres: x width, y height of a sample of 1, z length.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    // Normalised heights of a block, row-major with x fastest (index i + j * w).
    std::vector<float> GetHeights(int x, int z, int w, int h) const;
    void SetHeights(int x, int z, int w, int h, const std::vector<float>& normalised);
    // Height in metres at grid sample (x, z), clamped to the grid.
    float GetHeight(int x, int z) const;
    // Height in metres at normalised coordinates u (x), v (z) in 0 ... 1 (clamped), on the grid's
    // triangles (each cell split along its (x, z) - (x + 1, z + 1) diagonal, as mesh and collider are).
    float GetInterpolatedHeight(float u, float v) const;
    // Unit surface normal at normalised coordinates, from the blended slopes of the nearest samples.
    Vector3 GetInterpolatedNormal(float u, float v) const;
    // All heights in metres, row-major (z rows), for a heightfield collider.
    std::vector<float> GetHeightsMetres() const;

    // Splat weights. The alphamap resolution is the control textures' size; changing it clears them to
    // layer 0 at full weight.
    int alphamapResolution() const { return alphaRes_; }
    void SetAlphamapResolution(int texels);
    int alphamapLayers() const { return kLayers; }
    // Weights of a block as [row (z)][column (x)][layer]: index (j * w + i) * kLayers + k.
    std::vector<float> GetAlphamaps(int x, int z, int w, int h) const;
    // Writes a block of weights (same layout). Only the control textures whose bytes the block changes
    // are written and marked, and only that block of each.
    void SetAlphamaps(int x, int z, int w, int h, const std::vector<float>& weights);
    // The control texture of layers 4k ... 4k+3.
    const std::shared_ptr<Texture2D>& alphamapTexture(int k) const { return control_[k]; }

    // Bumped whenever heights change (the terrain rebuilds its mesh and collider).
    uint32_t heightsVersion() const { return heightsVersion_; }
    // What changed after the given version (everything from version 0): the terrain rebuilds only the
    // chunks, and its collider only the samples, an edit touches.
    HeightChanges HeightChangesSince(uint32_t version) const;

private:
    int resolution_ = 33;
    Vector3 size_{100, 30, 100};
    std::vector<float> heights_;
    int alphaRes_ = 0;
    std::array<std::shared_ptr<Texture2D>, kControlTextures> control_;
    uint32_t heightsVersion_ = 1;
    // Edits oldest first; edit i covers the versions after edit i-1 up to upTo. fullFrom: every
    // version up to it counts as a change of everything.
    struct HeightEdit {
        uint32_t upTo;
        HeightRect rect;
    };
    void RecordEdit(HeightRect r);
    void RecordAll();
    std::array<HeightEdit, HeightChanges::kKept> edits_{};
    int editCount_ = 0;
    uint32_t fullUpTo_ = 1;
};

} // namespace engine
