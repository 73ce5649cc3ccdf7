/*
 * Stores a grid of crop plants in square chunks and draws them through instanced renderers, with a
 * batch for each mesh in use in a chunk. Open gives a cell its storage and Close takes it back; in
 * between, Draw or Show puts the plant into a batch through Place, and Undraw or Remove takes it
 * out through Unplace. A batch's cell list and its renderer's instances run in parallel, so one
 * slot number means the same plant in both. Removal fills the gap with the last plant, whose
 * recorded slot must then be rewritten.
 */
#include "game/fields/CropChunks.h"

#include "game/fields/CropController.h"
#include "game/fields/TerrainCropExpansion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <string>

// Must run before Open, which indexes chunks_ without checking. Running it again drops the plants
// held so far.
void CropChunks::Init(engine::GameObject* parent, int width, int height,
                      std::shared_ptr<engine::Material> material, int chunkCells,
                      TerrainCropExpansion* owner) {
    Clear();
    parent_.Reset(parent);
    material_ = std::move(material);
    owner_ = owner;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Row occupancy is one bit per cell in a 64-bit word, so a chunk can't be wider than 64 cells.
    chunkCells_ = std::clamp(chunkCells, 1, kMaxChunkCells);
    // Rounds up so that a partial chunk covers the remainder: 100 cells in chunks of 32 give (100
    // + 31) / 32 = 4 columns, the last one holding 4 cells.
    columns_ = (width_ + chunkCells_ - 1) / chunkCells_;
    rows_ = (height_ + chunkCells_ - 1) / chunkCells_;
    chunks_.clear();
    chunks_.resize(static_cast<size_t>(columns_) * rows_);
    chunkObjects_.assign(static_cast<size_t>(columns_) * rows_, {});
}

// The chunks' batch lists are indices into batches_, so both have to be emptied together. The
// grid's dimensions and the low detail meshes already built are kept.
void CropChunks::Clear() {
    batches_.clear();
    for (Chunk& c : chunks_)
        c = Chunk{};
    plants_ = 0;
    redraws_ = 0;
    redrawCursor_ = 0;
}

CropCell* CropChunks::Cell(int x, int z) {
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return nullptr;
    Chunk& chunk = chunks_[static_cast<size_t>(ChunkOf(x, z))];
    // A chunk without plants has no cell storage, so indexing it below would run past an empty
    // vector.
    if (chunk.plants == 0) return nullptr;
    CropCell& cell = chunk.cells[static_cast<size_t>(LocalOf(x, z))];
    return cell.kind ? &cell : nullptr;
}

const CropCell* CropChunks::Cell(int x, int z) const {
    return const_cast<CropChunks*>(this)->Cell(x, z);
}

// Returns the cell's storage, allocating the chunk's block on its first plant. Unlike Cell it does
// no range check, so x and z must lie in the grid. The caller has to give the cell a non-zero
// kind, or Cell won't find it. The reference holds until the chunk loses its last plant or Clear
// runs.
CropCell& CropChunks::Open(int x, int z) {
    Chunk& chunk = chunks_[static_cast<size_t>(ChunkOf(x, z))];
    if (chunk.cells.empty()) {
        chunk.cells.assign(static_cast<size_t>(chunkCells_) * chunkCells_, CropCell{});
        chunk.rowBits.assign(static_cast<size_t>(chunkCells_), 0);
    }
    const int lx = x % chunkCells_, lz = z % chunkCells_;
    uint64_t& bits = chunk.rowBits[static_cast<size_t>(lz)];
    // With chunks of 32, cell (37, 70) has lx 5 and lz 6, and so sits at 6 * 32 + 5 = 197.
    CropCell& cell = chunk.cells[static_cast<size_t>(lz) * chunkCells_ + lx];
    // The occupancy bit decides whether the plant is new. Opening an occupied cell again returns
    // it unchanged and leaves the counts alone.
    if (!(bits & (uint64_t(1) << lx))) {
        bits |= uint64_t(1) << lx;
        ++chunk.plants;
        ++plants_;
        cell = CropCell{};
    }
    return cell;
}

