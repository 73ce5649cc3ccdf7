/*
 * Draws crop plants through instanced renderers, one batch for each pair of grid chunk and mesh,
 * instead of one renderer per plant. Show finds the batch for a plant's cell and current mesh,
 * moves the plant there if it was elsewhere, or just refreshes its pose. Each plant stores its
 * batch and slot, and the slot indexes both the batch's plants list and the renderer's instances,
 * so every addition and removal must change the two alike. Init has to run before Show has any
 * effect.
 */
#include "game/fields/CropChunks.h"

#include "game/fields/CropController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <string>

void CropChunks::Init(engine::GameObject* parent, int width, int height,
                      std::shared_ptr<engine::Material> material, int chunkCells) {
    Clear();
    parent_.Reset(parent);
    material_ = std::move(material);
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    chunkCells_ = std::max(1, chunkCells);
    // Rounded up so a partial chunk at the edge gets its own column: 10 cells in chunks of 4 give
    // (10 + 3) / 4 = 3.
    columns_ = (width_ + chunkCells_ - 1) / chunkCells_;
    rows_ = (height_ + chunkCells_ - 1) / chunkCells_;
    chunkBatches_.assign(static_cast<size_t>(columns_) * rows_, {});
    chunkObjects_.assign(static_cast<size_t>(columns_) * rows_, {});
}

void CropChunks::Clear() {
    // The per-chunk lists hold indices into batches_, so they have to be emptied with it; their
    // number stays, and Show can fill them again.
    batches_.clear();
    for (auto& list : chunkBatches_)
        list.clear();
}

// Chunk objects are made on first use, so a chunk where nothing grows costs no object.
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
        // The halves are told apart by the texture's v coordinate, not by height; a vertex without
        // a uv counts as lower.
        const int half = (i < uv.size() && uv[i].y >= 0.5f) ? 1 : 0;
        sum[half].r += colors[i].r, sum[half].g += colors[i].g, sum[half].b += colors[i].b, sum[half].a += colors[i].a;
        ++count[half];
    }
    engine::Color shade[2];
    for (int h = 0; h < 2; ++h) {
        // A half with no coloured vertices borrows the other half's average, and a mesh without
        // colours turns out white.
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
    // Only x and z of the two corners are used; the height comes from the bounds. Each quad is
    // built twice with opposite winding, so it is visible from both sides, which makes 16 vertices
    // and 8 triangles for the cross.
    auto quad = [&](engine::Vector3 a, engine::Vector3 d) {
        for (int face = 0; face < 2; ++face) {
            const auto base = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {{a.x, mn.y, a.z}, {d.x, mn.y, d.z}, {d.x, mx.y, d.z}, {a.x, mx.y, a.z}});
            normals.insert(normals.end(), 4, up);
            uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            vertexColors.insert(vertexColors.end(), {shade[0], shade[0], shade[1], shade[1]});
            if (face == 0) triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            else triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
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

// Returns the existing batch for this chunk and mesh or creates one. Creating appends to batches_,
// which can move its elements, so a Batch reference taken earlier must not be used afterwards.
int CropChunks::BatchFor(int chunk, const std::shared_ptr<engine::Mesh>& mesh) {
    for (int32_t b : chunkBatches_[chunk])
        if (batches_[b].mesh == mesh.get()) return b;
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
    chunkBatches_[chunk].push_back(index);
    return index;
}

void CropChunks::Show(CropController& crop) {
    if (chunkBatches_.empty()) return;
    engine::GameObject* first = crop.gameObject()->FirstChildObject();
    engine::MeshFilter* filter = first ? first->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter || !filter->mesh) {
        // A plant with nothing to draw must also give up the instance it had.
        Remove(crop);
        return;
    }
    // A cell past the grid is counted to the last chunk: with chunks of 8 and 3 columns, cellX 30
    // gives 3, clamped to 2.
    const int cx = std::min(crop.cellX / chunkCells_, columns_ - 1);
    const int cz = std::min(crop.cellZ / chunkCells_, rows_ - 1);
    const int b = BatchFor(cz * columns_ + cx, filter->mesh);
    if (crop.batch != b) {
        // The old slot is released first, because Remove finds it through crop.batch and
        // crop.slot, which are overwritten below.
        Remove(crop);
        Batch& batch = batches_[b];
        engine::InstancedRenderer* r = batch.renderer.get();
        if (!r) return;
        crop.batch = b;
        crop.slot = r->Add(first->position(), first->rotation(), first->lossyScale());
        FARM_ASSERT(crop.slot == static_cast<int>(batch.plants.size()),
                    "crop batch out of step with its renderer");
        batch.plants.push_back(&crop);
        return;
    }
    // Same chunk and same mesh: only the pose or scale can have changed, so the slot is kept.
    if (engine::InstancedRenderer* r = batches_[b].renderer.get())
        r->Set(crop.slot, first->position(), first->rotation(), first->lossyScale());
}

void CropChunks::Remove(CropController& crop) {
    if (crop.batch < 0 || crop.batch >= static_cast<int>(batches_.size())) {
        crop.batch = crop.slot = -1;
        return;
    }
    Batch& batch = batches_[crop.batch];
    const int slot = crop.slot;
    // The plant must really be the one stored in that slot; stale numbers, such as those left
    // after Clear, would otherwise remove someone else's instance.
    if (slot >= 0 && slot < static_cast<int>(batch.plants.size()) && batch.plants[slot] == &crop) {
        if (engine::InstancedRenderer* r = batch.renderer.get()) r->RemoveAtSwapBack(slot);
        // Mirrors the renderer's swap: removing slot 1 from A, B, C, D puts D in slot 1 and gives
        // A, D, C. If the plant is itself the last, it is briefly assigned its own slot and reset
        // below.
        CropController* moved = batch.plants.back();
        batch.plants[slot] = moved;
        moved->slot = slot;
        batch.plants.pop_back();
    }
    crop.batch = crop.slot = -1;
}

int64_t CropChunks::instanceCount() const {
    int64_t n = 0;
    for (const Batch& b : batches_)
        n += static_cast<int64_t>(b.plants.size());
    return n;
}

engine::InstancedRenderer* CropChunks::Renderer(int batch) const {
    // Null for an index out of range and equally when the renderer has gone.
    return batch >= 0 && batch < batchCount() ? batches_[batch].renderer.get() : nullptr;
}

// The way back from a drawn instance to its plant, using the same slot number as the renderer.
CropController* CropChunks::PlantAt(int batch, int slot) const {
    if (batch < 0 || batch >= batchCount()) return nullptr;
    const auto& plants = batches_[batch].plants;
    return slot >= 0 && slot < static_cast<int>(plants.size()) ? plants[slot] : nullptr;
}

const engine::Mesh* CropChunks::BatchMesh(int batch) const {
    return batch >= 0 && batch < batchCount() ? batches_[batch].mesh : nullptr;
}

int CropChunks::BatchChunk(int batch) const {
    return batch >= 0 && batch < batchCount() ? batches_[batch].chunk : -1;
}
