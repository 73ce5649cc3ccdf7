#include "game/farm/MissionGoal.h"

#include "game/farm/GameController.h"
#include "game/frontend/DialogueController.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace {

// The scene controller's own mission-completed operation shows its panel, tells the dialogue panel and
// freezes time; a controller without one gets the same three steps here.
template <class Controller> void RunMissionCompleted(Controller& gc) {
    if constexpr (requires { gc.MissionCompleted(); }) {
        gc.MissionCompleted();
    } else {
        if (engine::GameObject* panel = gc.levelCompletedPanel.get()) panel->SetActive(true);
        if (auto* dialogue = gc.gameObject()->template GetComponentInChildren<DialogueController>(true))
            dialogue->MissionCompleted();
        engine::Time::SetTimeScale(0.0f);
    }
}

} // namespace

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
    completed = true;
    RunMissionCompleted(gc);
    if (engine::GameObject* panel = dialoguePanel.get()) panel->SetActive(true);
}
