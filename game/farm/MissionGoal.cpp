/*
 * Polls the scene every frame for the mission's end and, once it holds, latches completion and
 * hands over to the GameController picked up in Start from the same object.
 */
#include "game/farm/MissionGoal.h"

#include "game/farm/GameController.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"

#include <cmath>

void MissionGoal::Start() {
    controller_.Reset(GetComponent<GameController>());
}

void MissionGoal::Update() {
    if (completed) return;
    GameController* gc = controller_.get();
    if (gc && Reached()) Complete(*gc);
}

bool MissionGoal::Inside(engine::Vector3 point) const {
    const engine::Transform* centre = target.get();
    if (!centre) return false;
    const engine::Vector3 c = centre->position();
    // The border counts as inside: with the centre at x = 10 and halfSize 4, x from 6 to 14
    // passes.
    return std::fabs(point.x - c.x) <= halfSize && std::fabs(point.z - c.z) <= halfSize;
}

bool MissionGoal::Reached() const {
    const GameController* gc = controller_.get();
    if (!gc || gc->isWalking) return false;
    if (vehicleNumber >= 0 && gc->activeVehicleNumber != vehicleNumber) return false;
    const TractorController* vehicle = gc->ActiveVehicle();
    return vehicle && vehicle->isEntered && Inside(vehicle->transform()->position());
}

void MissionGoal::Complete(GameController& gc) {
    // Latched before the calls below, so Update does nothing from here on.
    completed = true;
    gc.MissionCompleted();
    if (engine::GameObject* panel = dialoguePanel.get()) panel->SetActive(true);
}
