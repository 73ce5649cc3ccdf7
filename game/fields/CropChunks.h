#pragma once
// Draws the crops of a field grid: the grid is cut into square chunks of cells, and each chunk keeps
// one instanced renderer per stage mesh, on its own object under the terrain. A plant is one instance
// record in the batch of its chunk and current mesh; the plant keeps its batch and slot, so a change
// of stage moves or rewrites that one record, and nothing is visited per frame. The renderer culls
// whole chunks, so the frame cost follows the chunks in view and the number of meshes, not the number
// of plants off screen.
//
// Removal swaps the batch's last instance into the freed slot; the batch keeps its plants in slot
// order to tell the moved plant its new slot.
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class InstancedRenderer;
class Material;
class Mesh;
} // namespace engine

class CropController;

class CropChunks {
public:
    static constexpr int kDefaultChunkCells = 32;

    // A grid of width x height cells, drawn with one material, chunk objects under `parent`.
    void Init(engine::GameObject* parent, int width, int height, std::shared_ptr<engine::Material> material,
              int chunkCells = kDefaultChunkCells);

    // Brings the plant's instance in line with its first child: the mesh picks the batch (no mesh: no
    // instance), the child's world pose and scale are the record.
    void Show(CropController& crop);
    void Remove(CropController& crop);
    // Forgets every batch (the renderers stay with their objects); plants must be told by the caller.
    void Clear();

    // Distance levels of every batch, in metres from the camera: plants in a chunk nearer than
    // detailDistance draw their stage mesh, farther ones a few crossed quads in the stage's colours, and
    // chunks beyond drawDistance nothing (the fog has them by then). A field seen from its edge is tens
    // of thousands of plants; only the near ones need their blades.
    float detailDistance = 45.0f;
    float drawDistance = 300.0f;
    // The far look of a stage mesh: two crossed upright quads over its bounds, both faces, coloured from
    // its lower and upper halves (uv.y is the height up the plant, as on the stage meshes). Shared per mesh.
    std::shared_ptr<engine::Mesh> LowDetailOf(const std::shared_ptr<engine::Mesh>& mesh);

    int chunkCells() const { return chunkCells_; }
    int chunkColumns() const { return columns_; }
    int batchCount() const { return static_cast<int>(batches_.size()); }
    // Instances in all batches: the plants drawn.
    int64_t instanceCount() const;
    // The renderer of a batch (null once its object is gone), and the plant in one of its slots.
    engine::InstancedRenderer* Renderer(int batch) const;
    CropController* PlantAt(int batch, int slot) const;
    const engine::Mesh* BatchMesh(int batch) const;
    int BatchChunk(int batch) const;

private:
    struct Batch {
        engine::Handle<engine::InstancedRenderer> renderer;
        const engine::Mesh* mesh = nullptr;
        int chunk = 0;
        std::vector<CropController*> plants; // by slot
    };
    int BatchFor(int chunk, const std::shared_ptr<engine::Mesh>& mesh);
    engine::GameObject* ChunkObject(int chunk);

    engine::Handle<engine::GameObject> parent_;
    std::shared_ptr<engine::Material> material_;
    int width_ = 0, height_ = 0, chunkCells_ = kDefaultChunkCells, columns_ = 0, rows_ = 0;
    std::vector<Batch> batches_;
    std::vector<std::vector<int32_t>> chunkBatches_; // per chunk: its batches (a few meshes each)
    std::vector<engine::Handle<engine::GameObject>> chunkObjects_;
    // Stage mesh -> its far look; the stage mesh is held so its address cannot be reused by another.
    std::vector<std::pair<std::shared_ptr<engine::Mesh>, std::shared_ptr<engine::Mesh>>> lowDetail_;
};
