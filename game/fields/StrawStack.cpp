/*
 * Takes over a bale trailer's load and sells its straw through the SellPoint on the same object.
 * At finds the stack for a world position, and TakeBales then empties the loader, adds to the
 * stored totals and passes the sum on for sale. TakeBales does not check the trailer's position
 * itself.
 */
#include "game/fields/StrawStack.h"

#include "game/fields/BaleLoader.h"
#include "game/fields/SellPoint.h"
#include "game/specializations/DayTime.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

#include <array>
#include <cmath>

namespace {

// Trigger volumes one point can stand in at once: the yard has a handful.
constexpr int kMaxAreas = 16;

} // namespace

bool StrawStack::Contains(engine::Vector3 world) const {
    const engine::Vector3 local = transform()->InverseTransformPoint(world) - areaCentre;
    return std::fabs(local.x) <= areaHalfSize.x && std::fabs(local.y) <= areaHalfSize.y &&
           std::fabs(local.z) <= areaHalfSize.z;
}

int StrawStack::TakeBales(BaleLoader& loader) {
    // One entry a bale, holding its straw: a load of 200 and 150 stores 350 units and 2 bales. An
    // empty load adds nothing, and Sell refuses its 0 units.
    const std::vector<float> load = loader.Unload();
    double straw = 0.0;
    for (float bale : load)
        straw += bale;
    storedStraw += straw;
    balesStored += static_cast<int64_t>(load.size());
    // The farm buys what it stacks: each bale's straw at the day's straw price.
    if (SellPoint* buyer = GetComponent<SellPoint>()) buyer->Sell(SaleGood::straw, straw, DayTime::Days);
    return static_cast<int>(load.size());
}

StrawStack* StrawStack::At(engine::Vector3 world) {
    std::array<engine::Collider*, kMaxAreas> areas{};
    const int n = engine::Physics::OverlapSphereNonAlloc(world, 0.05f, areas.data(), kMaxAreas,
                                                         1u << engine::Layers::Trigger, true);
    for (int i = 0; i < n; ++i) {
        StrawStack* stack = areas[i] ? areas[i]->GetComponentInParent<StrawStack>() : nullptr;
        // Other trigger areas can overlap here, so colliders without a stack above them are passed
        // over.
        if (stack && stack->Contains(world)) return stack;
    }
    return nullptr;
}
