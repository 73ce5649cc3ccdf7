#include "game/farm/GameController.h"

#include "game/farm/PlayerController.h"
#include "game/fields/TerrainDatas.h"
#include "game/vehicles/TractorController.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/audio/AudioListener.h"
#include "game/frontend/GameSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <cmath>
#include <limits>
#include <string>

using engine::Mathf;

namespace {

std::string ActiveSceneName() {
    engine::World* world = engine::World::Current();
    engine::Scene* scene = world ? world->activeScene() : nullptr;
    return scene ? scene->name() : std::string();
}

// The master volume the player chose: the "soundLevel" preference (0 ... 10, default 5) over 10.
float StoredSoundVolume() { return GameSettings::MasterVolume(); }

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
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
    engine::AudioListener::SetVolume(StoredSoundVolume());
    // Mission scenes stand still until their opening dialogue lets time run.
    engine::Time::SetTimeScale(ActiveSceneName() == WellKnownNames::farmingScene ? 1.0f : 0.0f);
    CheckTractorChangeButton();
}

void GameController::Update() {
    if (isWalking)
        WalkingFrame();
    else
        DrivingFrame();
    // The back key is BackKeyRouter's, beside this component: what it does depends on panels this
    // controller does not know of (the help card, a mission's dialogue).
}

void GameController::LateUpdate() {
    if (!isWalking) work_.VisibilityPass();
}

void GameController::WalkingFrame() {
    PlayerController* character = playerController.get();
    if (character) {
        if (engine::Joystick* stick = playerMoveJoyStick.get()) {
            character->SetVerticalInput(stick->Vertical());
            character->SetHorizontalInput(stick->Horizontal());
        }
        // Look with the first finger that is not on a control; at most one turn per frame.
        const int touches = engine::Input::touchCount();
        if (touches == 1) {
            engine::Touch t0 = engine::Input::GetTouch(0);
            if (!engine::UISystem::IsPointerOverUI(t0.fingerId)) character->RotateCam(t0);
        } else if (touches >= 2) {
            engine::Touch t0 = engine::Input::GetTouch(0);
            if (engine::UISystem::IsPointerOverUI(t0.fingerId)) {
                engine::Touch t1 = engine::Input::GetTouch(1);
                if (!engine::UISystem::IsPointerOverUI(t1.fingerId)) character->RotateCam(t1);
            } else {
                character->RotateCam(t0);
            }
        }
    }
    VehicleFinder();
}

void GameController::DrivingFrame() {
    TractorController* vehicle = ActiveVehicle();
    if (!vehicle) return;
    const float dt = engine::Time::deltaTime();

    hud_.UpdateSpeedText(*vehicle);

    engine::Slider* accelerate = accelerateSlider.get();
    if (resetAccelerate && accelerate) {
        float v = accelerate->value();
        v = v + (0.0f - v) * Mathf::Clamp01(kAccelerateSpringRate * dt);
        if (Mathf::Abs(v) < kSnapToZero) {
            v = 0.0f;
            resetAccelerate = false;
        }
        accelerate->SetValue(v);
    }

    engine::Slider* steering = steeringSlider.get();
    if (resetSteering && steering) {
        const float v = steering->value();
        steering->SetValue(v + (0.0f - v) * Mathf::Clamp01(kSteeringSpringRate * dt));
        if (Mathf::Abs(steering->value()) < kSnapToZero) {
            steering->SetValue(0.0f);
            resetSteering = false;
        }
    }

    if (steering) {
        horizontal = steering->value();
        const float h = vehicle->HorizontalInput();
        vehicle->SetHorizontalInput(h + (horizontal - h) * Mathf::Clamp01(kSteeringLagRate * dt));
    }
}

TractorController* GameController::ActiveVehicle() const {
    if (activeVehicleNumber < 0 || activeVehicleNumber >= static_cast<int32_t>(tractorController.size()))
        return nullptr;
    return tractorController[static_cast<size_t>(activeVehicleNumber)].get();
}

void GameController::AccelerateSlider() {
    engine::Slider* accelerate = accelerateSlider.get();
    TractorController* vehicle = ActiveVehicle();
    if (!accelerate || !vehicle) return;
    const float v = accelerate->value();
    // The reverse side of the slider is short; its travel is amplified so reversing is not a crawl.
    vehicle->SetVerticalInput(v > 0.0f ? v : v * kReverseGain);
}

void GameController::AccelerateSliderDown() { resetAccelerate = false; }

