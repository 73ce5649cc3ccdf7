#pragma once
// The crop grid of a field terrain: one cell per alphamap texel (0.5 m), cell (x, z) at world
// (startX + 0.5x, startZ + 0.5z), holding at most one crop object. It plants and removes crops over a
// block, runs the growth pass that moves every crop one stage on while spreading the work over frames,
// and keeps the field in its data-folder files: the crop map (a PNG, one pixel a cell) and the
// field-state image (the terrain's control texture 3, which the work passes paint).
//
// A million cells must fit, most of them planted: a plant is a 14-byte record in its chunk of the grid
// (CropChunks) plus its instance record in the chunk's batch for its mesh, not a scene object. The
// records follow the crop objects' rules to the letter (the templates' stage meshes and scales, the
// stage table of CropStages.h, the first frame's look of a restored plant), so a plant behaves as the
// crop object its template would make. That object is made only when something asks for a cell's
// object or controller (CropObjectAt, CropAt, CropChunks::PlantAt): it stands where the record's plant
// stands, shows what it showed, and from then on is the plant (the grid keeps it in `crops` and a crop
// tells the grid when it goes, so no cell ever points at a dead object). Reads that need no object
// (CropInfoAt, the counts, the crop map) never make one.
//
// Files that are missing leave the field as the scene made it (the crop map falls back to the
// default map among the game's resources). A file that cannot be used (FieldFileStore: not a PNG of
// the terrain's size, a damaged checksum, not a readable file) loads nothing, says so in one line
// naming the file, and is moved aside so no save replaces it; a refused crop map falls back to the
// default map too. Saves write whole files through FileSystem, which writes beside the target and
// renames, so a failed save leaves the last good file.
#include "game/fields/CropChunks.h"
#include "game/specializations/CropType.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Template;
class Terrain;
} // namespace engine

class CropController;

class TerrainCropExpansion : public engine::Component {
public:
    std::string filePathStart;  // the data folder's copy of the crop map path; read by nothing
    std::string filePath;       // the field-state image
    std::string cropFilePng;    // the crop map
    std::string headingFilePng; // the heading each texel was worked in (the rotation mask), beside them
    // Crop templates by CropType: [1] wheat, [2] barley, [3] maize, [4] sugar beet; [0] never planted.
    std::array<const engine::Template*, 5> crop{};
    engine::Handle<engine::Terrain> terrain;
    float startX = 0.0f, startZ = 0.0f;
    // The cells whose plant has a scene object, by index x + z * gridWidth(); every other plant is a
    // record in the chunks. An object put here stands in its cell as the crop it is tagged as.
    std::unordered_map<size_t, engine::GameObject*> crops;
    // The material the chunks draw every crop with (the plants' colours are in their meshes).
    std::shared_ptr<engine::Material> cropMaterial;
    // Cells per chunk side, fixed before creation.
    int chunkCells = CropChunks::kDefaultChunkCells;
    // False (set before the object wakes): the field opens as the scene made it (the default crop map)
    // and saves write nothing, so a mission starts from its own field every time and leaves the farm's.
    bool usesSavedField = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts one growth pass.
    void UpdateCrops();
    // Over the block at (xPos, zPos): cropAdd[r][c] is cell (xPos + c, zPos + r). noCrop removes crops
    // where an entry is exactly 2; a crop kind plants in empty cells (maize on its lattice only) where
    // an entry is exactly 1. Kinds above sugar beet do nothing; cells off the grid are skipped.
    void SetCrops(int32_t xPos, int32_t zPos, const std::vector<std::vector<float>>& cropAdd,
                  CropType cropType);
    // An empty cell gets a crop of the kind (maize on its lattice only) at the state; an occupied cell
    // only takes the state.
    void CreateCropObject(int32_t x, int32_t z, float state, CropType cropType);

    // Persistence, through FieldFileStore. The savers return false when the file was not written (logged,
    // old file kept); without usesSavedField they write nothing and return true. The terrain data is the
    // field-state image and the heading map together.
    bool SaveCrops();
    void LoadCrops(const std::string& path);
    bool SaveTerrainData();
    void LoadTerrainData();

    // The default crop map among the game's resources, for a scene and terrain object name.
    static std::string DefaultCropMapResource(const std::string& scene, const std::string& terrainName);
    // Crop map pixel coding.
    static void EncodeCropPixel(CropType kind, int32_t state, uint8_t out[4]);
    static CropType DecodeCropKind(uint8_t red);
    static int32_t DecodeCropStage(uint8_t green);

