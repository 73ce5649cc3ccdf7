/*
 * Keeps a field's plants as small cell records in chunks_ and draws them as instances there; a
 * game object for a plant is made on request and listed in crops under z * width_ + x. Awake sizes
 * the grid and loads the maps, and sowing, loading and removal then go through Plant and
 * RemovePlant. Once a plant has an object, that object's tag and controller state stand for the
 * plant, so the read-outs, growth and saving look for it before trusting the record. Work that
 * would stall a frame (growth passes, redraws, the first look of new plants) runs in routines
 * sharing counters and flags. Saving writes PNG maps of crops, field state and headings.
 */
#include "game/fields/TerrainCropExpansion.h"

#include "game/fields/FieldFileStore.h"
#include "game/fields/FieldGrid.h"
#include "game/fields/HeadingMap.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/SavedFileNotice.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainCropExpansionMap.h"
#include "game/specializations/ObjectTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// An object outside a scene gives an empty name, so the file names built from it begin with the
// object's own name.
std::string SceneName(const engine::GameObject& object) {
    const engine::Scene* scene = object.scene();
    return scene ? scene->name() : std::string();
}

} // namespace

// Scene and terrain name are joined without a separator: scene "Farm" and terrain "Field" give
// "TerrainData/Crops/Farming/FarmField_Crops". Renaming either one makes the default map go
// unfound.
std::string TerrainCropExpansion::DefaultCropMapResource(const std::string& scene,
                                                         const std::string& terrainName) {
    return "TerrainData/Crops/Farming/" + scene + terrainName + "_Crops";
}

// The three pixel helpers pass straight to cropmap, so saving and loading share one encoding; a
// change to one direction there needs the matching change to the other.
void TerrainCropExpansion::EncodeCropPixel(CropType kind, int32_t state, uint8_t out[4]) {
    cropmap::EncodePixel(kind, state, out);
}
CropType TerrainCropExpansion::DecodeCropKind(uint8_t red) {
    return cropmap::DecodeKind(red);
}
int32_t TerrainCropExpansion::DecodeCropStage(uint8_t green) {
    return cropmap::DecodeStage(green);
}

// The order matters: paths and origin first, then the grid size, then chunks_, and the loads last,
// because planting needs all of them. Without a usable alphamap it returns before the grid is
// sized, and nothing is loaded.
void TerrainCropExpansion::Awake() {
    const std::string scene = SceneName(*gameObject());
    const std::string& data = engine::ApplicationPaths::dataFolder();
    // For scene "Farm" and object "Field" the saved files are FarmField.png, FarmField_Crops.png
    // and FarmField_Headings.png. Two terrains of the same name in one scene would share them.
    const std::string base = scene + gameObject()->name();
    filePathStart =
        engine::FileSystem::Combine(data, "Resources/TerrainData/Crops/" + scene + "/" + base + "_Crops.png");
    filePath = engine::FileSystem::Combine(data, base + ".png");
    cropFilePng = engine::FileSystem::Combine(data, base + "_Crops.png");
    headingFilePng = engine::FileSystem::Combine(data, base + "_Headings.png");

    engine::Terrain* t = GetComponent<engine::Terrain>();
    terrain.Reset(t);
    const engine::Vector3 origin = transform()->position();
    // The origin is read once here and PlantPosition builds on it, so moving the terrain
    // afterwards does not move the plants drawn later.
    startX = origin.x;
    startZ = origin.z;
    if (!t || !t->terrainData() || t->terrainData()->alphamapResolution() <= 0) {
        engine::Log::Warning("TerrainCropExpansion: '" + gameObject()->name() +
                             "' has no terrain with an alphamap; the field holds no crops");
        return;
    }
    width_ = height_ = t->terrainData()->alphamapResolution();
    // Has to come before LoadCrops, whose plants open their cells in chunks_. Passing this lets
    // the chunks report a moved instance back through CropSlotMoved.
    chunks_.Init(gameObject(), width_, height_, cropMaterial, chunkCells, this);
    LoadCrops(cropFilePng);
    chunks_.Compact();
    LoadTerrainData();
}

void TerrainCropExpansion::Start() {
    // A file the load had to move aside is told of once the texts are there (after the start-up hook).
    SavedFileNotice::ShowPending();
}

void TerrainCropExpansion::OnDestroy() {
    // The crop objects may outlive this component by a moment while the scene goes: they must not
    // report to it.
    for (auto& [index, o] : crops)
        if (o)
            if (auto* c = o->GetComponent<CropController>()) {
                // With the owner gone, batch and slot go too: the instances they point at end with
                // chunks_.Clear() below.
                c->owner = nullptr;
                c->batch = c->slot = -1;
            }
    crops.clear();
    chunks_.Clear();
    pendingCells_.clear();
}

