#include "game/fields/TerrainBulkExpansion.h"

#include "game/fields/FieldFileStore.h"
#include "game/fields/FieldGrid.h"
#include "game/fields/JsonHelper.h"
#include "game/frontend/SavedFileNotice.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <cmath>

namespace {

// BulkAt returns a reference, so it needs an object that outlives the call for positions without a
// cell.
const BulkData kEmptyCell{};

// The swath file's bounds, checked before it is parsed. A compact entry takes about 210 bytes at most;
// a file with room for more entries than the lattice has cells, or nested deeper than an entry
// (array, entry, pose), is not one of ours.
constexpr size_t kMaxEntryBytes = 256;
constexpr int kMaxSwathFileDepth = 4;
// A swath lies on the ground of its cell: a position further off the terrain than this is damage.
constexpr float kPositionMargin = 2.0f;
// Rotations are unit quaternions, each component within -1 ... 1 (a little slack for rounding).
constexpr float kMaxRotationComponent = 1.001f;

bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void TerrainBulkExpansion::Start() {
    // A file the load had to move aside is told of once the texts are there (after the start-up hook).
    SavedFileNotice::ShowPending();
}

size_t TerrainBulkExpansion::MaxFileBytes() const {
    const size_t cells = static_cast<size_t>((width_ + 1) / 2) * static_cast<size_t>((height_ + 1) / 2);
    return cells * kMaxEntryBytes + 2;
}

bool TerrainBulkExpansion::UsableEntry(const BulkData& entry) const {
    if (!std::isfinite(entry.amount) || entry.amount < 0.0f || !Finite(entry.pos)) return false;
    const engine::Quaternion& r = entry.rot;
    for (float c : {r.x, r.y, r.z, r.w})
        if (!std::isfinite(c) || std::fabs(c) > kMaxRotationComponent) return false;
    const engine::Terrain* t = terrain.get();
    if (!t || !t->terrainData()) return true;
    const engine::Vector3 corner = t->transform()->position();
    const engine::Vector3 size = t->terrainData()->size();
    auto within = [](float v, float from, float length) {
        return v >= from - kPositionMargin && v <= from + length + kPositionMargin;
    };
    return within(entry.pos.x, corner.x, size.x) && within(entry.pos.y, corner.y, size.y) &&
           within(entry.pos.z, corner.z, size.z);
}

void TerrainBulkExpansion::Awake() {
    engine::Terrain* t = GetComponent<engine::Terrain>();
    terrain.Reset(t);
    const engine::Vector3 origin = transform()->position();
    startX = origin.x;
    startZ = origin.z;
    const engine::Scene* scene = gameObject()->scene();
    filePath = engine::FileSystem::Combine(engine::ApplicationPaths::dataFolder(),
                                           (scene ? scene->name() : std::string()) + gameObject()->name() +
                                               "_Bulk.dat");
    if (t && t->terrainData()) width_ = height_ = t->terrainData()->alphamapResolution();
    chunkColumns_ = ((width_ + 1) / 2 + kChunkSide - 1) / kChunkSide;
    chunkRows_ = ((height_ + 1) / 2 + kChunkSide - 1) / kChunkSide;
    chunks_.clear();
    chunks_.resize(static_cast<size_t>(chunkColumns_) * chunkRows_);
    LoadBulk();
}

BulkData* TerrainBulkExpansion::LatticeCell(int32_t x, int32_t z) {
    if (!InGrid(x, z) || x % 2 != 0 || z % 2 != 0) return nullptr;
    const int32_t i = x / 2, j = z / 2;
    std::unique_ptr<Chunk>& chunk =
        chunks_[static_cast<size_t>(j / kChunkSide) * chunkColumns_ + i / kChunkSide];
    if (!chunk) chunk = std::make_unique<Chunk>();
    return &(*chunk)[(j % kChunkSide) * kChunkSide + i % kChunkSide];
}

const BulkData* TerrainBulkExpansion::FindCell(int32_t x, int32_t z) const {
    if (!InGrid(x, z) || x % 2 != 0 || z % 2 != 0) return nullptr;
    const int32_t i = x / 2, j = z / 2;
    const Chunk* chunk = chunks_[static_cast<size_t>(j / kChunkSide) * chunkColumns_ + i / kChunkSide].get();
    return chunk ? &(*chunk)[(j % kChunkSide) * kChunkSide + i % kChunkSide] : nullptr;
}

const BulkData& TerrainBulkExpansion::BulkAt(int32_t x, int32_t z) const {
    const BulkData* cell = FindCell(x, z);
    return cell ? *cell : kEmptyCell;
}

int TerrainBulkExpansion::chunksAllocated() const {
    int n = 0;
    for (const auto& c : chunks_)
        n += c ? 1 : 0;
    return n;
}

// Every cell holding a swath with its grid cell, row by row (z outer, x inner, both ascending), as the
// swath file lists them; chunks never used are passed over whole.
template <class Self, class F> void TerrainBulkExpansion::ForEachAdded(Self& self, F&& f) {
    const int32_t latticeRows = (self.height_ + 1) / 2;
    for (int32_t j = 0; j < latticeRows; ++j) {
        const size_t chunkRow = static_cast<size_t>(j / kChunkSide) * self.chunkColumns_;
        const int32_t inRow = (j % kChunkSide) * kChunkSide;
        for (int32_t c = 0; c < self.chunkColumns_; ++c) {
            auto* chunk = self.chunks_[chunkRow + c].get();
            if (!chunk) continue;
            for (int32_t k = 0; k < kChunkSide; ++k) {
                auto& cell = (*chunk)[inRow + k];
                if (cell.added) f(2 * (c * kChunkSide + k), 2 * j, cell);
            }
        }
    }
}

float TerrainBulkExpansion::CellHeight(int32_t x, int32_t z) const {
    return FieldGrid::CellHeight(terrain.get(), width_, x, z);
}

// The outer index is x and the inner one z, the same layout SetBulk takes. Cells that are odd or
// off the grid come back as default entries, and a negative size gives an empty block.
std::vector<std::vector<BulkData>> TerrainBulkExpansion::GetBulk(int32_t x0, int32_t z0, int32_t width,
                                                                 int32_t height) const {
    std::vector<std::vector<BulkData>> block(static_cast<size_t>(std::max(0, width)),
                                             std::vector<BulkData>(static_cast<size_t>(std::max(0, height))));
    for (int32_t i = 0; i < width; ++i)
        for (int32_t j = 0; j < height; ++j)
            block[i][j] = BulkAt(x0 + i, z0 + j);
    return block;
}

engine::GameObject* TerrainBulkExpansion::MakeSwath(engine::Vector3 position, engine::Quaternion rotation) {
    if (!bulks[0] || !bulks[0]->valid()) {
        engine::Log::WarnOnce("TerrainBulkExpansion.noTemplate",
                              "TerrainBulkExpansion: no swath template; no swaths shown");
        return nullptr;
    }
    return engine::Instantiate(*bulks[0], position, rotation);
}

float TerrainBulkExpansion::TakeBulk(int32_t x, int32_t z) {
    if (x % 2 != 0 || z % 2 != 0 || !FindCell(x, z)) return 0.0f;
    BulkData* cell = LatticeCell(x, z);
    if (!cell || !cell->added) return 0.0f;
    const float straw = cell->amount;
    if (engine::GameObject* swath = cell->bulkObject.get()) engine::Destroy(swath);
    *cell = BulkData{};
    return straw;
}

// Every marked lattice cell in the block gets amount / inside, so an amount of 12 over 48 cells
// adds 0.25 to each. The share of a cell that is passed over is not spread over the others.
void TerrainBulkExpansion::SetBulk(int32_t xPos, int32_t zPos,
                                   const std::vector<std::vector<BulkData>>& bulkAdd, int32_t inside,
                                   float amount, float yRot) {
    // No cells to share among would make every share unbounded (and the file unreadable).
    FARM_CHECK_OR_RETURN_VOID(inside > 0, "SetBulk needs at least one cell to share the straw");
    const float share = amount / static_cast<float>(inside);
    const int32_t columns = static_cast<int32_t>(bulkAdd.size());
    const int32_t rows = columns > 0 ? static_cast<int32_t>(bulkAdd[0].size()) : 0;
    const engine::Terrain* t = terrain.get();
    for (int32_t z = zPos; z < zPos + rows; ++z)
        for (int32_t x = xPos; x < xPos + columns; ++x) {
            const auto& column = bulkAdd[x - xPos];
            // The row count comes from the first column, so a shorter column must be guarded here.
            if (z - zPos >= static_cast<int32_t>(column.size())) continue;
            const BulkData& add = column[z - zPos];
            if (!add.added || x % 2 != 0 || z % 2 != 0) continue;
            BulkData* cell = LatticeCell(x, z);
            if (!cell) continue;
            if (!cell->bulkObject.get()) {
                const engine::Vector3 position{std::nearbyint(startX + 0.5f * static_cast<float>(x)),
                                               CellHeight(x, z),
                                               std::nearbyint(startZ + 0.5f * static_cast<float>(z))};
                // Tilted with the ground under it, turned to the given heading. The heading turns the
                // swath about its own tilted up, not about world up: as Euler angles (tilt x and z,
                // heading y) the heading would swing the tilt off the slope for every heading but 0.
                engine::Vector3 normal = engine::Vector3::up();
                if (t && t->terrainData()) {
                    const engine::Vector3 size = t->terrainData()->size();
                    const engine::Vector3 corner = t->transform()->position();
                    // The normal is looked up by fractions of the terrain's size: with the corner
                    // at 100 and a size of 200, position 150 becomes 0.25.
                    normal = t->terrainData()->GetInterpolatedNormal((position.x - corner.x) / size.x,
                                                                     (position.z - corner.z) / size.z);
                }
                const engine::Quaternion rotation =
                    engine::Quaternion::FromToRotation(engine::Vector3::up(), normal) *
                    engine::Quaternion::Euler(0.0f, yRot, 0.0f);
                engine::GameObject* swath = MakeSwath(position, rotation);
                // The cell is changed only once its object exists, so a failed creation leaves it
                // as it was.
                if (!swath) continue;
                cell->bulkObject.Reset(swath);
                cell->added = true;
                cell->amount = share;
                cell->bulkType = add.bulkType;
            } else {
                // An existing swath keeps its own type and only gains straw.
                cell->amount += share;
                cell->SetScale();
            }
        }
}

std::string TerrainBulkExpansion::SwathText() {
    std::string text = "[";
    bool first = true;
    ForEachAdded(*this, [&](int32_t x, int32_t z, BulkData& cell) {
        cell.SetPosRotAndIndex(x, z);
        // Objects back to back are separated by a comma: "},{" between every two.
        if (!first) text += ',';
        text += ToJson(cell).dump();
        first = false;
    });
    text += "]";
    return text;
}

bool TerrainBulkExpansion::SaveBulk() {
    if (!usesSavedField) return true;
    const std::string text = SwathText();
    if (text.size() > 2) return FieldFileStore::WriteText("Swath file", filePath, text);
    return FieldFileStore::Remove("Swath file", filePath);
}

void TerrainBulkExpansion::LoadBulk() {
    if (!usesSavedField) return;
    std::string text;
    if (FieldFileStore::ReadText("Swath file", filePath, MaxFileBytes(), text) !=
        FieldFileStore::Read::Loaded)
        return;
    std::string why;
    const auto entries = JsonHelper::getJsonArray<BulkData>(text, &why, kMaxSwathFileDepth);
    if (!entries) {
        FieldFileStore::Refuse("Swath file", filePath, why);
        return;
    }
    int skipped = 0;
    for (const BulkData& entry : *entries) {
        // Only an entry with a swath may open a chunk of the lattice.
        BulkData* cell = entry.added ? LatticeCell(entry.index.x, entry.index.y) : nullptr;
        // Off the grid or off the lattice: not a cell a swath can lie in. An entry without a swath has
        // nothing to restore, and one with a value no swath can have (beyond float range, null, off the
        // terrain) would spread it to the next save.
        if (!cell || !entry.added || !UsableEntry(entry)) {
            ++skipped;
            continue;
        }
        engine::Quaternion rot = entry.rot;
        const float length = std::sqrt(engine::Quaternion::Dot(rot, rot));
        rot = length > 1e-6f
                  ? engine::Quaternion{rot.x / length, rot.y / length, rot.z / length, rot.w / length}
                  : engine::Quaternion::identity();
        engine::GameObject* swath = cell->bulkObject.get();
        if (swath) {
            // A second entry for the same cell moves its swath instead of stacking another on it.
            swath->SetPositionAndRotation(entry.pos, rot);
        } else {
            swath = MakeSwath(entry.pos, rot);
            if (!swath) return;
            cell->bulkObject.Reset(swath);
        }
        cell->amount = entry.amount;
        cell->added = entry.added;
        cell->bulkType = entry.bulkType;
        cell->SetScale();
    }
    if (skipped > 0)
        engine::Log::Warning("Swath file '" + filePath + "': " + std::to_string(skipped) +
                             " entries outside the field's swath cells or with impossible values skipped");
}

int64_t TerrainBulkExpansion::SwathCount() const {
    int64_t n = 0;
    ForEachAdded(*this, [&](int32_t, int32_t, const BulkData&) { ++n; });
    return n;
}

double TerrainBulkExpansion::TotalAmount() const {
    double total = 0;
    ForEachAdded(*this, [&](int32_t, int32_t, const BulkData& b) { total += b.amount; });
    return total;
}