void CropChunks::Close(int x, int z) {
    CropCell* cell = Cell(x, z);
    if (!cell) return;
    const int c = ChunkOf(x, z);
    // Both calls read the cell's flags, batch and slot, so they must come before the reset below.
    // Resetting first would leave the redraw counts too high and an orphan instance in the
    // renderer.
    ClearRedraw(x, z, *cell);
    Unplace(c, *cell);
    *cell = CropCell{};
    cell->kind = 0;
    Chunk& chunk = chunks_[static_cast<size_t>(c)];
    chunk.rowBits[static_cast<size_t>(z % chunkCells_)] &= ~(uint64_t(1) << (x % chunkCells_));
    --plants_;
    if (--chunk.plants == 0) {
        // An emptied chunk gives its block of cells back; its batches stay for the next plants.
        std::vector<CropCell>().swap(chunk.cells);
        std::vector<uint64_t>().swap(chunk.rowBits);
    }
}

// The flag makes repeated marks count once, which keeps the chunk's count and the total equal to
// the number of flagged cells.
void CropChunks::MarkRedraw(int x, int z, CropCell& cell) {
    if (cell.flags & CropCell::kRedraw) return;
    cell.flags |= CropCell::kRedraw;
    ++chunks_[static_cast<size_t>(ChunkOf(x, z))].redraws;
    ++redraws_;
}

// Lowers the two counts only if the flag was set, so an unmarked cell can't drive them negative.
void CropChunks::ClearRedraw(int x, int z, CropCell& cell) {
    if (!(cell.flags & CropCell::kRedraw)) return;
    cell.flags &= static_cast<uint8_t>(~CropCell::kRedraw);
    --chunks_[static_cast<size_t>(ChunkOf(x, z))].redraws;
    --redraws_;
}

int CropChunks::chunksOpen() const {
    int n = 0;
    for (const Chunk& c : chunks_)
        n += c.plants > 0 ? 1 : 0;
    return n;
}

// Created on first use, and created anew if the handle no longer finds the object.
engine::GameObject* CropChunks::ChunkObject(int chunk) {
    if (engine::GameObject* o = chunkObjects_[chunk].get()) return o;
    engine::GameObject* o = engine::GameObject::Create("CropChunk" + std::to_string(chunk));
    if (engine::GameObject* p = parent_.get()) {
        o->SetParent(p, false);
        o->SetLayer(p->layer());
    }
    chunkObjects_[chunk].Reset(o);
    return o;
}

std::shared_ptr<engine::Mesh> CropChunks::LowDetailOf(const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh || mesh->vertices().empty()) return nullptr;
    for (const auto& [stage, low] : lowDetail_)
        if (stage == mesh) return low;

    const engine::Bounds b = mesh->bounds();
    const engine::Vector3 mn = b.min(), mx = b.max(), c = b.center;
    // The colours of the lower and upper half of the plant, so a ripe ear over a green stalk stays golden
    // from afar.
    engine::Color sum[2]{{0, 0, 0, 0}, {0, 0, 0, 0}};
    int count[2]{0, 0};
    const auto& colors = mesh->colors();
    const auto& uv = mesh->uv();
    for (size_t i = 0; i < colors.size(); ++i) {
        // The v coordinate splits the plant at 0.5; a vertex without a uv counts as lower half.
        const int half = (i < uv.size() && uv[i].y >= 0.5f) ? 1 : 0;
        sum[half].r += colors[i].r, sum[half].g += colors[i].g, sum[half].b += colors[i].b,
            sum[half].a += colors[i].a;
        ++count[half];
    }
    engine::Color shade[2];
    for (int h = 0; h < 2; ++h) {
        // A half without coloured vertices borrows the other's average: with 30 below and 0 above,
        // both shades come from the 30. A mesh without colours turns white.
        const int n = count[h] ? count[h] : count[1 - h];
        const engine::Color& s = count[h] ? sum[h] : sum[1 - h];
        shade[h] = n ? engine::Color{s.r / n, s.g / n, s.b / n, s.a / n} : engine::Color{1, 1, 1, 1};
    }

    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color> vertexColors;
    std::vector<uint32_t> triangles;
    // Lit as foliage from above, whichever face is seen.
    const engine::Vector3 up{0, 1, 0};
    // Only x and z of the two corners are used; the height comes from the bounds. The second pass
    // reverses the triangle winding, so the card shows from both sides even with back faces
    // culled.
    auto quad = [&](engine::Vector3 a, engine::Vector3 d) {
        for (int face = 0; face < 2; ++face) {
            const auto base = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(),
                            {{a.x, mn.y, a.z}, {d.x, mn.y, d.z}, {d.x, mx.y, d.z}, {a.x, mx.y, a.z}});
            normals.insert(normals.end(), 4, up);
            uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            vertexColors.insert(vertexColors.end(), {shade[0], shade[0], shade[1], shade[1]});
            if (face == 0)
                triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            else
                triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    };
    quad({mn.x, 0, c.z}, {mx.x, 0, c.z});
    quad({c.x, 0, mn.z}, {c.x, 0, mx.z});

    auto low = std::make_shared<engine::Mesh>();
    low->SetVertices(std::move(vertices));
    low->SetNormals(std::move(normals));
    low->SetUVs(0, std::move(uvs));
    low->SetColors(std::move(vertexColors));
    low->SetTriangles(std::move(triangles));
    low->RecalculateBounds();
    lowDetail_.emplace_back(mesh, low);
    return low;
}

