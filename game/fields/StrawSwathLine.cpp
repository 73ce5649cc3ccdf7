/*
 * Turns cut grain into waiting straw and lays it as swaths while the combine moves. Add is meant
 * to be called repeatedly: the waiting amount lives in the combine, the last cell seen in this
 * object.
 */
#include "game/fields/StrawSwathLine.h"

#include "game/fields/TerrainBulkExpansion.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

#include <vector>

std::optional<engine::Vector3> StrawSwathLine::DropPoint(const TractorController& combine) {
    for (const auto& part : combine.strawParts)
        if (const engine::GameObject* o = part.get()) return o->position();
    return std::nullopt;
}

float StrawSwathLine::Add(TractorController& combine, TerrainBulkExpansion& swaths, float grain) {
    if (grain > 0.0f) combine.SetTempWindrow(combine.TempWindrow() + grain * kStrawPerGrain);
    const auto drop = DropPoint(combine);
    if (!drop) return 0.0f;
    // The nearest lattice cell: grid cells are half a metre, the lattice takes every second one.
    const Cell cell{2 * engine::Mathf::RoundToInt(drop->x - swaths.startX),
                    2 * engine::Mathf::RoundToInt(drop->z - swaths.startZ)};
    // The first cell is only noted, so laying starts at the next one.
    if (!last_) {
        last_ = cell;
        return 0.0f;
    }
    // With startX 100, a tail at x 103.4 is in cell 6 and at 103.8 in cell 8.
    if (*last_ == cell) return 0.0f;
    last_ = cell;
    const float straw = combine.TempWindrow();
    // Off the grid the straw is kept and goes down on a later cell.
    if (straw <= 0.0f || !swaths.InGrid(cell.x, cell.z)) return 0.0f;
    BulkData add;
    add.added = true;
    add.bulkType = BulkType::straw;
    swaths.SetBulk(cell.x, cell.z, {{add}}, 1, straw, combine.gameObject()->eulerAngles().y);
    combine.SetTempWindrow(0.0f);
    return straw;
}