void GameController::AccelerateSliderUp() {
    // Let go at full forward, the slider stays there: a cruise hold without keeping a finger down.
    engine::Slider* accelerate = accelerateSlider.get();
    if (accelerate && accelerate->value() != 1.0f) resetAccelerate = true;
}

void GameController::SteerSlider() {}

void GameController::SteerSliderDown() { resetSteering = false; }

void GameController::SteerSliderUp() { resetSteering = true; }

void GameController::ResetDrivingSliders() {
    attachDelegate = nullptr;
    ZeroDrivingSliders();
}

void GameController::ZeroDrivingSliders() {
    resetAccelerate = false;
    if (engine::Slider* accelerate = accelerateSlider.get()) accelerate->SetValue(0.0f);
    if (engine::Slider* steering = steeringSlider.get()) steering->SetValue(0.0f);
}

void GameController::ChangeTractor() {
    if (tractorController.empty()) return;
    const int32_t count = static_cast<int32_t>(tractorController.size());
    if (isWalking) {
        StartDriving(0);
        return;
    }
    int32_t n = activeVehicleNumber + 1;
    if (n >= count) n = 0;
    activeVehicleNumber = n;
    const int32_t previous = n == 0 ? count - 1 : n - 1;
    if (TractorController* old = tractorController[static_cast<size_t>(previous)].get()) old->ExitTractor();
    attachDelegate = nullptr;
    if (TractorController* vehicle = ActiveVehicle()) vehicle->EnterTractor();
    ZeroDrivingSliders();
    UpdateImplementIndexText();
}

void GameController::ChangeCamerButton() {
    if (TractorController* vehicle = ActiveVehicle()) vehicle->ChangeCamera();
}

void GameController::PlayerJump() {
    if (PlayerController* character = playerController.get()) character->Jump();
}

void GameController::PlayerFlasLight() {
    if (PlayerController* character = playerController.get()) character->FlasLightOnOff();
}

void GameController::EnterTractor() {
    engine::GameObject* target = closestTractor.get();
    if (!target) return;
    // Only listed vehicles can be driven; a tagged object the list does not know is left alone.
    int32_t index = -1;
    for (size_t i = 0; i < tractorController.size(); ++i) {
        TractorController* c = tractorController[i].get();
        if (c && c->gameObject() == target) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    if (index < 0) return;
    StartDriving(index);
    ResetDrivingSliders();
}

void GameController::StartDriving(int32_t index) {
    isWalking = false;
    activeVehicleNumber = index;
    if (TractorController* vehicle = ActiveVehicle()) vehicle->EnterTractor();
    if (PlayerController* character = playerController.get()) engine::Destroy(character->gameObject());
    SetShown(vehicleControlPanel, true);
    SetShown(playerControlPanel, false);
    UpdateImplementIndexText();
    SetShown(enterTractorButton, false);
    SetShown(exitTractorButton, true);
}

void GameController::ExitTractor() {
    TractorController* vehicle = ActiveVehicle();
    if (isWalking || !vehicle) return;
    isWalking = true;

    engine::Vector3 position = vehicle->transform()->position();
    engine::Quaternion heading = engine::Quaternion::identity();
    if (engine::Transform* exit = vehicle->exitPoint.get()) {
        position = exit->position();
        // Keep only the turn about the vertical axis: a vehicle parked on a slope must not tilt the player.
        engine::Quaternion q = exit->rotation();
        heading = engine::Quaternion(0.0f, q.y, 0.0f, q.w).normalized();
    }
    engine::GameObject* character = engine::Instantiate(player, position, heading);
    playerController.Reset(character ? character->GetComponentInChildren<PlayerController>(true) : nullptr);

    vehicle->ExitTractor();
    SetShown(vehicleControlPanel, false);
    SetShown(playerControlPanel, true);
    ResetDrivingSliders();
    SetShown(enterTractorButton, true);
    SetShown(exitTractorButton, false);
}

void GameController::DelegateCheck(const MethodDelegate& m, bool isActive) {
    if (!isActive && m == attachDelegate) attachDelegate = nullptr;
}

void GameController::SetIsNight(bool value) {
    isNight = value;
    OnIsNightChanged(value);
}

void GameController::OnIsNightChanged(bool value) {
    if (isWalking) return;
    if (TractorController* vehicle = ActiveVehicle()) vehicle->TurnONOFFLights(value);
}

void GameController::CheckTractorChangeButton() {
    const bool any = !tractorController.empty();
    SetShown(changeTractorButton, any);
    SetShown(tractorChangeButton, any);
}

void GameController::VehicleFinder() {
    // Runs every walking frame, so it searches only the layers vehicles sit on (their own, and Default
    // for one built without a layer), never the terrain's heightfield, into a buffer on the stack. A
    // tractor brings a handful of colliders: the buffer holds everything within reach in the yard.
    constexpr int kCapacity = 64;
    constexpr uint32_t kVehicleLayers = (1u << engine::Layers::Vehicle) | (1u << engine::Layers::Default);
    PlayerController* character = playerController.get();
    closestTractor.Reset();
    if (character) {
        const engine::Vector3 from = character->transform()->position();
        engine::Collider* found[kCapacity];
        const int count = engine::Physics::OverlapSphereNonAlloc(from, kVehicleSearchRadius, found, kCapacity,
                                                                 kVehicleLayers);
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < count; ++i) {
            engine::Collider* collider = found[i];
            if (!collider->CompareTag(ObjectTags::tractor)) continue;
            const float distance = engine::Vector3::Distance(from, collider->transform()->position());
            if (distance < best) {
                best = distance;
                closestTractor.Reset(collider->gameObject());
            }
        }
    }
    SetShown(enterTractorButton, static_cast<bool>(closestTractor));
}