// Gathers from a template what drawing and growing need, so that a plant without an object can be
// handled without touching the prototype again. It fills kinds_ although it is const, as a cache.
const TerrainCropExpansion::Kind& TerrainCropExpansion::ReadKind(int k) const {
    Kind& kind = kinds_[static_cast<size_t>(std::clamp(k, 0, 4))];
    // Set before the template is looked at, so a kind with no valid template also counts as read;
    // it is then returned without being marked usable, and Plant refuses it.
    kind.read = true;
    const engine::Template* t = k >= 1 && k <= 4 ? crop[static_cast<size_t>(k)] : nullptr;
    engine::GameObject* proto = t && t->valid() ? t->Prototype() : nullptr;
    if (!proto) return kind;
    kind.usable = true;
    kind.tag = proto->tag();
    kind.tagKind = CropTypeFromTag(kind.tag);
    kind.rootScale = proto->localScale();
    if (const auto* controller = proto->GetComponent<CropController>()) {
        kind.grows = true;
        kind.look = controller->look;
        kind.amount = controller->amount;
    } else {
        engine::Log::WarnOnce("TerrainCropExpansion.noController",
                              "TerrainCropExpansion: crop template '" + t->name() +
                                  "' has no CropController; its plants neither grow nor show");
    }
    if (engine::GameObject* first = proto->FirstChildObject()) {
        kind.hasChild = true;
        kind.childPosition = first->localPosition();
        kind.childRotation = first->localRotation();
        kind.ownScale = first->localScale();
        // The child's position under the scaled root, worked out once: a root scale of 2 and a
        // child 0.5 m up give an offset of 1 m. DrawCell adds it to the plant's position in place
        // of a transform hierarchy.
        kind.childOffset = engine::Vector3::Scale(kind.rootScale, kind.childPosition);
        if (const auto* filter = first->GetComponent<engine::MeshFilter>()) kind.ownMesh = filter->mesh;
    }
    return kind;
}

// Gives null for a cell whose plant exists as a record alone, so null does not mean the cell is
// empty; chunks_.Cell has to be asked as well.
engine::GameObject* TerrainCropExpansion::ObjectAt(size_t index) const {
    if (crops.empty()) return nullptr;
    const auto it = crops.find(index);
    return it == crops.end() ? nullptr : it->second;
}

// Returns the existing object or has Materialize make one from the record. Walking the whole field
// with it would build an object per plant; CropInfoAt reads the same facts without making any.
engine::GameObject* TerrainCropExpansion::CropObjectAt(int32_t x, int32_t z) const {
    if (!InGrid(x, z)) return nullptr;
    if (engine::GameObject* o = ObjectAt(static_cast<size_t>(z) * width_ + x)) return o;
    // The plant's object is made on the first ask: a read-out of the grid, not a change of the field.
    auto* self = const_cast<TerrainCropExpansion*>(this);
    CropCell* cell = self->chunks_.Cell(x, z);
    return cell ? self->Materialize(x, z, *cell) : nullptr;
}

CropController* TerrainCropExpansion::CropAt(int32_t x, int32_t z) const {
    engine::GameObject* o = CropObjectAt(x, z);
    return o ? o->GetComponent<CropController>() : nullptr;
}

// The object is asked first because its tag and state may have moved on since it was made, while
// the record keeps the stage it had then. A plant without a controller reports stage 0 on both
// paths.
std::optional<TerrainCropExpansion::CropInfo> TerrainCropExpansion::CropInfoAt(int32_t x, int32_t z) const {
    if (!InGrid(x, z)) return std::nullopt;
    if (const engine::GameObject* o = ObjectAt(static_cast<size_t>(z) * width_ + x)) {
        const auto* controller = o->GetComponent<CropController>();
        return CropInfo{o->tag(), CropTypeFromTag(o->tag()), controller ? controller->cropState : 0,
                        controller != nullptr, controller ? controller->amount : 0.0f};
    }
    const CropCell* cell = chunks_.Cell(x, z);
    if (!cell) return std::nullopt;
    const Kind& kind = KindOf(cell->kind);
    return CropInfo{kind.tag, kind.tagKind, kind.grows ? cell->stage : 0, kind.grows, kind.amount};
}

// Visits recorded plants first, then objects standing on cells without a record, so a plant with
// both is reported once. CropInfoAt supplies the details in both passes, so an object's state wins
// over its record.
void TerrainCropExpansion::ForEachCrop(
    const std::function<void(int32_t x, int32_t z, const CropInfo& info)>& f) const {
    chunks_.ForEachPlant([&](int x, int z, const CropCell&) {
        if (const auto info = CropInfoAt(x, z)) f(x, z, *info);
    });
    // Collected and sorted before f is called, which gives a repeatable row-by-row order. An index
    // splits back into its cell by the width: with 1024 columns, 2053 is x = 5, z = 2.
    std::vector<size_t> strays;
    for (const auto& [index, o] : crops)
        if (o && !chunks_.Cell(static_cast<int>(index % width_), static_cast<int>(index / width_)))
            strays.push_back(index);
    // The map's own order follows its hashing and growth history, not the field.
    std::sort(strays.begin(), strays.end());
    for (size_t index : strays) {
        const auto x = static_cast<int32_t>(index % width_), z = static_cast<int32_t>(index / width_);
        if (const auto info = CropInfoAt(x, z)) f(x, z, *info);
    }
}

