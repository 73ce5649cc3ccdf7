// The vehicle's callbacks: each runs its units' steps in a fixed order, which the drive, the cameras,
// the hitch, the arms, the tank and the presentation rely on (a step reads what the one before it left).
#include "game/vehicles/TractorController.h"

#include "platform/physics/Rigidbody.h"

engine::Rigidbody* TractorController::MainBody() const {
    // Null for an empty list or an unset first handle, so callers must check.
    return rigidbodies.empty() ? nullptr : rigidbodies[0].get();
}

void TractorController::Awake() {
    cameras_.SetUp();
}

void TractorController::Start() {
    presentation_.FindSceneController();
    cameras_.DetachTarget();
    drive_.StartUp();
    presentation_.KeepExhaustSettings();
    drive_.CalculateTorqueDivider();
    presentation_.HideExhaust();
    hitch_.CreateAttachSearch();
    arms_.SetUpBottomArms();
    cameras_.RememberRestPosition();
    tank_.RestoreTank();
}

void TractorController::Update() {
    if (!isEntered) return;
    drive_.MeasureSpeed();
    drive_.CalculateTorque();
    drive_.ManageBrake();
    presentation_.SoundUpdate();
    // The arm moves only while a lift is under way; UpdateJoints ends it at the wanted height or
    // at the arm's stop.
    if (arms_.UpdatingJoints()) arms_.UpdateJoints();
    for (AnimationNodes& n : motorAnimationNodes)
        n.UpdatePart();
    drive_.SmoothInput();
    drive_.CapSpeed();
}

void TractorController::FixedUpdate() {
    if (!isEntered) return;
    cameras_.ControlCameras();
    drive_.Steer();
}

void TractorController::LateUpdate() {
    if (!isEntered) return;
    // Runs after Update has moved the arms, so the linkage aims at where its targets are in this
    // frame.
    presentation_.UpdateMovingParts();
    presentation_.UpdateExhaust();
    presentation_.UpdateGauges();
}

void TractorController::EnterTractor() {
    // Set before the attach search starts, because CheckForAttach ends as soon as it finds
    // isEntered false.
    isEntered = true;
    presentation_.StartEngineSound();
    // With something already hitched no search starts here; unhitching through Attach starts it
    // again.
    if (attachedObjects.empty()) hitch_.StartAttachSearch();
    cameras_.SwitchOn();
    presentation_.ShowExhaust();
    presentation_.StartMovingControls();
    VehicleHud* hud = presentation_.Hud();
    // Without a HUD there is no night state to ask for, so the lights are switched off.
    presentation_.TurnONOFFLights(hud ? hud->IsNight() : false);
    presentation_.ShowHitchedOnHud();
    if (vehicleType == VehicleType::CombineHarvester) tank_.ShowTankOnHud();
}

void TractorController::ExitTractor() {
    isEntered = false;
    // Update no longer reaches CalculateTorque once isEntered is false, so the last torque must be
    // cleared here.
    drive_.currentTorque = 0.0f;
    presentation_.StopEngineSound();
    hitch_.StopAttachSearch();
    cameras_.SwitchOff();
    presentation_.HideExhaust();
    drive_.Park();
    presentation_.TurnONOFFLights(false);
    drive_.SlowToParkedSpeed();
}

void TractorController::OnPreLoad() {
    presentation_.FindSceneController();
    hitch_.CreateAttachSearch();
    arms_.SetUpBeforeLoad();
}