void GameController::UpdateImplementIndexText() { hud_.UpdateImplementIndexText(); }

// HUD read-outs.
void GameController::UpdateFillVolume(float fillVolume, float maxCapacity) {
    hud_.UpdateFillVolume(fillVolume, maxCapacity);
}
void GameController::FillVolumeBarShowHide(bool state) { hud_.FillVolumeBarShowHide(state); }
void GameController::UpdateCropIcon(CropType cropType) { hud_.UpdateCropIcon(cropType); }
void GameController::UpdateSeedIcon(int index) { hud_.UpdateSeedIcon(index); }
void GameController::UpdateWorkIcon() { hud_.UpdateWorkIcon(); }
void GameController::PlayAttachSound(engine::Vector3 position) { hud_.PlayAttachSound(position); }

// Work controls.
void GameController::AttachButton() { work_.AttachButton(); }
void GameController::IndexButton() { work_.IndexButton(); }
void GameController::WorkButton() { work_.WorkButton(); }
void GameController::ChangeSeed() { work_.ChangeSeed(); }

// Pause menu, time speed, map and scene exit.
void GameController::OnApplicationPause(bool pause) { pause_.OnApplicationPause(pause); }
void GameController::PauseButton() { pause_.PauseButton(); }
void GameController::BackButton() { pause_.BackButton(); }
void GameController::TimeSpeedChanger() { pause_.TimeSpeedChanger(); }
void GameController::GotoHomePage() { pause_.GotoHomePage(); }
void GameController::SaveGameButton() {}
void GameController::RestartGame() { pause_.RestartGame(); }
void GameController::MissionCompleted() { pause_.MissionCompleted(); }
bool GameController::SaveGame() { return pause_.SaveGame(); }

// The store.
void GameController::OpenStore() { store_.OpenStore(); }
void GameController::CloseStore() { store_.CloseStore(); }
void GameController::TypeSelectorButton(bool isTractor) { store_.TypeSelectorButton(isTractor); }
void GameController::NextSelect() { store_.NextSelect(); }
void GameController::PreviousSelect() { store_.PreviousSelect(); }
void GameController::SelectButton() { store_.SelectButton(); }
void GameController::ColorNext() { store_.StepVariant(StoreVariant::color, +1); }
void GameController::ColorPrevious() { store_.StepVariant(StoreVariant::color, -1); }
void GameController::DesignNext() { store_.StepVariant(StoreVariant::design, +1); }
void GameController::DesignPrevious() { store_.StepVariant(StoreVariant::design, -1); }
void GameController::TractorMotorNext() { store_.StepVariant(StoreVariant::motor, +1); }
void GameController::TractorMotorPrevious() { store_.StepVariant(StoreVariant::motor, -1); }
void GameController::CheckForUnlock() { store_.CheckForUnlock(); }
void GameController::LoadPreview() { store_.LoadPreview(); }
void GameController::DestroyPreview() { store_.DestroyPreview(); }
void GameController::UpdateMotorText() { store_.UpdateMotorText(); }
void GameController::UpdateDesignText() { store_.UpdateDesignText(); }
void GameController::UpdateColorIcon(engine::Vector4 color) { store_.UpdateColorIcon(color); }
engine::GameObject* GameController::SpawnObjectOnMap(engine::Vector3 position, engine::Quaternion rotation,
                                                     bool isTractor) {
    return store_.SpawnObjectOnMap(position, rotation, isTractor);
}
