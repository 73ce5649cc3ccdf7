#pragma once
// The plants of a field grid and how they are drawn. The grid is cut into square chunks of cells. A
// chunk that holds plants keeps a compact record per cell (CropCell: where the plant stands in its
// cell, its kind and stage, what it shows, and where its instance is) and a bit per occupied cell, so
// walking the plants visits occupied chunks and cells only; a chunk that never held a plant costs its
// empty slot in a list. Each chunk also keeps one instanced renderer per stage mesh, on its own object
// under the terrain: a plant is one instance record in the batch of its chunk and current mesh, and the
// cell keeps its batch and slot, so a change of stage moves or rewrites that one record and nothing is
// visited per frame. The renderer culls whole chunks, so the frame cost follows the chunks in view and
// the number of meshes, not the number of plants off screen.
//
// Removal swaps the batch's last instance into the freed slot; the batch keeps its cells in slot order
// to tell the moved plant its new slot. A batch that fills takes room for every plant of its chunk at
// once, and a chunk keeps the room of one emptied batch, which the next stage mesh of the chunk takes
// over (renderer and lists): plants moving from stage to stage allocate nothing once a field has had
// its first change of look (the first frame of a loaded field is one).
//
// A plant that has a scene object (CropController) is drawn from that object's first child; one without
// is drawn from its record, by the owner grid (TerrainCropExpansion), which knows the templates.
#include "game/fields/CropStages.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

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
class TerrainCropExpansion;

// One plant of the grid: 14 bytes, in its chunk's block of cells.
struct CropCell {
    static constexpr uint8_t kNoBatch = 0xFF;
    enum Flags : uint8_t {
        kShowPending = 1, // its first frame has not yet shown its stage
        kHasObject = 2,   // a scene object stands for it (in TerrainCropExpansion::crops)
        kRedraw = 4,      // its look changed and its instance is still to follow
    };
    int16_t offsetX = 0, offsetZ = 0; // the plant's position from its cell's centre, in 0.1 mm
    uint16_t yaw = 0;                 // its heading, in 1/65536 of a turn
    uint8_t kind = 0;                 // the template it came from (CropType 1 ... 4); 0: an empty cell
    int8_t stage = -1;                // growth stage; -1 before it is first set
    CropStages::StageMesh mesh = CropStages::StageMesh::Own; // what it shows (never Keep)
    CropStages::StageScale scale = CropStages::StageScale::Own;
    uint8_t flags = 0;
    uint8_t batch = kNoBatch; // its batch among its chunk's, kNoBatch when not drawn
    uint16_t slot = 0;        // its instance in that batch
};
static_assert(sizeof(CropCell) == 14, "a plant's record is meant to stay this small");

class CropChunks {
public:
    static constexpr int kDefaultChunkCells = 32;
    static constexpr int kMaxChunkCells = 64; // a chunk row's cells are one 64-bit mask

    // A grid of width x height cells, drawn with one material, chunk objects under `parent`; `owner`
    // makes the scene objects of plants asked for by PlantAt.
    void Init(engine::GameObject* parent, int width, int height, std::shared_ptr<engine::Material> material,
              int chunkCells = kDefaultChunkCells, TerrainCropExpansion* owner = nullptr);

    // Plant records. Cell(x, z) is null for an empty cell; Open makes an empty cell's record (opening its
    // chunk) and Close removes the plant, its instance included.
    CropCell* Cell(int x, int z);
    const CropCell* Cell(int x, int z) const;
    CropCell& Open(int x, int z);
    void Close(int x, int z);
    int64_t plantCount() const { return plants_; }
    int chunksOpen() const;

    // Plants whose instance is to be redrawn later, a bounded number a frame (the growth pass changes
    // many looks at once). Closing a cell forgets its redraw.
    void MarkRedraw(int x, int z, CropCell& cell);
    void ClearRedraw(int x, int z, CropCell& cell);
    int64_t redrawsPending() const { return redraws_; }
    // Calls f(x, z, cell) for up to `budget` marked plants (cleared first), in chunk order from where the
    // last call stopped; returns how many it took.
    template <class F> int TakeRedraws(int budget, F&& f);

    // Calls f(x, cell) for the plants of grid row z, x ascending: occupied cells only.
    template <class F> void ForEachInRow(int z, F&& f);
    // Calls f(x, z, cell) for every plant, chunk by chunk.
    template <class F> void ForEachPlant(F&& f);
    template <class F> void ForEachPlant(F&& f) const;

    // Draws the plant of cell (x, z) with the mesh (none: not drawn) at the pose, keeping its batch when
    // the mesh stays and rewriting only its record.
    void Draw(int x, int z, CropCell& cell, const std::shared_ptr<engine::Mesh>& mesh,
              engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale);
    void Undraw(int x, int z, CropCell& cell);

    // A plant with a scene object: its instance in line with its first child (the mesh picks the batch,
    // no mesh: no instance; the child's world pose and scale are the record).
    void Show(CropController& crop);
    void Remove(CropController& crop);
    // Forgets every batch and plant (the renderers stay with their objects); plants with objects must be
    // told by the caller.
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
    // The renderer of a batch (null once its object is gone), and the plant in one of its slots (its scene
    // object made if it had none).
    engine::InstancedRenderer* Renderer(int batch) const;
    CropController* PlantAt(int batch, int slot) const;
    const engine::Mesh* BatchMesh(int batch) const;
    int BatchChunk(int batch) const;
    // The batch (index for Renderer) a cell's plant is drawn in, -1 when none.
    int BatchOf(int x, int z) const;