// Gives the index in batches_ for this mesh: the chunk's batch already showing it, else an emptied
// one, else a new one. Returns -1 when the chunk's list is full, because a cell keeps its list
// position in a byte and kNoBatch is reserved to mean undrawn.
int CropChunks::BatchFor(int chunk, const std::shared_ptr<engine::Mesh>& mesh) {
    std::vector<int32_t>& list = chunks_[static_cast<size_t>(chunk)].batches;
    for (int32_t b : list)
        if (batches_[static_cast<size_t>(b)].mesh == mesh.get()) return b;
    // An emptied batch of the chunk takes the new mesh, with the room it kept: plants moving on to
    // their next stage mesh then need neither a new renderer nor new lists.
    int32_t empty = -1;
    for (int32_t b : list) {
        const Batch& candidate = batches_[static_cast<size_t>(b)];
        if (!candidate.cells.empty() || !candidate.renderer.get()) continue;
        // The largest kept room wins: between emptied batches with room for 0 and 400 plants, the
        // second is taken.
        if (empty < 0 || candidate.cells.capacity() > batches_[static_cast<size_t>(empty)].cells.capacity())
            empty = b;
    }
    if (empty >= 0) {
        Batch& batch = batches_[static_cast<size_t>(empty)];
        engine::InstancedRenderer* renderer = batch.renderer.get();
        renderer->mesh = mesh;
        renderer->lodMesh = LowDetailOf(mesh);
        batch.mesh = mesh.get();
        return empty;
    }
    // A chunk holds a kind's few stage meshes (and the odd other kind); its batch list is a byte.
    if (list.size() >= CropCell::kNoBatch) return -1;
    auto* renderer = ChunkObject(chunk)->AddComponent<engine::InstancedRenderer>();
    renderer->mesh = mesh;
    renderer->material = material_;
    renderer->lodMesh = LowDetailOf(mesh);
    renderer->lodDistance = detailDistance;
    renderer->cullDistance = drawDistance;
    Batch batch;
    batch.renderer.Reset(renderer);
    batch.mesh = mesh.get();
    batch.chunk = chunk;
    batches_.push_back(std::move(batch));
    const int index = static_cast<int>(batches_.size()) - 1;
    list.push_back(index);
    return index;
}

