/*
 * Strips crops, and for some implements straw swaths, from the cells under an implement's work
 * area. OnWorkStep looks up both grids on the terrain's object on each step and hands them to
 * Clear, which treats them separately, since either may be missing. Crops go in one block call,
 * swaths cell by cell.
 */
#include "game/fields/SoilClearing.h"

#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/fields/WorkCells.h"
#include "game/specializations/CropType.h"
#include "platform/core/GameObject.h"
#include "platform/terrain/Terrain.h"

#include <vector>

namespace {

// SetCrops with noCrop removes a cell's crop where its entry is exactly this.
constexpr float kRemove = 2.0f;

} // namespace

bool SoilClearing::OnWorkStep(ImplementController&, const WorkArea& area) {
    engine::Terrain* terrain = TerrainDatas::terrain.get();
    engine::GameObject* ground = terrain ? terrain->gameObject() : nullptr;
    // Without a terrain there is nothing to clear, but true still lets the marking go ahead.
    if (!ground) return true;
    Clear(area, ground->GetComponent<TerrainCropExpansion>(), ground->GetComponent<TerrainBulkExpansion>());
    return true;
}

void SoilClearing::Clear(const WorkArea& area, TerrainCropExpansion* crops,
                         TerrainBulkExpansion* swaths) const {
    if (crops && crops->gridWidth() > 0) {
        const WorkCells::Shape shape = WorkCells::ShapeOf(area, crops->terrain.get(), crops->gridWidth());
        const WorkCells::Block& block = shape.block;
        // Only a block that holds a crop is handed to the grid: most steps pass over bare ground.
        std::vector<std::vector<float>> cropAdd;
        for (int32_t j = 0; j < block.height; ++j)
            for (int32_t i = 0; i < block.width; ++i) {
                // The block is a rectangle around the work area, so cells in it but outside the
                // shape must keep their 0 entry, which leaves their crop standing.
                if (!shape.Inside(i, j) || !crops->CropInfoAt(block.x0 + i, block.z0 + j)) continue;
                if (cropAdd.empty())
                    cropAdd.assign(static_cast<size_t>(block.height),
                                   std::vector<float>(static_cast<size_t>(block.width), 0.0f));
                cropAdd[static_cast<size_t>(j)][static_cast<size_t>(i)] = kRemove;
            }
        if (!cropAdd.empty()) crops->SetCrops(block.x0, block.z0, cropAdd, CropType::noCrop);
    }
    // The swath grid has its own width, so the cells are worked out afresh. The amount TakeBulk
    // returns is dropped: buried straw is credited nowhere.
    if (buriesStraw && swaths && swaths->gridWidth() > 0)
        WorkCells::ForEach(area, swaths->terrain.get(), swaths->gridWidth(), [swaths](int32_t x, int32_t z) {
            // Swaths lie on even cells only.
            if (x % 2 == 0 && z % 2 == 0) swaths->TakeBulk(x, z);
        });
}