int64_t TerrainCropExpansion::cropObjectCount() const {
    int64_t n = 0;
    for (const auto& [index, o] : crops)
        n += o ? 1 : 0;
    return n;
}

float TerrainCropExpansion::CellHeight(int32_t x, int32_t z) const {
    return FieldGrid::CellHeight(terrain.get(), width_, x, z);
}

// Cells are 0.5 m apart and the offsets count tenths of a millimetre: from startX = 0, x = 10 with
// offsetX = 1500 lies at 5 + 0.15 = 5.15 m. The height is that of the cell, without the offset.
engine::Vector3 TerrainCropExpansion::PlantPosition(int32_t x, int32_t z, const CropCell& cell) const {
    return {startX + 0.5f * static_cast<float>(x) + cell.offsetX * 1e-4f, CellHeight(x, z),
            startZ + 0.5f * static_cast<float>(z) + cell.offsetZ * 1e-4f};
}

// The yaw divides a full turn into 65536 steps, so 16384 is 90 degrees.
engine::Quaternion TerrainCropExpansion::PlantRotation(const CropCell& cell) const {
    return cell.yaw ? engine::Quaternion::Euler(0.0f, cell.yaw * (360.0f / 65536.0f), 0.0f)
                    : engine::Quaternion::identity();
}

// Brings the plant's instance in line with the mesh and scale chosen in its record. It changes
// neither of those; ShowLook does that and then calls here or leaves the drawing to Redraw.
void TerrainCropExpansion::DrawCell(int32_t x, int32_t z, CropCell& cell) {
    using CropStages::StageMesh;
    using CropStages::StageScale;
    const Kind& kind = KindOf(cell.kind);
    // An empty pointer to fall back on, so mesh can be dereferenced below even when no stage mesh
    // is found, and no shared pointer is copied per plant.
    static const std::shared_ptr<engine::Mesh> kNone;
    const std::shared_ptr<engine::Mesh>* mesh = &kNone;
    if (cell.mesh == StageMesh::Own)
        mesh = &kind.ownMesh;
    else if (kind.look)
        if (const auto* m = CropStages::MeshOf(*kind.look, cell.mesh)) mesh = m;
    // No mesh means the plant shows nothing at this stage, so an instance drawn earlier has to go;
    // merely returning would leave the old look standing.
    if (!kind.hasChild || !*mesh) {
        chunks_.Undraw(x, z, cell);
        return;
    }
    engine::Vector3 scale = kind.ownScale;
    if (kind.look && cell.scale != StageScale::Own)
        if (const engine::Vector3* s = CropStages::ScaleOf(*kind.look, cell.scale)) scale = *s;
    // Most plants stand unturned (only sown beet has a heading): no rotation to apply.
    const engine::Vector3 position = PlantPosition(x, z, cell);
    if (cell.yaw == 0) {
        chunks_.Draw(x, z, cell, *mesh, position + kind.childOffset, kind.childRotation,
                     engine::Vector3::Scale(kind.rootScale, scale));
        return;
    }
    // The child offset turns with the plant, as it would under a rotated parent. Leaving it
    // unturned would shift a plant whose child sits off the root's axis.
    const engine::Quaternion rotation = PlantRotation(cell);
    chunks_.Draw(x, z, cell, *mesh, position + rotation * kind.childOffset, rotation * kind.childRotation,
                 engine::Vector3::Scale(kind.rootScale, scale));
}

// Takes over the parts of a look that are not Keep and draws only if something changed. With later
// set, the record changes at once but the instance waits for Redraw, which spreads a growth pass's
// drawing over frames.
void TerrainCropExpansion::ShowLook(int32_t x, int32_t z, CropCell& cell, CropStages::Look look, bool later) {
    if (!KindOf(cell.kind).look) return; // a template without stage meshes keeps its own look
    const auto mesh = look.mesh == CropStages::StageMesh::Keep ? cell.mesh : look.mesh;
    const auto scale = look.scale == CropStages::StageScale::Keep ? cell.scale : look.scale;
    if (mesh == cell.mesh && scale == cell.scale) return;
    cell.mesh = mesh;
    cell.scale = scale;
    if (!later) {
        // Takes back a redraw still waiting from a growth pass, since the drawing on the next line
        // already covers it.
        chunks_.ClearRedraw(x, z, cell);
        DrawCell(x, z, cell);
        return;
    }
    chunks_.MarkRedraw(x, z, cell);
    // One routine serves all marked cells: while it runs, a new mark just joins its queue.
    if (!redrawing_) {
        redraw_ = Redraw();
        StartRoutine(redraw_);
    }
}

// Trades redraws against growth so that a frame doing much of one does less of the other, but
// never below a quarter of the full share, so the queue keeps draining. As an example, with 400
// redraws a frame and 10 growths to a redraw, 1000 grown cells leave 300, and 5000 would give -100
// and so get 100.
int TerrainCropExpansion::RedrawShare(int64_t grownThisFrame) {
    const int64_t share = kRedrawsPerFrame - grownThisFrame / kGrowthsPerRedraw;
    return static_cast<int>(std::max<int64_t>(kRedrawsPerFrame / 4, share));
}

