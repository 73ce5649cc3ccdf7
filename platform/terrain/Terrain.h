#pragma once
// The terrain component: draws a TerrainData at its object's position (terrains neither turn nor
// scale) with a material template, in square chunks that are culled on their own.
//
// The collider: the physics layer owns colliders, so the terrain does not create one itself. Whoever
// wires the scene sets the hooks, usually through AttachTerrainCollider (TerrainCollider.h, in
// engine_terrain_physics), which keeps a heightfield collider on the "terrain" layer in step. Both
// hooks run when the terrain first wakes with data and again after every change of the heights:
// onHeightsChanged for callers that want the whole heights, onHeightsRegionChanged with each block
// of samples edited since the last call (the whole grid on first sight or after a resize).
//
// A height edit rebuilds only the chunks whose vertices or normals it reaches (all their levels of
// detail, in place), not the whole terrain.
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class TerrainData;
struct HeightRect;

class Terrain : public Component, public Renderable {
public:
    Terrain();
    ~Terrain() override;

    const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<TerrainData> data);
    // The material the terrain draws with; it receives "_Control0" ... "_Control3" (the splat-control
    // textures), "_TerrainSize" and, unless already set, "_detailMap1" = control texture 3.
    const std::shared_ptr<Material>& materialTemplate() const { return material_; }
    void SetMaterialTemplate(std::shared_ptr<Material> m);

    Vector3 GetPosition() const;
    // Height in metres above the terrain's position at a world point's x and z (clamped to the terrain).
    float SampleHeight(Vector3 worldPosition) const;
    // Unit normal at a world point's x and z.
    Vector3 SampleNormal(Vector3 worldPosition) const;

    // Cells per chunk side; smaller chunks cull better, larger ones draw fewer calls.
    int chunkCells = 64;
    // Distance in metres from the camera beyond which a chunk is drawn with every second grid line,
    // then every fourth beyond twice that, and so on (kLodLevels levels). 0 draws full detail everywhere.
    // Chunks hang a skirt from their border so neighbours at different levels show no gaps.
    float lodDistance = 120.0f;
    static constexpr int kLodLevels = 4;
    bool castShadows = false;

    std::function<void(Terrain&)> onHeightsChanged;
    std::function<void(Terrain&, const HeightRect&)> onHeightsRegionChanged;

    // All terrains that are awake (the first is the active terrain).
    static const std::vector<Terrain*>& activeTerrains();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;
    void CollectShadowCasters(const CameraView& view, std::vector<DrawItem>& out) override;
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    // Chunk meshes built or rebuilt so far (every level counts); tests read what an edit cost.
    int chunkMeshBuilds() const { return chunkMeshBuilds_; }

private:
    struct Chunk;
    Mesh& ChunkMesh(Chunk& chunk, int level);
    void BuildChunkMesh(Chunk& chunk, int level, Mesh& mesh, bool withTopology);
    Bounds ChunkBounds(const Chunk& chunk) const;
    int LodFor(const Bounds& worldBounds, Vector3 eye) const;
    void SyncMaterial();
    void CheckHeights();
    void RebuildChunks();
    void UpdateChunks();
    void RefreshChunk(Chunk& c);
    std::shared_ptr<TerrainData> data_;
    std::shared_ptr<Material> material_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t builtVersion_ = 0;
    uint32_t notifiedVersion_ = 0;
    int chunkMeshBuilds_ = 0;
    // What BuildChunkMesh fills before copying into a mesh, kept so building allocates little.
    struct ChunkScratch {
        std::vector<int> xs, zs;
        std::vector<Vector3> v, n;
        std::vector<Vector2> uv, uv2;
        std::vector<uint32_t> t, ring, dropped;
    };
    ChunkScratch scratch_;
};

} // namespace engine