    // Grid access.
    int gridWidth() const { return width_; }
    int gridHeight() const { return height_; }
    bool InGrid(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }
    // The scene object of a cell's plant, made from its template on the first ask; null for an empty cell.
    engine::GameObject* CropObjectAt(int32_t x, int32_t z) const;
    CropController* CropAt(int32_t x, int32_t z) const;
    // What stands in a cell, without making an object: the crop's tag, kind (by tag) and stage,
    // whether it is a growing crop (its template has a CropController), and its yield when cut ripe
    // (the controller's Amount).
    struct CropInfo {
        std::string_view tag;
        CropType kind = CropType::noCrop;
        int32_t stage = 0;
        bool grows = false;
        float amount = 0.0f;
    };
    std::optional<CropInfo> CropInfoAt(int32_t x, int32_t z) const;
    // Calls f(x, z, info) for every occupied cell, as CropInfoAt reads it (making no object): the
    // records chunk by chunk, then any object put in `crops` over a cell without a record, by cell
    // index. The order depends only on which cells are planted, so two grids alike are visited alike.
    void ForEachCrop(const std::function<void(int32_t x, int32_t z, const CropInfo& info)>& f) const;
    int64_t cropObjectCount() const;
    // The ground height (world Y) of a cell.
    float CellHeight(int32_t x, int32_t z) const;
    static bool MaizeCell(int32_t x, int32_t z) { return x % 3 != 2 && z % 3 != 2; }

    // Read-outs for the dump and tests: crops by kind (index CropType 0 ... 4, 0 for objects whose tag
    // names no crop) and stage (index stage + 1: -1 ... 10; other values are not counted).
    struct Counts {
        std::array<std::array<int64_t, 12>, 5> byKindAndStage{};
        int64_t total = 0;
    };
    Counts CropCounts() const;
    int runningGrowthPasses() const { return runningPasses_; }
    // A growth pass changes the look of up to a frame's rows of plants at once; their instances follow
    // at most this many a frame, so a pass's frames stay short however full the field is. A full
    // 1024 x 1024 field has its new look everywhere under ten seconds after the pass began; the farm
    // (75,000 plants) within its two-second pass.
    static constexpr int kRedrawsPerFrame = 2048;
    // Growing a plant in a row costs about an eighth of redrawing one: a frame that also grew rows
    // takes that many fewer redraws (down to a quarter of the share), so the frames where the rows and
    // the redraws meet are no longer than the ones after the rows.
    static constexpr int kGrowthsPerRedraw = 8;
    static int RedrawShare(int64_t grownThisFrame);
    int64_t redrawsPending() const { return chunks_.redrawsPending(); }
    const CropChunks& chunks() const { return chunks_; }

    // From the crops (CropController only).
    void CropLookChanged(CropController& crop) { chunks_.Show(crop); }
    void CropGone(CropController& crop);
    // From the chunks: a plant with an object was moved to another slot of its batch.
    void CropSlotMoved(int32_t x, int32_t z, int32_t slot);

private:
    // What the grid knows of a template, read once from its prototype: the plants' tag, stage look,
    // and the first child's own look and pose under the root.
    struct Kind {
        bool read = false, usable = false, grows = false;
        float amount = 0.0f; // the template's yield a plant
        std::string tag;
        CropType tagKind = CropType::noCrop;
        std::shared_ptr<const CropLook> look;
        std::shared_ptr<engine::Mesh> ownMesh;
        engine::Vector3 ownScale{1, 1, 1}, rootScale{1, 1, 1}, childPosition;
        engine::Quaternion childRotation = engine::Quaternion::identity();
        engine::Vector3 childOffset; // the first child's position under an unturned root
        bool hasChild = false;
        bool farLooksMade = false; // the chunks hold the far look of every stage mesh
    };
    const Kind& KindOf(int k) const {
        const Kind& kind = kinds_[static_cast<size_t>(k) < kinds_.size() ? static_cast<size_t>(k) : 0];
        return kind.read ? kind : ReadKind(k);
    }
    const Kind& ReadKind(int k) const;
    engine::Routine UpdateCrop();
    engine::Routine ShowRestored();
    bool Plant(int32_t x, int32_t z, CropType cropType, bool sown);
    engine::GameObject* ObjectAt(size_t index) const;
    engine::GameObject* Materialize(int32_t x, int32_t z, CropCell& cell);
    // Root pose of a record's plant.
    engine::Vector3 PlantPosition(int32_t x, int32_t z, const CropCell& cell) const;
    engine::Quaternion PlantRotation(const CropCell& cell) const;
    // Shows a look of the stage table on a record (Keep parts unchanged) and redraws it when it changed:
    // at once, or (later) among the redraws a frame takes.
    void ShowLook(int32_t x, int32_t z, CropCell& cell, CropStages::Look look, bool later = false);
    engine::Routine Redraw();
    void DrawCell(int32_t x, int32_t z, CropCell& cell);
    void GrowCell(int32_t x, int32_t z, CropCell& cell);
    void SetCellState(int32_t x, int32_t z, CropCell& cell, int32_t state);
    void RemovePlant(int32_t x, int32_t z);

    int width_ = 0, height_ = 0;
    CropChunks chunks_;
    mutable std::array<Kind, 5> kinds_;
    int runningPasses_ = 0;
    uint64_t rowsFrame_ = 0;             // the frame the growth rows last ran in
    int64_t rowsGrown_ = 0;              // plants they visited since the last redraw share
    std::vector<uint32_t> pendingCells_; // plants whose first frame is still to come, by cell index
    bool showing_ = false, redrawing_ = false;
    engine::Routine showRestored_, redraw_;
};