// The instances of plants whose look a growth pass changed, a frame's share at a time (the first share
// in the frame the looks changed).
engine::Routine TerrainCropExpansion::Redraw() {
    redrawing_ = true;
    // The rows of this frame first: the share is taken after them.
    co_await engine::NextFrame{};
    while (chunks_.redrawsPending() > 0) {
        // The rows grown since the last share, in this frame or the one before (the routines' order
        // in a frame decides which): older rows were paid for in frames of their own.
        const int64_t grown = engine::Time::frameCount() - rowsFrame_ <= 1 ? rowsGrown_ : 0;
        // Reset on reading, so a row's growth is charged against one share and not against the
        // following ones too.
        rowsGrown_ = 0;
        chunks_.TakeRedraws(RedrawShare(grown), [&](int x, int z, CropCell& cell) { DrawCell(x, z, cell); });
        if (chunks_.redrawsPending() > 0) co_await engine::NextFrame{};
    }
    // There is no wait between the last look at redrawsPending and this line, so no mark can slip
    // in between and be left without a routine.
    redrawing_ = false;
}

// Grows one plant by a step, through its object if it has one. An object without a controller
// stays as it is. If the flag is set but crops holds no object, the record grows instead.
void TerrainCropExpansion::GrowCell(int32_t x, int32_t z, CropCell& cell) {
    if (cell.flags & CropCell::kHasObject) {
        if (engine::GameObject* o = ObjectAt(static_cast<size_t>(z) * width_ + x)) {
            if (auto* controller = o->GetComponent<CropController>()) controller->UpdateCrop();
            return;
        }
    }
    if (!KindOf(cell.kind).grows) return;
    const int32_t grown = CropStages::Grown(cell.stage);
    // The cut look goes in first and the growth look over it, so whatever the growth look leaves
    // as Keep comes from the cut look, not from the stage before. Both are drawn later, as one
    // redraw of the final result.
    if (grown != cell.stage) {
        cell.stage = static_cast<int8_t>(grown);
        if (CropStages::IsCut(grown)) ShowLook(x, z, cell, CropStages::kCut, true);
    }
    ShowLook(x, z, cell, CropStages::GrowthLook(cell.stage), true);
}

// Sets the stage and, for a cut plant, the look at once. For other stages the look is left to
// ShowRestored, if the plant is new, or to the next growth step. Stages are held in 8 bits, so 200
// becomes 127.
void TerrainCropExpansion::SetCellState(int32_t x, int32_t z, CropCell& cell, int32_t state) {
    if (!KindOf(cell.kind).grows) return;
    cell.stage = static_cast<int8_t>(std::clamp(state, -128, 127));
    if (CropStages::IsCut(cell.stage)) ShowLook(x, z, cell, CropStages::kCut);
}

// Makes the game object for a recorded plant and hands it the plant's state, look and drawn
// instance. The cell must not have an object yet: the entry in crops would be overwritten and the
// earlier object lost from it.
engine::GameObject* TerrainCropExpansion::Materialize(int32_t x, int32_t z, CropCell& cell) {
    const int k = cell.kind;
    if (!KindOf(k).usable) return nullptr;
    // The object takes over from the record as drawn: a redraw still to come is made now.
    if (cell.flags & CropCell::kRedraw) {
        chunks_.ClearRedraw(x, z, cell);
        DrawCell(x, z, cell);
    }
    engine::GameObject* object =
        engine::Instantiate(*crop[static_cast<size_t>(k)], PlantPosition(x, z, cell), PlantRotation(cell));
    if (!object) return nullptr;
    // Entered before the controller check, so that a plant without a controller is also found by
    // ObjectAt and not made a second time.
    crops[static_cast<size_t>(z) * width_ + x] = object;
    cell.flags |= CropCell::kHasObject;
    auto* controller = object->GetComponent<CropController>();
    if (!controller) return object;
    // The object shows what the plant showed, and is the plant from now on.
    controller->cropState = cell.stage;
    engine::GameObject* first = object->FirstChildObject();
    if (first && controller->look) {
        // Puts the record's look on the new object. Where the stage has no mesh or scale of its
        // own to give, the template's stays.
        if (auto* filter = first->GetComponent<engine::MeshFilter>()) {
            if (cell.mesh == CropStages::StageMesh::None)
                filter->mesh.reset();
            else if (const auto* m = CropStages::MeshOf(*controller->look, cell.mesh))
                filter->mesh = *m;
        }
        if (const engine::Vector3* s = CropStages::ScaleOf(*controller->look, cell.scale))
            first->SetLocalScale(*s);
    }
    controller->owner = this;
    // The cell is kept in 16 bits a side, so a grid may have at most 65536 cells along x or z.
    controller->cellX = static_cast<uint16_t>(x);
    controller->cellZ = static_cast<uint16_t>(z);
    controller->batch = chunks_.BatchOf(x, z);
    // The object adopts the instance already drawn for the record instead of adding another. A
    // slot means something only within a batch, hence -1 without one.
    controller->slot = controller->batch >= 0 ? cell.slot : -1;
    // A first look still due passes to the object; ShowRestored skips cells that have one.
    controller->showOnStart = (cell.flags & CropCell::kShowPending) != 0;
    return object;
}

