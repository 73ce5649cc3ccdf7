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
    if (activeVehicleNumber < 0 || activeVehicleNumber >= static_cast<int32_t>(tractorController.size()))
        return nullptr;
    return tractorController[static_cast<size_t>(activeVehicleNumber)].get();
}

void GameController::DelegateCheck(const MethodDelegate& m, bool isActive) {
    if (!isActive && m == attachDelegate) attachDelegate = nullptr;
}

void GameController::SetIsNight(bool value) {
    isNight = value;
    OnIsNightChanged(value);
}

void GameController::OnIsNightChanged(bool value) {
    seat_.OnIsNightChanged(value);
}

// Driving and walking controls, vehicle changes.
void GameController::AccelerateSlider() {
    seat_.AccelerateSlider();
}
void GameController::AccelerateSliderDown() {
    seat_.AccelerateSliderDown();
}
void GameController::AccelerateSliderUp() {
    seat_.AccelerateSliderUp();
}
void GameController::SteerSlider() {}
void GameController::SteerSliderDown() {
    seat_.SteerSliderDown();
}
void GameController::SteerSliderUp() {
    seat_.SteerSliderUp();
}
void GameController::ChangeTractor() {
    seat_.ChangeTractor();
}
void GameController::ChangeCamerButton() {
    seat_.ChangeCamerButton();
}
void GameController::PlayerJump() {
    seat_.PlayerJump();
}
void GameController::PlayerFlasLight() {
    seat_.PlayerFlasLight();
}
void GameController::EnterTractor() {
    seat_.EnterTractor();
}
void GameController::ExitTractor() {
    seat_.ExitTractor();
}
void GameController::CheckTractorChangeButton() {
    seat_.CheckTractorChangeButton();
}
void GameController::VehicleFinder() {
    seat_.VehicleFinder();
}

void GameController::UpdateImplementIndexText() {
    hud_.UpdateImplementIndexText();
}

// HUD read-outs.
void GameController::UpdateFillVolume(float fillVolume, float maxCapacity) {
    hud_.UpdateFillVolume(fillVolume, maxCapacity);
}
void GameController::FillVolumeBarShowHide(bool state) {
    hud_.FillVolumeBarShowHide(state);
}
void GameController::UpdateCropIcon(CropType cropType) {
    hud_.UpdateCropIcon(cropType);
}
void GameController::UpdateSeedIcon(int index) {
    hud_.UpdateSeedIcon(index);
}
void GameController::UpdateWorkIcon() {
    hud_.UpdateWorkIcon();
}
void GameController::PlayAttachSound(engine::Vector3 position) {
    hud_.PlayAttachSound(position);
}

// Work controls.
void GameController::AttachButton() {
    work_.AttachButton();
}
void GameController::IndexButton() {
    work_.IndexButton();
}
void GameController::WorkButton() {
    work_.WorkButton();
}
void GameController::ChangeSeed() {
    work_.ChangeSeed();
}

// Pause menu, time speed, map and scene exit.
void GameController::OnApplicationPause(bool pause) {
    pause_.OnApplicationPause(pause);
}
void GameController::PauseButton() {
    pause_.PauseButton();
}
void GameController::BackButton() {
    pause_.BackButton();
}
void GameController::TimeSpeedChanger() {
    pause_.TimeSpeedChanger();
}
void GameController::GotoHomePage() {
    pause_.GotoHomePage();
}
void GameController::SaveGameButton() {}
void GameController::RestartGame() {
    pause_.RestartGame();
}
void GameController::MissionCompleted() {
    pause_.MissionCompleted();
}
bool GameController::SaveGame() {
    return pause_.SaveGame();
}

// The store.
void GameController::OpenStore() {
    store_.OpenStore();
}
void GameController::CloseStore() {
    store_.CloseStore();
}
void GameController::TypeSelectorButton(bool isTractor) {
    store_.TypeSelectorButton(isTractor);
}
void GameController::NextSelect() {
    store_.NextSelect();
}
void GameController::PreviousSelect() {
    store_.PreviousSelect();
}
void GameController::SelectButton() {
    store_.SelectButton();
}
void GameController::ColorNext() {
    store_.StepVariant(StoreVariant::color, +1);
}
void GameController::ColorPrevious() {
    store_.StepVariant(StoreVariant::color, -1);
}
void GameController::DesignNext() {
    store_.StepVariant(StoreVariant::design, +1);
}
void GameController::DesignPrevious() {
    store_.StepVariant(StoreVariant::design, -1);
}
void GameController::TractorMotorNext() {
    store_.StepVariant(StoreVariant::motor, +1);
}
void GameController::TractorMotorPrevious() {
    store_.StepVariant(StoreVariant::motor, -1);
}
void GameController::CheckForUnlock() {
    store_.CheckForUnlock();
}
void GameController::LoadPreview() {
    store_.LoadPreview();
}
void GameController::DestroyPreview() {
    store_.DestroyPreview();
}
void GameController::UpdateMotorText() {
    store_.UpdateMotorText();
}
void GameController::UpdateDesignText() {
    store_.UpdateDesignText();
}
void GameController::UpdateColorIcon(engine::Vector4 color) {
    store_.UpdateColorIcon(color);
}
engine::GameObject* GameController::SpawnObjectOnMap(engine::Vector3 position, engine::Quaternion rotation,
                                                     bool isTractor) {
    return store_.SpawnObjectOnMap(position, rotation, isTractor);
}
