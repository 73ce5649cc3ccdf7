/*
 * Brings the farm scene up and runs its frame. Awake creates the player and fills the vehicle
 * list, Start sets the clock, terrain data and volume, and from then on isWalking decides which
 * unit gets the frame. The driving branch reaches its vehicle through ActiveVehicle, which checks
 * activeVehicleNumber against that list.
 */
#include "game/farm/GameController.h"

#include "game/farm/PlayerController.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/GameSettings.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/TractorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <string>

namespace {

std::string ActiveSceneName() {
    // With no world or no active scene the name is empty instead of a null being followed.
    engine::World* world = engine::World::Current();
    engine::Scene* scene = world ? world->activeScene() : nullptr;
    return scene ? scene->name() : std::string();
}

} // namespace

void GameController::Awake() {
    engine::Transform* spawn = playerSpawnPoint.get();
    engine::GameObject* character =
        engine::Instantiate(player, spawn ? spawn->position() : engine::Vector3::zero(),
                            spawn ? spawn->rotation() : engine::Quaternion::identity());
    playerController.Reset(character ? character->GetComponentInChildren<PlayerController>(true) : nullptr);
    isWalking = true;
    // A tagged object without a TractorController is skipped, so list indices count controllers,
    // not tagged objects.
    for (engine::GameObject* vehicle : engine::GameObject::FindGameObjectsWithTag(ObjectTags::tractor))
        if (TractorController* controller = vehicle->GetComponentInChildren<TractorController>())
            tractorController.emplace_back(controller);
}

void GameController::Start() {
    engine::Time::SetTimeScale(1.0f);
    TerrainDatas::LoadData();
    engine::AudioListener::SetVolume(GameSettings::MasterVolume());
    // Mission scenes stand still until their opening dialogue lets time run.
    engine::Time::SetTimeScale(ActiveSceneName() == WellKnownNames::farmingScene ? 1.0f : 0.0f);
    CheckTractorChangeButton();
}

// One branch at most runs a frame; while driving with no valid vehicle, neither does.
void GameController::Update() {
    if (isWalking) {
        seat_.WalkingFrame();
    } else if (TractorController* vehicle = ActiveVehicle()) {
        hud_.UpdateSpeedText(*vehicle);
        seat_.DrivingFrame(*vehicle);
    }
    // The back key is BackKeyRouter's, beside this component: what it does depends on panels this
    // controller does not know of (the help card, a mission's dialogue).
}

void GameController::LateUpdate() {
    if (!isWalking) work_.VisibilityPass();
}

TractorController* GameController::ActiveVehicle() const {
    // The default number 0 is out of range too while the list is empty (0 >= 0), so callers must
    // expect null.
    if (activeVehicleNumber < 0 || activeVehicleNumber >= static_cast<int32_t>(tractorController.size()))
        return nullptr;
    return tractorController[static_cast<size_t>(activeVehicleNumber)].get();
}

void GameController::DelegateCheck(const MethodDelegate& m, bool isActive) {
    // Only the delegate that made the current offer can withdraw it; a late call from another
    // leaves a newer offer standing.
    if (!isActive && m == attachDelegate) attachDelegate = nullptr;
}

void GameController::SetIsNight(bool value) {
    // Stored before the seat unit is told, so anything reading isNight during that call sees the
    // new value.
    isNight = value;
    OnIsNightChanged(value);
}