// Called for a crop object that is going away: gives up its instance and empties its cell.
void TerrainCropExpansion::CropGone(CropController& crop) {
    chunks_.Remove(crop);
    if (!InGrid(crop.cellX, crop.cellZ)) return;
    const size_t index = static_cast<size_t>(crop.cellZ) * width_ + crop.cellX;
    const auto it = crops.find(index);
    // The cell is closed only if crops still names this very object. Otherwise it was already
    // given up, and may hold another plant that must stay.
    if (it == crops.end() || it->second != crop.gameObject()) return;
    crops.erase(it);
    chunks_.Close(crop.cellX, crop.cellZ);
}

// Keeps the controller's slot in step when chunks_ moves an instance; with the old number it would
// address whatever plant took that slot.
void TerrainCropExpansion::CropSlotMoved(int32_t x, int32_t z, int32_t slot) {
    if (engine::GameObject* o = ObjectAt(static_cast<size_t>(z) * width_ + x))
        if (auto* controller = o->GetComponent<CropController>()) controller->slot = slot;
}

// Puts a plant into a cell as a record, with no object. The caller must have checked that the cell
// is on the grid and free. False means the kind has no usable template and nothing was changed.
// The crop map stores kind and stage but no offsets, so a loaded plant gets new random ones.
bool TerrainCropExpansion::Plant(int32_t x, int32_t z, CropType cropType, bool sown) {
    const int k = static_cast<int>(cropType);
    if (k < 1 || k > 4 || !crop[k] || !crop[k]->valid()) return false;
    const Kind& kind = KindOf(k);
    if (!kind.usable) return false;
    if (!kind.farLooksMade && kind.look) {
        // Made with the first plant of the kind, so no growth pass builds a mesh mid-field.
        kinds_[static_cast<size_t>(k)].farLooksMade = true;
        for (const auto* m : {&kind.look->crop1, &kind.look->crop2, &kind.look->crop3, &kind.look->crop4,
                              &kind.look->crop5, &kind.look->crop6_cut})
            chunks_.LowDetailOf(*m);
    }
    float dx = 0.0f, dz = 0.0f, heading = 0.0f;
    switch (cropType) {
    case CropType::wheat:
    case CropType::barley:
        dx = engine::Random::Range(-0.15f, 0.15f);
        dz = engine::Random::Range(-0.15f, 0.15f);
        break;
    case CropType::maize:
        // Cells 0, 1, 3 and 4 start at 0, 0.5, 1.5 and 2 m; the quarter metre on every third one
        // makes that 0, 0.75, 1.5 and 2.25, evenly 0.75 m apart. The small random shift comes on
        // top.
        if (x % 3 == 1) dx = 0.25f;
        if (z % 3 == 1) dz = 0.25f;
        dx += engine::Random::Range(-0.05f, 0.05f);
        dz += engine::Random::Range(-0.05f, 0.05f);
        break;
    // Beet shifts along x alone, by up to 4 cm. The random heading is for sown plants; one made
    // from the map stands unturned.
    case CropType::sugarBeet:
        dx = engine::Random::Range(-0.04f, 0.04f);
        if (sown) heading = engine::Random::Range(0.0f, 360.0f);
        break;
    default:
        break;
    }
    CropCell& cell = chunks_.Open(x, z);
    cell.kind = static_cast<uint8_t>(k);
    // Stored in tenths of a millimetre: 0.15 m becomes 1500. The largest shift above, 0.3 m for
    // maize, is 3000 and fits 16 bits easily.
    cell.offsetX = static_cast<int16_t>(std::lround(dx * 1e4f));
    cell.offsetZ = static_cast<int16_t>(std::lround(dz * 1e4f));
    // The mask wraps a heading that rounds up to a full turn: 360 degrees would be 65536, which
    // does not fit 16 bits, and becomes 0.
    cell.yaw = static_cast<uint16_t>(std::lround(heading / 360.0f * 65536.0f) & 0xFFFF);
    if (!kind.grows) return true; // stands, but neither grows nor shows
    DrawCell(x, z, cell);
    cell.flags |= CropCell::kShowPending;
    // The stage is often set just after planting, as CreateCropObject does, so the look for it
    // waits a frame. Plants added during the wait join the same list and need no second routine.
    pendingCells_.push_back(static_cast<uint32_t>(static_cast<size_t>(z) * width_ + x));
    if (!showing_) {
        showRestored_ = ShowRestored();
        StartRoutine(showRestored_);
    }
    return true;
}

