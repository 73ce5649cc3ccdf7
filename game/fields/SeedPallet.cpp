/*
 * Tops up seed implements standing within reach of the pallet, a little each frame. Update gathers
 * the colliders around it, traces each to the implement on its rigid body and hands that to
 * Refill, which decides whether it qualifies and adds one frame's share.
 */
#include "game/fields/SeedPallet.h"

#include "game/fields/ImplementController.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ShowToast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <array>

void SeedPallet::Update() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return; // paused
    // Every layer: only an implement's hitch point sits on the implement layer, its frame and hopper on
    // the default one. A sower with several colliders in reach is filled once.
    std::array<engine::Collider*, 128> found{};
    const int n = engine::Physics::OverlapSphereNonAlloc(transform()->position(), reach, found.data(),
                                                         static_cast<int>(found.size()));
    std::array<ImplementController*, 16> filled{};
    size_t count = 0;
    for (int i = 0; i < n; ++i) {
        engine::Rigidbody* body = found[static_cast<size_t>(i)]->attachedRigidbody();
        auto* implement = body ? body->GetComponent<ImplementController>() : nullptr;
        if (!implement ||
            std::find(filled.begin(), filled.begin() + count, implement) != filled.begin() + count)
            continue;
        // Only a successful refill is remembered; a refused implement is simply tested again at
        // its next collider.
        if (Refill(*implement, dt) && count < filled.size()) filled[count++] = implement;
    }
}

bool SeedPallet::Refill(ImplementController& implement, float dt) const {
    if (implement.FillType != FillType::seed || implement.fillUnitCapacity <= 0.0f) return false;
    if (implement.FillUnit() >= implement.fillUnitCapacity) return false;
    const engine::Rigidbody* body = implement.body.get();
    // Without a body the speed test is skipped and filling goes ahead.
    if (body && body->velocity().magnitude() >= standingSpeed) return false;
    // Capacity 1000 with secondsToFill 20 gives 50 per second, so a 0.02 s frame adds 1. The 0.01
    // floor prevents division by zero.
    const float rate = implement.fillUnitCapacity / std::max(secondsToFill, 0.01f);
    implement.SetFillUnit(implement.FillUnit() + rate * dt);
    // SetFillUnit clamps to capacity, and a full implement is turned away above, so the toast
    // appears once per filling.
    if (implement.FillUnit() >= implement.fillUnitCapacity)
        ShowToast::Show(LocalizeText::GetValueFromKey(TextKeys::seedFull));
    return true;
}
