// What the player sees and hears around driving: set-up, entering and leaving, engine sound,
// steering wheel, exhaust flap and smoke, rev needle and lamps.
#include "game/vehicles/TractorController.h"

#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/HitchedImplement.h"
#include "platform/audio/AudioSource.h"
#include "game/frontend/GameSettings.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Mathf;
using engine::Quaternion;

namespace {

// x / y, or 0 where a template leaves the divisor at 0 (no motor data yet).
float SafeRatio(float x, float y) { return y != 0.0f ? x / y : 0.0f; }

} // namespace

void TractorController::Awake() {
    const float farClip = GameSettings::FarClipDistance();
    for (const auto& cam : cameras) {
        if (!cam) continue;
        if (auto* c = cam->gameObject()->GetComponent<engine::Camera>()) c->farClipPlane = farClip;
    }
    // ChangeCamera returns to these rotations, so they are taken before any gesture can turn a
    // camera.
    if (cameras.size() > 0 && cameras[0]) outdoorCamStartRot = cameras[0]->localRotation();
    if (cameras.size() > 1 && cameras[1]) indoorCamStartRot = cameras[1]->localRotation();
}

void TractorController::Start() {
    if (engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas))
        gameController.Reset(canvas->GetComponent<VehicleHud>());

    // The camera target leaves the vehicle's hierarchy so that it can follow it smoothly.
    if (outdoorCameraTarget) {
        engine::Transform* p = outdoorCameraTarget->parent();
        // The former grandparent has to be read before SetParent below cuts the link. Without one
        // the handle stays empty and ControlCameras leaves the target where it is.
        outdoorCameraTargetObject.Reset(p ? p->parent() : nullptr);
        outdoorCameraTarget->SetParent(transform()->parent(), true);
    }

    currentBrakeTorque = brakeTorque;
    for (const auto& rb : rigidbodies) {
        if (!rb) continue;
        // More solver iterations keep jointed bodies stiffer, at a higher cost per physics step.
        rb->SetSolverIterations(20);
        rb->SetSolverVelocityIterations(20);
    }
    for (Wheels& w : wheels) w.PrepareWheels();

    exhaustEffectMain = exhaustEffect;
    CalculateTorqueDivider();
    if (exhaustEffect) exhaustEffect->gameObject()->SetActive(false);
    // The routine is only stored here; StartAttachSearch starts it on entry and makes a new one
    // once it has ended.
    attachRoutine = CheckForAttach();

    // Has to run while the arm is still at rest, because the rotation it records is the one
    // ResetBottomArmBack restores on unhitching.
    SetUpBottomArms();

    if (!cameras.empty() && cameras[0]) cameraStartPos = cameras[0]->localPosition();
    RestoreTank();
}

void TractorController::EnterTractor() {
    // Set before any routine starts: the attach search, steering wheel and flap routines end at
    // once when they find it false.
    isEntered = true;
    if (startAudio) startAudio->Play();
    if (stopAudio) stopAudio->Stop();
    // Comes after Play, since the wait tests isPlaying and would otherwise start the running
    // sounds over the start sound.
    StartRoutine(WaitForAudioSource(startAudio));
    // With something already hitched the search stays off; the unhitching branch of Attach starts
    // it again.
    if (attachedObjects.empty()) StartAttachSearch();

    if (!cameras.empty() && cameras[0]) cameras[0]->gameObject()->SetActive(true);
    if (exhaustEffect) exhaustEffect->gameObject()->SetActive(true);

    if (steeringWheel) StartRoutine(SteeringWheelUpdate());
    if (exhaustFlap) StartRoutine(ExhaustFlapUpdate());

    TurnONOFFLights(gameController ? gameController->IsNight() : false);

    // HUD for the hitched objects: what the active one sows, whether it works, and a trailer's load.
    if (gameController) {
        const bool inRange = activeAttachedObject >= 0 && activeAttachedObject < static_cast<int>(attachedObjects.size());
        engine::GameObject* active = inRange ? attachedObjects[static_cast<size_t>(activeAttachedObject)].get() : nullptr;
        // The list holds hitch points, which are parts of a larger object, so the lookup climbs to
        // the root and searches down from there.
        HitchedImplement* ic =
            active ? active->transform()->root()->gameObject()->GetComponentInChildren<HitchedImplement>() : nullptr;
        if (ic) {
            gameController->UpdateSeedIcon(ic->cropType);
            gameController->SetWorkButtonChecked(ic->isActive);
            gameController->UpdateWorkIcon();
            // A trailer's crop icon comes with its load (FillUnitChanged); nothing else carries a load.
            if (ic->vehicleType == VehicleType::Trailer) {
                gameController->FillVolumeBarShowHide(true);
                ic->FillUnitChanged();
            } else if (vehicleType != VehicleType::CombineHarvester) {
                gameController->FillVolumeBarShowHide(false);
            }
        } else {
            gameController->FillVolumeBarShowHide(vehicleType == VehicleType::CombineHarvester);
        }
    }
    if (vehicleType == VehicleType::CombineHarvester) ShowTankOnHud();
}