// The first frame of new plants: each shows the stage it was given by then, as a crop object's first
// frame would.
engine::Routine TerrainCropExpansion::ShowRestored() {
    showing_ = true;
    co_await engine::NextFrame{};
    for (const uint32_t index : pendingCells_) {
        const int32_t x = static_cast<int32_t>(index % static_cast<uint32_t>(width_));
        const int32_t z = static_cast<int32_t>(index / static_cast<uint32_t>(width_));
        // Looked up afresh, because the plant may have been removed during the wait. If the cell
        // was then planted again it is listed twice; the flag, cleared on the first visit, makes
        // the second do nothing.
        CropCell* cell = chunks_.Cell(x, z);
        if (!cell || !(cell->flags & CropCell::kShowPending)) continue;
        cell->flags &= static_cast<uint8_t>(~CropCell::kShowPending);
        // An object made for it meanwhile shows its own first frame.
        if (!(cell->flags & CropCell::kHasObject)) ShowLook(x, z, *cell, CropStages::LoadLook(cell->stage));
    }
    // A whole field's worth (a load) is given back; a few plants a frame keep their room.
    if (pendingCells_.capacity() > 4096)
        std::vector<uint32_t>().swap(pendingCells_);
    else
        pendingCells_.clear();
    showing_ = false;
}

// Clears a cell whether its plant is a record, an object or both. The object is detached first
// (instance given up, owner cleared, entry erased) and destroyed after that, so its end cannot
// reach back into a cell that may be replanted by then.
void TerrainCropExpansion::RemovePlant(int32_t x, int32_t z) {
    const size_t index = static_cast<size_t>(z) * width_ + x;
    if (engine::GameObject* gone = ObjectAt(index)) {
        if (auto* controller = gone->GetComponent<CropController>()) {
            chunks_.Remove(*controller);
            controller->owner = nullptr;
        }
        crops.erase(index);
        engine::Destroy(gone);
    }
    chunks_.Close(x, z);
}

// Applies a block of marks: 1 sows a free cell, 2 with noCrop removes a plant, and other values
// are ignored. Blocks are indexed [z][x] here, the reverse of the [x][z] blocks of
// TerrainBulkExpansion. Cells off the grid are skipped, so a block may hang over the edge.
void TerrainCropExpansion::SetCrops(int32_t xPos, int32_t zPos,
                                    const std::vector<std::vector<float>>& cropAdd, CropType cropType) {
    const int k = static_cast<int>(cropType);
    if (k > 4 || k < 0) return;
    for (size_t r = 0; r < cropAdd.size(); ++r) {
        const int32_t z = zPos + static_cast<int32_t>(r);
        for (size_t c = 0; c < cropAdd[r].size(); ++c) {
            const int32_t x = xPos + static_cast<int32_t>(c);
            if (!InGrid(x, z)) continue;
            // An object without a record also occupies its cell; checking the record alone would
            // set a second plant into it.
            const bool occupied = chunks_.Cell(x, z) || ObjectAt(static_cast<size_t>(z) * width_ + x);
            if (cropType == CropType::noCrop) {
                if (cropAdd[r][c] == 2.0f && occupied) RemovePlant(x, z);
            } else if (cropAdd[r][c] == 1.0f && !occupied &&
                       (cropType != CropType::maize || MaizeCell(x, z))) {
                Plant(x, z, cropType, true);
            }
        }
    }
}

// Gives the cell's plant this stage, planting it first if the cell is free. A plant already there
// keeps its kind, whatever cropType says. The state is cut to a whole number: 3.9 sets stage 3.
void TerrainCropExpansion::CreateCropObject(int32_t x, int32_t z, float state, CropType cropType) {
    if (!InGrid(x, z)) return;
    if (engine::GameObject* object = ObjectAt(static_cast<size_t>(z) * width_ + x)) {
        if (auto* controller = object->GetComponent<CropController>())
            controller->SetCropState(static_cast<int32_t>(state));
        return;
    }
    CropCell* cell = chunks_.Cell(x, z);
    if (!cell) {
        // Holds loaded maize to the same cells as sown maize, so a map pixel elsewhere yields no
        // plant.
        if (cropType == CropType::maize && !MaizeCell(x, z)) return;
        if (!Plant(x, z, cropType, false)) return;
        cell = chunks_.Cell(x, z);
        if (!cell) return;
    }
    SetCellState(x, z, *cell, static_cast<int32_t>(state));
}

// Each call starts a pass of its own, so a second call during a running pass grows plants again;
// runningPasses_ counts the passes under way.
void TerrainCropExpansion::UpdateCrops() {
    StartRoutine(UpdateCrop());
}

// Row by row as the rows-per-frame rule asks, but each row visits only the chunks that hold plants and
// in them only the occupied cells.
engine::Routine TerrainCropExpansion::UpdateCrop() {
    ++runningPasses_;
    const int32_t R = width_;
    int32_t rest = -1;
    for (int32_t z = 0; z < height_; ++z) {
        ++rest;
        // Redraw compares this frame number with its own to tell whether the counted growth is
        // recent enough to reduce its share.
        rowsFrame_ = engine::Time::frameCount();
        chunks_.ForEachInRow(z, [&](int x, CropCell& cell) {
            ++rowsGrown_;
            GrowCell(x, z, cell);
        });
        // rest counts up from 0, so R / 128 + 1 rows are grown per frame: 9 for a width of 1024,
        // which takes 114 frames for as many rows. Below 128 it is one row a frame. Plants sown
        // meanwhile in rows still ahead grow in this pass too.
        if (rest == R / 128) {
            co_await engine::NextFrame{};
            rest = -1;
        }
    }
    --runningPasses_;
}