    // Trims every batch's lists to their plants (after a load, which grows them a plant at a time).
    void Compact();
    // Heap bytes held for the plants: records, masks, instance records and slot lists (capacity).
    size_t PlantBytes() const;

private:
    struct Batch {
        engine::Handle<engine::InstancedRenderer> renderer;
        const engine::Mesh* mesh = nullptr;
        int chunk = 0;
        std::vector<uint16_t> cells; // by slot: the plant's cell in the chunk
    };
    struct Chunk {
        std::vector<CropCell> cells;   // chunkCells x chunkCells, row by row; empty until the first plant
        std::vector<uint64_t> rowBits; // per row of the chunk: its occupied cells
        std::vector<int32_t> batches;  // its batches (a few meshes each)
        int32_t plants = 0;
        int32_t redraws = 0;
    };
    int ChunkOf(int x, int z) const { return (z / chunkCells_) * columns_ + x / chunkCells_; }
    int LocalOf(int x, int z) const { return (z % chunkCells_) * chunkCells_ + x % chunkCells_; }
    int BatchFor(int chunk, const std::shared_ptr<engine::Mesh>& mesh);
    engine::GameObject* ChunkObject(int chunk);
    void Place(int chunk, int local, CropCell& cell, int32_t* objectBatch, int32_t* objectSlot,
               const std::shared_ptr<engine::Mesh>& mesh, engine::Vector3 position,
               engine::Quaternion rotation, engine::Vector3 scale);
    void Unplace(int chunk, CropCell& cell);

    engine::Handle<engine::GameObject> parent_;
    std::shared_ptr<engine::Material> material_;
    TerrainCropExpansion* owner_ = nullptr;
    int width_ = 0, height_ = 0, chunkCells_ = kDefaultChunkCells, columns_ = 0, rows_ = 0;
    int64_t plants_ = 0;
    int64_t redraws_ = 0;
    size_t redrawCursor_ = 0; // the chunk the next TakeRedraws starts in
    std::vector<Batch> batches_;
    std::vector<Chunk> chunks_;
    std::vector<engine::Handle<engine::GameObject>> chunkObjects_;
    // Stage mesh -> its far look; the stage mesh is held so its address cannot be reused by another.
    std::vector<std::pair<std::shared_ptr<engine::Mesh>, std::shared_ptr<engine::Mesh>>> lowDetail_;
};

template <class F> void CropChunks::ForEachInRow(int z, F&& f) {
    if (z < 0 || z >= height_) return;
    const int cz = z / chunkCells_, lz = z % chunkCells_;
    for (int cx = 0; cx < columns_; ++cx) {
        Chunk& chunk = chunks_[static_cast<size_t>(cz) * columns_ + cx];
        if (chunk.plants == 0) continue;
        uint64_t bits = chunk.rowBits[static_cast<size_t>(lz)];
        CropCell* row = chunk.cells.data() + static_cast<size_t>(lz) * chunkCells_;
        while (bits) {
            const int lx = __builtin_ctzll(bits);
            bits &= bits - 1;
            f(cx * chunkCells_ + lx, row[lx]);
        }
    }
}

template <class F> int CropChunks::TakeRedraws(int budget, F&& f) {
    int taken = 0;
    for (size_t n = 0; n < chunks_.size() && redraws_ > 0 && taken < budget; ++n) {
        const size_t c = redrawCursor_;
        Chunk& chunk = chunks_[c];
        const int x0 = static_cast<int>(c % columns_) * chunkCells_,
                  z0 = static_cast<int>(c / columns_) * chunkCells_;
        for (int lz = 0; lz < chunkCells_ && chunk.redraws > 0 && taken < budget; ++lz) {
            uint64_t bits = chunk.rowBits.empty() ? 0 : chunk.rowBits[static_cast<size_t>(lz)];
            CropCell* row = chunk.cells.data() + static_cast<size_t>(lz) * chunkCells_;
            while (bits && taken < budget) {
                const int lx = __builtin_ctzll(bits);
                bits &= bits - 1;
                CropCell& cell = row[lx];
                if (!(cell.flags & CropCell::kRedraw)) continue;
                cell.flags &= static_cast<uint8_t>(~CropCell::kRedraw);
                --chunk.redraws;
                --redraws_;
                ++taken;
                f(x0 + lx, z0 + lz, cell);
            }
        }
        if (chunk.redraws > 0) break; // out of budget inside this chunk: resume here
        redrawCursor_ = (redrawCursor_ + 1) % chunks_.size();
    }
    return taken;
}

template <class F> void CropChunks::ForEachPlant(F&& f) {
    for (int c = 0; c < static_cast<int>(chunks_.size()); ++c) {
        Chunk& chunk = chunks_[static_cast<size_t>(c)];
        if (chunk.plants == 0) continue;
        const int x0 = (c % columns_) * chunkCells_, z0 = (c / columns_) * chunkCells_;
        for (int lz = 0; lz < chunkCells_; ++lz) {
            uint64_t bits = chunk.rowBits[static_cast<size_t>(lz)];
            while (bits) {
                const int lx = __builtin_ctzll(bits);
                bits &= bits - 1;
                f(x0 + lx, z0 + lz, chunk.cells[static_cast<size_t>(lz) * chunkCells_ + lx]);
            }
        }
    }
}

template <class F> void CropChunks::ForEachPlant(F&& f) const {
    const_cast<CropChunks*>(this)->ForEachPlant(
        [&](int x, int z, CropCell& cell) { f(x, z, static_cast<const CropCell&>(cell)); });
}
