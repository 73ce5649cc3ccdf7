#include "game/fields/BalerPickup.h"

#include "game/fields/Bale.h"
#include "game/fields/ImplementController.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/fields/WorkCells.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

#include <cmath>

namespace {

// The ground under the drop point is looked for from this high above it, this far down.
constexpr float kGroundRayLift = 2.0f;
constexpr float kGroundRayLength = 6.0f;
// A new bale stands this little above the ground, so it settles without starting inside it.
constexpr float kDropClearance = 0.02f;

} // namespace

TerrainBulkExpansion* BalerPickup::FieldSwaths() {
    engine::Terrain* terrain = TerrainDatas::terrain.get();
    return terrain ? terrain->GetComponent<TerrainBulkExpansion>() : nullptr;
}

bool BalerPickup::OnWorkStep(ImplementController& implement, const WorkArea& area) {
    if (TerrainBulkExpansion* swaths = FieldSwaths()) {
        float straw = 0.0f;
        WorkCells::ForEach(area, swaths->terrain.get(), swaths->gridWidth(), [&](int32_t x, int32_t z) {
            // Swaths lie on even cells only; TakeBulk answers 0 for the others anyway, but the odd
            // three quarters need no look.
            if (x % 2 == 0 && z % 2 == 0) straw += swaths->TakeBulk(x, z);
        });
        if (straw > 0.0f) Gather(implement, straw);
    }
    // Lifting straw leaves the ground as it was.
    return false;
}

BalerPickup::Pressed BalerPickup::Press(float chamber, float straw, float perBale) {
    Pressed p;
    p.left = std::max(0.0f, chamber) + std::max(0.0f, straw);
    if (!(perBale > 0.0f) || !std::isfinite(p.left)) return p;
    while (p.left >= perBale - kFullTolerance) {
        ++p.bales;
        p.left = std::max(0.0f, p.left - perBale);
    }
    return p;
}

int BalerPickup::Gather(ImplementController& implement, float straw) {
    const float perBale = implement.fillUnitCapacity;
    const Pressed p = Press(implement.FillUnit(), straw, perBale);
    for (int i = 0; i < p.bales; ++i)
        DropBale(implement, perBale, static_cast<float>(i) * baleSpacing);
    balesMade += p.bales;
    implement.SetFillUnit(p.left);
    return p.bales;
}

void BalerPickup::DropBale(const ImplementController& implement, float straw, float back) {
    if (!baleTemplate || !baleTemplate->valid()) {
        engine::Log::WarnOnce("BalerPickup.noTemplate", "BalerPickup: no bale template; the straw is lost");
        return;
    }
    const engine::Transform* baler = implement.transform();
    const engine::GameObject* drop = baleDrop.get();
    // Level with the baler's heading, whatever its pitch: the bale lies on the ground, not on the chute.
    engine::Vector3 forward = baler->forward();
    forward.y = 0.0f;
    forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : engine::Vector3::forward();
    engine::Vector3 at = (drop ? drop->position() : baler->position()) - forward * back;
    engine::Vector3 up = engine::Vector3::up();
    static const uint32_t groundMask = 1u << engine::Layers::Terrain;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(at + engine::Vector3::up() * kGroundRayLift, engine::Vector3::down(),
                                 kGroundRayLength, hit, groundMask)) {
        at = hit.point;
        up = hit.normal;
    }
    const engine::Quaternion rotation = engine::Quaternion::FromToRotation(engine::Vector3::up(), up) *
                                        engine::Quaternion::LookRotation(forward);
    engine::GameObject* bale = engine::Instantiate(*baleTemplate, at + up * kDropClearance, rotation);
    if (Bale* b = bale ? bale->GetComponent<Bale>() : nullptr) b->straw = straw;
}