TerrainCropExpansion::Counts TerrainCropExpansion::CropCounts() const {
    Counts counts;
    auto add = [&](CropType kind, int32_t stage) {
        ++counts.total;
        // Stages -1 to 10 have a column each, shifted by one: -1 goes to 0 and 10 to 11. A stage
        // outside that range still counts in the total.
        if (stage >= -1 && stage <= 10) ++counts.byKindAndStage[static_cast<int>(kind)][stage + 1];
    };
    chunks_.ForEachPlant([&](int x, int z, const CropCell& cell) {
        if (ObjectAt(static_cast<size_t>(z) * width_ + x)) return; // counted by its object
        const Kind& kind = KindOf(cell.kind);
        add(kind.tagKind, kind.grows ? cell.stage : 0);
    });
    for (const auto& [index, o] : crops)
        if (o) {
            const auto* controller = o->GetComponent<CropController>();
            add(CropTypeFromTag(o->tag()), controller ? controller->cropState : 0);
        }
    return counts;
}

// Writes one pixel per cell, records first and objects over them, since a record's stage stays
// behind once its object grows. Returns true without writing when saving is off, and false when
// there is no grid or the file could not be made.
bool TerrainCropExpansion::SaveCrops() {
    if (!usesSavedField) return true;
    if (width_ <= 0 || height_ <= 0) return false;
    engine::Texture2D image(width_, height_, engine::TextureFormat::RGBA8, false);
    uint8_t* pixels = image.data32();
    // Every pixel gets the empty code first, because the passes below touch only cells with a
    // plant.
    for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i)
        EncodeCropPixel(CropType::noCrop, 0, pixels + i * 4);
    chunks_.ForEachPlant([&](int x, int z, const CropCell& cell) {
        const Kind& kind = KindOf(cell.kind);
        EncodeCropPixel(kind.tagKind, kind.grows ? cell.stage : 0,
                        pixels + (static_cast<size_t>(z) * width_ + x) * 4);
    });
    // A cell's object, where it has one, is what stands there.
    for (const auto& [index, o] : crops)
        if (o && index < static_cast<size_t>(width_) * height_) {
            const auto* controller = o->GetComponent<CropController>();
            EncodeCropPixel(CropTypeFromTag(o->tag()), controller ? controller->cropState : 0,
                            pixels + index * 4);
        }
    const std::vector<uint8_t> png = image.EncodeToPNG();
    if (png.empty()) {
        engine::Log::Error("Crop map '" + cropFilePng + "' not saved: the image did not encode");
        return false;
    }
    return FieldFileStore::Write("Crop map", cropFilePng, png);
}

// Reads the saved map, or the default one if that is missing, refused or turned off by
// usesSavedField, and plants from it. The cells go through CreateCropObject, so stages and maize
// spacing are handled as for other callers.
void TerrainCropExpansion::LoadCrops(const std::string& path) {
    if (width_ <= 0 || height_ <= 0) return;
    // The planted cells with their map bytes, in the order they are made. The decoded map (4 MB for the
    // farm's field) goes before any crop is made: planting is when the farm's start-up holds the most,
    // and the map is not needed for it.
    struct Planted {
        int32_t x, z;
        uint8_t red, green;
    };
    std::vector<Planted> planted;
    {
        engine::Texture2D image(1, 1, engine::TextureFormat::RGBA8, false);
        // No saved map, or one that could not be used (moved aside): the default map seeds the field. No
        // default either: a field without crops, as intended for terrains without one.
        if ((!usesSavedField || FieldFileStore::ReadImage("Crop map", path, width_, height_, image) !=
                                    FieldFileStore::Read::Loaded) &&
            FieldFileStore::ReadImageResource(
                "Default crop map", DefaultCropMapResource(SceneName(*gameObject()), gameObject()->name()),
                width_, height_, image) != FieldFileStore::Read::Loaded)
            return;
        const uint8_t* pixels = image.data32();
        const size_t cells = static_cast<size_t>(width_) * height_;
        size_t count = 0;
        // Counted beforehand so that the list is allocated once at its exact size and does not
        // grow by copying while the map is still in memory.
        for (size_t i = 0; i < cells; ++i)
            count += DecodeCropKind(pixels[i * 4]) != CropType::noCrop;
        planted.reserve(count);
        // Columns outside, rows inside: this fixes the planting order, and with it which random
        // offsets each plant draws.
        for (int32_t x = 0; x < width_; ++x)
            for (int32_t z = 0; z < height_; ++z) {
                const uint8_t* p = pixels + (static_cast<size_t>(z) * width_ + x) * 4;
                if (DecodeCropKind(p[0]) != CropType::noCrop) planted.push_back({x, z, p[0], p[1]});
            }
    }
    for (const Planted& c : planted)
        CreateCropObject(c.x, c.z, static_cast<float>(DecodeCropStage(c.green)), DecodeCropKind(c.red));
}

