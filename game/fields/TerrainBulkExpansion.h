#pragma once
// The straw swath grid of a field terrain: the crop grid's cells (0.5 m), but swaths only ever lie on
// cells whose x and z are both even, a one-metre lattice. Straw added over a block makes a swath where
// there is none (tilted with the ground, heading as given) and thickens one that is there; the swath
// file in the data folder keeps them across a restart.
//
// Only the lattice cells are stored (a quarter of the grid), and only in the square chunks of it that
// have ever held straw: a farm-sized field is a quarter of a million lattice cells, nearly all empty,
// so an untouched chunk costs one null pointer. An odd cell reads as an empty one. The
// swath file is compact JSON, one object per swath, written whole through FileSystem (beside the
// target, then renamed); an empty grid deletes it. A file larger than the lattice can fill, nested
// deeper than an entry, or that does not parse loads nothing, says so in one line naming the file, and
// is moved aside (FieldFileStore); an entry with impossible values loads nothing on its own.
#include "game/fields/BulkData.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
class Terrain;
} // namespace engine

class TerrainBulkExpansion : public engine::Component {
public:
    engine::Handle<engine::Terrain> terrain;
    std::array<const engine::Template*, 1> bulks{}; // the swath template; its first child shows the height
    float startX = 0.0f, startZ = 0.0f;
    std::string filePath;
    // False (set before the object wakes): no swath file is read or written, so a mission starts
    // without swaths every time and leaves the farm's file alone.
    bool usesSavedField = true;

    void Awake() override;
    void Start() override;

    // A copy of the block: [i][j] is cell (startX + i, startZ + j); cells off the grid read as empty.
    std::vector<std::vector<BulkData>> GetBulk(int32_t startX, int32_t startZ, int32_t width,
                                               int32_t height) const;
    // Shares `amount` over `inside` cells and adds a share to every cell of the block at (xPos, zPos)
    // that bulkAdd[x - xPos][z - zPos] marks as added, on even cells only. `inside` must be above 0.
    void SetBulk(int32_t xPos, int32_t zPos, const std::vector<std::vector<BulkData>>& bulkAdd,
                 int32_t inside, float amount, float yRot);

    // Takes the swath off a cell (a baler picking it up, a plough burying it): removes its object,
    // empties the cell and returns the straw it held; 0 for a cell without a swath (odd cells never
    // hold one).
    float TakeBulk(int32_t x, int32_t z);

    // False when the file was neither written nor (for an empty grid) removed; without usesSavedField
    // nothing is written and nothing failed: true.
    bool SaveBulk();
    void LoadBulk();

    // Grid access: bulkData[x, z]; odd and outside cells read as an empty cell.
    int gridWidth() const { return width_; }
    int gridHeight() const { return height_; }
    bool InGrid(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }
    const BulkData& BulkAt(int32_t x, int32_t z) const;
    // Read-outs for the dump and tests.
    int64_t SwathCount() const;
    double TotalAmount() const;

    // The swath file's text for the grid as it is ("[]" when empty), refreshing each swath's pose.
    std::string SwathText();
    // The largest swath file this grid reads: room for an entry in every lattice cell.
    size_t MaxFileBytes() const;

    // Lattice chunks: kChunkSide x kChunkSide lattice cells (twice that in grid cells) each.
    static constexpr int kChunkSide = 16;
    int chunksAllocated() const;

private:
    using Chunk = std::array<BulkData, kChunkSide * kChunkSide>;
    // The lattice cell of (x, z), its chunk allocated on first use; null off the grid or the lattice.
    BulkData* LatticeCell(int32_t x, int32_t z);
    // The same without allocating: null where no straw ever lay.
    const BulkData* FindCell(int32_t x, int32_t z) const;
    // Calls f(x, z, cell) for every cell holding a swath; Self is this class, const or not.
    template <class Self, class F> static void ForEachAdded(Self& self, F&& f);
    engine::GameObject* MakeSwath(engine::Vector3 position, engine::Quaternion rotation);
    float CellHeight(int32_t x, int32_t z) const;
    // Whether a swath file entry holds values a swath can have: finite, a straw amount of 0 or more, a
    // position on the terrain, a rotation with components within -1 ... 1.
    bool UsableEntry(const BulkData& entry) const;

    int width_ = 0, height_ = 0;
    int chunkColumns_ = 0, chunkRows_ = 0;
    // Lattice cell (i, j) = grid cell (2i, 2j) lies in chunk (i / kChunkSide, j / kChunkSide), at
    // i % kChunkSide + (j % kChunkSide) * kChunkSide in it.
    std::vector<std::unique_ptr<Chunk>> chunks_;
};