// Brings a plant's drawing up to date. Without a mesh it is taken out; with the mesh it already
// has, its instance is overwritten in place; with another mesh it changes batch. The two object
// pointers may be null, and are written only when the plant enters a new slot.
void CropChunks::Place(int c, int local, CropCell& cell, int32_t* objectBatch, int32_t* objectSlot,
                       const std::shared_ptr<engine::Mesh>& mesh, engine::Vector3 position,
                       engine::Quaternion rotation, engine::Vector3 scale) {
    if (!mesh) {
        Unplace(c, cell);
        return;
    }
    Chunk& chunk = chunks_[static_cast<size_t>(c)];
    // A cell's batch is a position in the chunk's list, not an index into batches_. With the list
    // {3, 17}, position 1 means batch 17.
    const int current = cell.batch == CropCell::kNoBatch ? -1 : chunk.batches[cell.batch];
    if (current >= 0 && batches_[static_cast<size_t>(current)].mesh == mesh.get()) {
        if (engine::InstancedRenderer* r = batches_[static_cast<size_t>(current)].renderer.get())
            r->Set(cell.slot, position, rotation, scale);
        return;
    }
    // Out of the old batch first: the last plant to leave it leaves it free for the next stage mesh.
    Unplace(c, cell);
    const int b = BatchFor(c, mesh);
    if (b < 0) return;
    // Taken after BatchFor, since adding a batch there can move the vector's elements.
    Batch& batch = batches_[static_cast<size_t>(b)];
    engine::InstancedRenderer* r = batch.renderer.get();
    if (!r) return;
    if (r->count() == 0) {
        // Room for the whole chunk at once: plants come into a stage's batch together.
        const size_t room = static_cast<size_t>(chunk.plants);
        // Replacing the records loses nothing here, as the renderer has no instances yet.
        if (r->records().capacity() < room) {
            std::vector<engine::InstanceRecord> records;
            records.reserve(room);
            r->SetAll(std::move(records));
        }
        batch.cells.reserve(room);
    }
    const int slot = r->Add(position, rotation, scale);
    // The new instance must land at the index the push below gives the cell; otherwise later
    // removals would hit the wrong plant.
    FARM_ASSERT(slot == static_cast<int>(batch.cells.size()), "crop batch out of step with its renderer");
    batch.cells.push_back(static_cast<uint16_t>(local));
    // Turns the batch index back into the list position the cell stores: 17 in {3, 17} becomes 1.
    for (size_t i = 0; i < chunk.batches.size(); ++i)
        if (chunk.batches[i] == b) cell.batch = static_cast<uint8_t>(i);
    cell.slot = static_cast<uint16_t>(slot);
    if (objectBatch) *objectBatch = b;
    if (objectSlot) *objectSlot = slot;
}

// Takes a plant out by swapping the last one into its slot, in the renderer and the cell list
// alike. Removing slot 0 from cells {12, 40, 7} leaves {7, 40}, and cell 7 must now record slot 0.
// An undrawn cell is left alone.
void CropChunks::Unplace(int c, CropCell& cell) {
    if (cell.batch == CropCell::kNoBatch) return;
    Chunk& chunk = chunks_[static_cast<size_t>(c)];
    const int b = chunk.batches[cell.batch];
    cell.batch = CropCell::kNoBatch;
    Batch& batch = batches_[static_cast<size_t>(b)];
    const int slot = cell.slot;
    if (slot < 0 || slot >= static_cast<int>(batch.cells.size())) return;
    engine::InstancedRenderer* r = batch.renderer.get();
    if (r) r->RemoveAtSwapBack(slot);
    const uint16_t moved = batch.cells.back();
    batch.cells[static_cast<size_t>(slot)] = moved;
    batch.cells.pop_back();
    // False when the removed plant was itself the last one, in which case nothing moved.
    if (static_cast<size_t>(slot) < batch.cells.size()) {
        CropCell& other = chunk.cells[moved];
        other.slot = static_cast<uint16_t>(slot);
        // Show also writes the slot into the crop object, so the owner is told when that number
        // changes.
        if ((other.flags & CropCell::kHasObject) && owner_) {
            // Turns chunk and local index back into a grid cell: with 4 columns of 32-cell chunks,
            // chunk 9 and local 197 give x = 1 * 32 + 5 = 37 and z = 2 * 32 + 6 = 70.
            const int x = (c % columns_) * chunkCells_ + moved % chunkCells_;
            const int z = (c / columns_) * chunkCells_ + moved / chunkCells_;
            owner_->CropSlotMoved(x, z, slot);
        }
    }
    if (batch.cells.empty()) {
        // A stage's plants have all moved on. The chunk keeps one emptied batch's room for the next
        // stage mesh to come (BatchFor); any other emptied batch gives its storage back.
        bool roomKept = false;
        for (int32_t other : chunk.batches)
            if (other != b && batches_[static_cast<size_t>(other)].cells.empty() &&
                batches_[static_cast<size_t>(other)].cells.capacity() > 0)
                roomKept = true;
        if (roomKept) {
            std::vector<uint16_t>().swap(batch.cells);
            if (r) r->Clear();
        }
    }
}

// Draws a plant from a given pose, with no crop object to update. The cell must be the opened one
// at x, z, because a later swap finds it again through the chunk's storage.
void CropChunks::Draw(int x, int z, CropCell& cell, const std::shared_ptr<engine::Mesh>& mesh,
                      engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) {
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return;
    Place(ChunkOf(x, z), LocalOf(x, z), cell, nullptr, nullptr, mesh, position, rotation, scale);
}