namespace {

// Null when the terrain has no material or the material no such texture; both callers then leave
// the headings out.
std::shared_ptr<engine::Texture2D> RotationMaskOf(const engine::GameObject& terrainObject) {
    const std::shared_ptr<engine::Material> material = TerrainDatas::MaterialOf(terrainObject);
    return material ? material->GetTextureShared("_RotationMask") : nullptr;
}

} // namespace

// Saves two files, the field state and the headings, and returns true only if each one that
// applies was written. Without a heading mask the field state alone decides.
bool TerrainCropExpansion::SaveTerrainData() {
    if (!usesSavedField) return true;
    const engine::Terrain* t = terrain.get();
    if (!t || !t->terrainData()) return false;
    const std::shared_ptr<engine::Texture2D>& control = t->terrainData()->alphamapTexture(3);
    const std::vector<uint8_t> png = control ? control->EncodeToPNG() : std::vector<uint8_t>{};
    if (png.empty()) {
        engine::Log::Error("Field state '" + filePath + "' not saved: the image did not encode");
        return false;
    }
    const bool fieldSaved = FieldFileStore::Write("Field state", filePath, png);
    // The headings, beside it: without them every worked texel would come back facing 0 degrees.
    const std::shared_ptr<engine::Texture2D> mask = RotationMaskOf(*gameObject());
    if (!mask || mask->width() <= 0 || mask->height() <= 0) return fieldSaved;
    engine::Texture2D image(mask->width(), mask->height(), engine::TextureFormat::RGBA8, false);
    uint8_t* out = image.data32();
    const size_t texels = static_cast<size_t>(mask->width()) * mask->height();
    const float* floats = mask->dataFloat();
    // The heading is in the first channel, so a float mask is stepped by its own channel count,
    // while the 8-bit data always has four bytes to a texel.
    const size_t stride = floats ? static_cast<size_t>(mask->channels()) : 4;
    const uint8_t* bytes = floats ? nullptr : mask->data32();
    for (size_t i = 0; i < texels; ++i) {
        // An RGBA8 mask can only hold headings scaled to 0 ... 1; the game's masks are float textures.
        const float heading = floats ? floats[i * stride] : bytes[i * 4] / 255.0f;
        out[i * 4 + 0] = headingmap::Encode(heading);
        // The other channels are constant filler; LoadTerrainData reads the red byte alone.
        out[i * 4 + 1] = 0;
        out[i * 4 + 2] = 255;
        out[i * 4 + 3] = 255;
    }
    const std::vector<uint8_t> headings = image.EncodeToPNG();
    if (headings.empty()) {
        engine::Log::Error("Heading map '" + headingFilePng + "' not saved: the image did not encode");
        return false;
    }
    // The write stands before fieldSaved in the condition so that it happens even if the field
    // state failed; the other way round, && would skip it.
    return FieldFileStore::Write("Heading map", headingFilePng, headings) && fieldSaved;
}

// Restores the field state and the headings independently: a missing or refused field state does
// not keep the headings from loading.
void TerrainCropExpansion::LoadTerrainData() {
    if (!usesSavedField) return;
    engine::Terrain* t = terrain.get();
    if (!t || !t->terrainData()) return;
    if (const std::shared_ptr<engine::Texture2D>& control = t->terrainData()->alphamapTexture(3)) {
        engine::Texture2D image(1, 1, engine::TextureFormat::RGBA8, false);
        if (FieldFileStore::ReadImage("Field state", filePath, control->width(), control->height(), image) ==
            FieldFileStore::Read::Loaded) {
            // Layers 12 ... 15 from the image, row z from the bottom as the control texture keeps them.
            control->SetPixels32(image.data32());
            control->Apply(false);
        }
    }
    const std::shared_ptr<engine::Texture2D> mask = RotationMaskOf(*gameObject());
    if (!mask) return;
    engine::Texture2D image(1, 1, engine::TextureFormat::RGBA8, false);
    if (FieldFileStore::ReadImage("Heading map", headingFilePng, mask->width(), mask->height(), image) !=
        FieldFileStore::Read::Loaded)
        return;
    const size_t texels = static_cast<size_t>(mask->width()) * mask->height();
    const uint8_t* in = image.data32();
    // Decoded in full before the mask is touched, so one invalid pixel refuses the whole file and
    // leaves the mask as it was, not half overwritten.
    std::vector<engine::Color> headings(texels);
    for (size_t i = 0; i < texels; ++i) {
        if (!headingmap::Valid(in[i * 4])) {
            FieldFileStore::Refuse("Heading map", headingFilePng,
                                   "a pixel holds " + std::to_string(in[i * 4]) + ", which is no heading");
            return;
        }
        headings[i] = {headingmap::Decode(in[i * 4]), 0, 0, 1};
    }
    mask->SetPixels(0, 0, mask->width(), mask->height(), headings.data());
    mask->Apply(false);
}