void TractorController::ExitTractor() {
    // Clearing this flag also ends the steering wheel, flap and start sound routines at their next
    // step; the flap routine closes the flap as it goes.
    isEntered = false;
    currentTorque = 0.0f;
    if (startAudio) startAudio->Stop();
    if (idleAudio) idleAudio->Stop();
    if (loadAudio) loadAudio->Stop();
    if (stopAudio) stopAudio->Play();
    if (attachRoutine.valid()) StopRoutine(attachRoutine);

    for (const auto& cam : cameras)
        if (cam) cam->gameObject()->SetActive(false);
    // Matches EnterTractor, which switches on the outdoor camera, so gestures after the next entry
    // act on the camera that is showing.
    activeCam = 0;
    if (exhaustEffect) exhaustEffect->gameObject()->SetActive(false);

    // Park: the wheels hold with the full brake and a vanishing motor torque, steering straight.
    ResetWheelTorque();
    horizontalInput = 0.0f;
    verticalInput = 0.0f;
    for (Wheels& w : wheels) w.UpdateWheel(0.0f, 1e-7f, brakeTorque, 0.0f);

    TurnONOFFLights(false);
    CapMainBodySpeed(0.2f);
}

void TractorController::TurnONOFFLights(bool state) {
    for (const auto& l : lights)
        if (l) l->SetActive(state);
    // Channels of 200 lie far above the usual 0 to 1 range and make the lamp surface glow; black
    // removes the glow.
    SetEmission(lightsSellfulum, state ? Color(200, 200, 200, 1) : Color(0, 0, 0, 1));
}

void TractorController::SoundUpdate() {
    // The share of the speed cap crossfades the two loops: 5 of 20 gives 0.25, so idle plays at
    // volume 0.75 and pitch 1.25, load at 0.25. Work changes the cap, and with it the sound at the
    // same speed.
    float m = SafeRatio(std::fabs(currentMagnitude), maxMagnitude);
    if (idleAudio) {
        idleAudio->SetVolume(1.0f - m);
        idleAudio->SetPitch(1.0f + m);
    }
    if (loadAudio) loadAudio->SetVolume(m);
}

void TractorController::PlayOtherAudios() {
    if (idleAudio) idleAudio->Play();
    if (loadAudio) loadAudio->Play();
}

void TractorController::LateUpdate() {
    if (!isEntered) return;
    for (MovingParts& p : movingParts) p.UpdateParts();
    // Called even without an exhaust effect, because it also stores colorCode.
    Color smoke = SetExhaustColor();
    if (exhaustEffectMain) exhaustEffectMain->startColor = smoke;
    UpdateGauges();
}

engine::Color TractorController::SetExhaustColor() {
    float a = SafeRatio(std::fabs(currentTorque), maxTorque);
    // More torque means darker and denser smoke: none gives white at alpha 0.12, half gives grey
    // 0.5 at alpha 0.33, full gives black at 0.67.
    float c = 1.0f - a;
    colorCode = c;
    return Color(c, c, c, std::max(a / 1.5f, 0.12f));
}

void TractorController::UpdateGauges() {
    if (!needleRpm) return;
    // The needle follows speed as a share of the cap, not engine revs: at half the cap it stands
    // at half of needleRpmMaxRot.
    float angle = std::fabs(currentMagnitude) * SafeRatio(needleRpmMaxRot, maxMagnitude);
    needleRpm->SetLocalRotation(Quaternion::Euler(0, angle, 0));
}

engine::Routine TractorController::WaitForAudioSource(engine::Handle<engine::AudioSource> audioSource) {
    while (audioSource && audioSource->isPlaying() && isEntered) co_await engine::NextFrame{};
    // Leaving during the start sound also ends the wait, so the flag is tested again to keep the
    // loops from starting in an empty vehicle. A missing source starts them at once.
    if (isEntered) PlayOtherAudios();
}

engine::Routine TractorController::SteeringWheelUpdate() {
    for (bool first = true;; first = false) {
        if (!isEntered) co_return;
        // The first pass only waits a frame. An input of 1 turns the wheel 540 degrees, one and a
        // half turns.
        if (!first && steeringWheel) steeringWheel->SetLocalRotation(Quaternion::Euler(0, horizontalInput * 540.0f, 0));
        co_await engine::NextFrame{};
    }
}

engine::Routine TractorController::ExhaustFlapUpdate() {
    for (bool first = true;; first = false) {
        if (!isEntered) {
            if (exhaustFlap) exhaustFlap->SetLocalRotation(Quaternion::identity());
            co_return;
        }
        if (!first && exhaustFlap) {
            // The flap opens with the engine load and flutters a few degrees every frame.
            float r = engine::Random::value();
            // With a maximum of 60 and half torque this is 60 * (0.5 + 0.1) = 36 degrees, plus the
            // flutter. The extra tenth keeps the flap slightly open at no torque.
            float angle = SafeRatio(exhaustFlapMaxRot * (std::fabs(currentTorque) + 0.1f * maxTorque), maxTorque) +
                          (-2.5f + 5.0f * r);
            // Full torque would give 66 in that example, so the clamp holds it at 60; it also
            // stops the flutter from pushing the flap below closed.
            angle = Mathf::Clamp(angle, 0.0f, exhaustFlapMaxRot);
            exhaustFlap->SetLocalRotation(Quaternion::Euler(angle, 0, 0));
        }
        co_await engine::NextFrame{};
    }
}
