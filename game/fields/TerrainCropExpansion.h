#pragma once
// The crop grid of a field terrain: one cell per alphamap texel (0.5 m), cell (x, z) at world
// (startX + 0.5x, startZ + 0.5z), holding at most one crop object. It plants and removes crops over a
// block, runs the growth pass that moves every crop one stage on while spreading the work over frames,
// and keeps the field in its data-folder files: the crop map (a PNG, one pixel a cell) and the
// field-state image (the terrain's control texture 3, which the work passes paint).
//
// Crop objects are ordinary scene objects made from the kind's template; the grid owns them and draws
// them through its CropChunks (they carry no renderer). A million cells must fit: the grid is a flat
// array of pointers, and a crop tells the grid when it goes, so no cell ever points at a dead object.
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
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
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
    std::string filePathStart; // the data folder's copy of the crop map path; read by nothing
    std::string filePath;      // the field-state image
    std::string cropFilePng;   // the crop map
    std::string headingFilePng; // the heading each texel was worked in (the rotation mask), beside them
    // Crop templates by CropType: [1] wheat, [2] barley, [3] maize, [4] sugar beet; [0] never planted.
    std::array<const engine::Template*, 5> crop{};
    engine::Handle<engine::Terrain> terrain;
    float startX = 0.0f, startZ = 0.0f;
    // The grid, row by row along z: cell (x, z) at index x + z * gridWidth(). Null where empty.
    std::vector<engine::GameObject*> crops;
    // The material the chunks draw every crop with (the plants' colours are in their meshes).
    std::shared_ptr<engine::Material> cropMaterial;
    // Cells per chunk side, fixed before creation.
    int chunkCells = CropChunks::kDefaultChunkCells;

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
    // old file kept). The terrain data is the field-state image and the heading map together.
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
    engine::GameObject* CropObjectAt(int32_t x, int32_t z) const {
        return InGrid(x, z) ? crops[static_cast<size_t>(z) * width_ + x] : nullptr;
    }
    CropController* CropAt(int32_t x, int32_t z) const;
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
    const CropChunks& chunks() const { return chunks_; }

    // From the crops (CropController only).
    void CropLookChanged(CropController& crop) { chunks_.Show(crop); }
    void CropGone(CropController& crop);

private:
    engine::Routine UpdateCrop();
    engine::GameObject* Plant(int32_t x, int32_t z, CropType cropType, bool sown);

    int width_ = 0, height_ = 0;
    CropChunks chunks_;
    int runningPasses_ = 0;
};