void CropChunks::Undraw(int x, int z, CropCell& cell) {
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return;
    Unplace(ChunkOf(x, z), cell);
}

// Draws a plant from its object's first child. The world pose is read at this moment, so a later
// change to the child needs another call. If there is no mesh to show, the plant is taken out and
// the object's batch and slot become -1.
void CropChunks::Show(CropController& crop) {
    CropCell* cell = Cell(crop.cellX, crop.cellZ);
    if (!cell) return;
    engine::GameObject* first = crop.gameObject()->FirstChildObject();
    engine::MeshFilter* filter = first ? first->GetComponent<engine::MeshFilter>() : nullptr;
    const int c = ChunkOf(crop.cellX, crop.cellZ), local = LocalOf(crop.cellX, crop.cellZ);
    if (!filter || !filter->mesh) {
        Unplace(c, *cell);
        crop.batch = crop.slot = -1;
        return;
    }
    Place(c, local, *cell, &crop.batch, &crop.slot, filter->mesh, first->position(), first->rotation(),
          first->lossyScale());
}

// Ends the drawing only; the cell stays open and counted until Close.
void CropChunks::Remove(CropController& crop) {
    if (CropCell* cell = Cell(crop.cellX, crop.cellZ)) Unplace(ChunkOf(crop.cellX, crop.cellZ), *cell);
    crop.batch = crop.slot = -1;
}

int CropChunks::BatchOf(int x, int z) const {
    const CropCell* cell = Cell(x, z);
    if (!cell || cell->batch == CropCell::kNoBatch) return -1;
    return chunks_[static_cast<size_t>(ChunkOf(x, z))].batches[cell->batch];
}

// Gives back spare room, including what an emptied batch kept for the next stage. Copying the
// records leaves their unused capacity behind and keeps their order, so recorded slots remain
// valid.
void CropChunks::Compact() {
    for (Batch& b : batches_) {
        b.cells.shrink_to_fit();
        engine::InstancedRenderer* r = b.renderer.get();
        if (r && r->records().capacity() > r->records().size())
            r->SetAll(std::vector<engine::InstanceRecord>(r->records()));
    }
}

// Counts reserved capacity rather than the part in use. Meshes, game objects and the low detail
// cache are not included.
size_t CropChunks::PlantBytes() const {
    size_t n = chunks_.capacity() * sizeof(Chunk) + batches_.capacity() * sizeof(Batch);
    for (const Chunk& c : chunks_)
        n += c.cells.capacity() * sizeof(CropCell) + c.rowBits.capacity() * sizeof(uint64_t) +
             c.batches.capacity() * sizeof(int32_t);
    for (const Batch& b : batches_) {
        n += b.cells.capacity() * sizeof(uint16_t);
        if (const engine::InstancedRenderer* r = b.renderer.get())
            n += r->records().capacity() * sizeof(engine::InstanceRecord);
    }
    return n;
}

int64_t CropChunks::instanceCount() const {
    int64_t n = 0;
    for (const Batch& b : batches_)
        n += static_cast<int64_t>(b.cells.size());
    return n;
}

engine::InstancedRenderer* CropChunks::Renderer(int batch) const {
    return batch >= 0 && batch < batchCount() ? batches_[batch].renderer.get() : nullptr;
}

// The way back from a drawn instance to its plant, through the batch's cell list and the owner.
// Null for a batch or slot out of range, or without an owner.
CropController* CropChunks::PlantAt(int batch, int slot) const {
    if (batch < 0 || batch >= batchCount() || !owner_) return nullptr;
    const Batch& b = batches_[static_cast<size_t>(batch)];
    if (slot < 0 || slot >= static_cast<int>(b.cells.size())) return nullptr;
    const int local = b.cells[static_cast<size_t>(slot)];
    const int x = (b.chunk % columns_) * chunkCells_ + local % chunkCells_;
    const int z = (b.chunk / columns_) * chunkCells_ + local / chunkCells_;
    return owner_->CropAt(x, z);
}

const engine::Mesh* CropChunks::BatchMesh(int batch) const {
    return batch >= 0 && batch < batchCount() ? batches_[batch].mesh : nullptr;
}

int CropChunks::BatchChunk(int batch) const {
    return batch >= 0 && batch < batchCount() ? batches_[batch].chunk : -1;
}
