#pragma once
// One crop plant standing in a cell of the crop grid. The plant's stage (0 ... 10, -1 before it is
// first set) shows as the mesh and local scale of the object's first child: growing stages change
// both, the last growth stage and the stubble keep their own meshes.
//
// A field holds up to a million plants, and most of them never need a scene object: the grid
// (TerrainCropExpansion) keeps each plant as a compact record in its CropChunks and makes the plant's
// object from its template only when something asks for it (a probe, a tool, a test). Such an object
// takes over its plant: its stage is the plant's stage, and every change of what it shows goes to the
// chunks. The controller is never polled (no per-frame call), its stage meshes and scales live in one
// CropLook shared by every plant of a template, and the stages it shows come from the one stage table
// (CropStages.h) the records use too.
#include "game/specializations/CropType.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine

class TerrainCropExpansion;

// The stage meshes and first-child scales of one crop template, shared by all its plants.
struct CropLook {
    std::shared_ptr<engine::Mesh> crop1, crop2, crop3, crop4, crop5; // stage meshes
    std::shared_ptr<engine::Mesh> crop6_cut;                         // stubble after cutting
    engine::Vector3 growState1{1, 1, 1}, growState2{1, 1, 1}, growState3{1, 1, 1}, growState4{1, 1, 1},
        growState5{1, 1, 1};
};

class CropController : public engine::Component {
public:
    CropType Crop = CropType::noCrop; // the template's kind; read by no operation
    int32_t cropState = -1;           // growth stage 0 ... 10; -1: not yet set
    float amount = 0.0f;              // yield, set by the template
    std::shared_ptr<const CropLook> look;

    int32_t CropState() const { return cropState; }
    void SetCropState(int32_t value) {
        cropState = value;
        HarvestCheck();
    }
    float Amount() const { return amount; }
    void SetAmount(float value) { amount = value; }

    // One growth step: up to the last growth stage (9) by one, then the new stage shown. 9 and the cut
    // stage 10 never advance.
    void UpdateCrop();
    // Shows the current stage; any value outside 0 ... 10 keeps the template's own look.
    void LoadCrop();
    // A crop past its last growth stage shows as stubble.
    void HarvestCheck();

    // The first frame after creation: by then the grid has set the stage of a restored plant, so the
    // first look shown is the right one (a plant restored at stage 7 must not stand as a seedling). An
    // object made for a plant that has had its first frame already shows its look and skips this.
    void Start() override {
        if (showOnStart) LoadCrop();
    }
    void OnDestroy() override;

    // The first child's mesh filter, null when the template has none.
    engine::MeshFilter* StageFilter() const;

    // Grid bookkeeping (TerrainCropExpansion and CropChunks only).
    TerrainCropExpansion* owner = nullptr;
    uint16_t cellX = 0, cellZ = 0;
    int32_t batch = -1; // the chunk batch drawing this plant, -1 when none
    int32_t slot = -1;  // its instance index in that batch
    bool showOnStart = true;

private:
    // Shows a look of the stage table on the first child (Own never occurs in it for an object).
    void Show(uint8_t mesh, uint8_t scale);
};
