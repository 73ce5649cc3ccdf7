#include "game/fields/CropHarvest.h"

#include "game/fields/CropStages.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/WorkCells.h"
#include "platform/terrain/Terrain.h"
#include "game/vehicles/TractorController.h"

namespace CropHarvest {

namespace {

// A tank counts as full once less than this is left: the yields are whole numbers of units.
constexpr float kNoRoom = 1e-3f;

bool IsGrain(CropType kind) {
    return kind == CropType::wheat || kind == CropType::barley;
}

} // namespace

Outcome Cut(const WorkArea& area, TerrainCropExpansion& crops, TractorController& tank, const Rules& rules) {
    Outcome out;
    const float capacity = tank.tankCapacity;
    if (capacity <= 0.0f) return out;
    float fill = tank.CurrentFillUnit();
    // An empty tank takes whatever comes first; the kind it holds decides from then on.
    CropType holds = fill > 0.0f ? tank.CurrentCrop() : CropType::noCrop;
    // A full tank cuts nothing at all, not even the plants that would yield nothing.
    const bool noRoom = capacity - fill < kNoRoom;
    bool stopped = false;
    WorkCells::ForEach(area, crops.terrain.get(), crops.gridWidth(), [&](int32_t x, int32_t z) {
        if (stopped) return;
        const auto info = crops.CropInfoAt(x, z);
        if (!info || !info->grows || CropStages::IsCut(info->stage)) return;
        if (!rules.Takes(info->kind)) {
            out.wrongCrop = info->kind;
            return;
        }
        const CropType into = rules.silage ? CropType::silage : info->kind;
        if (holds != CropType::noCrop && into != holds) {
            out.refused = holds;
            return;
        }
        const float yield = info->stage >= rules.yieldStage ? info->amount : 0.0f;
        if (noRoom) {
            out.full = true;
            stopped = true;
            return;
        }
        if (yield > 0.0f) {
            if (fill + yield > capacity + kNoRoom) {
                out.full = true;
                stopped = true;
                return;
            }
            fill += yield;
            holds = into;
            out.yield += yield;
            if (IsGrain(info->kind) && !rules.silage) out.grainYield += yield;
        }
        // An occupied cell only takes the state: the record becomes stubble, no object is made.
        crops.CreateCropObject(x, z, static_cast<float>(CropStages::kLastGrowthStage + 1), info->kind);
        ++out.cut;
    });
    if (out.yield > 0.0f) {
        if (tank.CurrentCrop() != holds) tank.SetCurrentCrop(holds);
        tank.SetCurrentFillUnit(fill);
    }
    return out;
}

} // namespace CropHarvest
