/*
 * The trigger callbacks keep the list of objects inside and set isOpen from it, then start a
 * routine that moves elapsedTime up or down frame by frame. PlaceLeaves turns that one shared
 * progress value into a position for each leaf. Because the routine reads isOpen on every pass, a
 * change of direction takes effect in motions already under way.
 */
#include "game/equipment/GateController.h"

#include "game/specializations/ObjectTags.h"
#include "game/vehicles/HitchedImplement.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"

#include <algorithm>

bool GateController::Qualifies(engine::Collider* other) {
    if (!other) return false;
    engine::GameObject* o = other->gameObject();
    if (o->CompareTag(ObjectTags::player) || o->CompareTag(ObjectTags::tractor)) return true;
    // An implement's colliders sit anywhere in its hierarchy; the controller is on its root or below.
    return o->root()->gameObject()->GetComponentInChildren<HitchedImplement>() != nullptr;
}

void GateController::OnTriggerEnter(engine::Collider* other) {
    if (!Qualifies(other)) return;
    engine::GameObject* o = other->gameObject();
    // An object already listed neither gets a second entry nor starts another routine.
    for (const auto& inside : triggerredObjects)
        if (inside.get() == o) return;
    triggerredObjects.emplace_back(o);
    isOpen = true;
    StartGateRoutine();
}

void GateController::OnTriggerExit(engine::Collider* other) {
    if (!Qualifies(other)) return;
    engine::GameObject* o = other->gameObject();
    std::erase_if(triggerredObjects,
                  [o](const engine::Handle<engine::GameObject>& h) { return h.get() == o; });
    // Whatever was destroyed inside never left: it must not hold the gate open for ever.
    std::erase_if(triggerredObjects, [](const engine::Handle<engine::GameObject>& h) { return !h; });
    if (!triggerredObjects.empty()) return;
    isOpen = false;
    StartGateRoutine();
}

void GateController::StartGateRoutine() {
    FARM_CHECK_OR_RETURN_VOID(!gates.empty(), "a gate needs at least one leaf to move");
    StartRoutine(GateRoutine());
}

engine::Routine GateController::GateRoutine() {
    while (!gates.empty()) {
        const float firstTime = gates.front().time;
        if (isOpen) {
            elapsedTime += engine::Time::deltaTime();
            PlaceLeaves(true);
            if (elapsedTime <= firstTime) {
                co_await engine::NextFrame{};
                continue;
            }
            // Removes the overshoot so that closing starts from the exact end: with a time of 2 s
            // and 0.5 s frames, elapsedTime reaches 2.5 before the loop ends and is set back to 2.
            elapsedTime = firstTime;
        } else {
            elapsedTime -= engine::Time::deltaTime();
            PlaceLeaves(false);
            if (elapsedTime > 0.0f) {
                co_await engine::NextFrame{};
                continue;
            }
            elapsedTime = 0.0f;
        }
        co_return;
    }
}

// For a leaf with a travel time both directions give the same position at the same elapsedTime, so
// a reversal does not make it jump. With elapsedTime 1 and a time of 4, opening places it a
// quarter of the way from startPos, and closing three quarters of the way from endPos.
void GateController::PlaceLeaves(bool opening) {
    for (const Gate& leaf : gates) {
        engine::GameObject* o = leaf.gate.get();
        if (!o) continue;
        // A leaf without a travel time has no pace: it stands at the end the gate is moving to.
        if (opening) {
            const float t = leaf.time > 0.0f ? engine::Mathf::Clamp01(elapsedTime / leaf.time) : 1.0f;
            o->SetLocalPosition(leaf.startPos + (leaf.endPos - leaf.startPos) * t);
        } else {
            const float t = leaf.time > 0.0f ? engine::Mathf::Clamp01(1.0f - elapsedTime / leaf.time) : 1.0f;
            o->SetLocalPosition(leaf.endPos + (leaf.startPos - leaf.endPos) * t);
        }
    }
}
