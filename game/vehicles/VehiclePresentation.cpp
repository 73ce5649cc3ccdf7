/*
 * Turns the driving state held by the TractorController into sound, light, movement and HUD
 * content. Drive values are read afresh at each step, and template parts left empty are skipped.
 * Three routines run on the controller: one passes from the start sound to the running sounds, the
 * others turn the steering wheel and the exhaust flap. They end once isEntered is false, so it has
 * to be true before their first step.
 */
#include "game/vehicles/VehiclePresentation.h"

#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TractorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Mathf;
using engine::Quaternion;

namespace {

// x / y, or 0 where a template leaves the divisor at 0 (no motor data yet).
float SafeRatio(float x, float y) {
    return y != 0.0f ? x / y : 0.0f;
}

} // namespace

void SetEmission(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, Color c) {
    for (const auto& r : renderers)
        if (r)
            if (engine::Material* m = r->material()) m->SetColor("_Emission", c);
}

VehiclePresentation::VehiclePresentation(TractorController& tc) : VehiclePresentation(tc, Settings{}) {}
VehiclePresentation::VehiclePresentation(TractorController& tc, Settings settings)
    : tc(tc), settings_(settings) {}

void VehiclePresentation::FindSceneController() {
    if (engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas))
        gameController.Reset(canvas->GetComponent<VehicleHud>());
}

void VehiclePresentation::KeepExhaustSettings() {
    // UpdateExhaust colours the smoke through this handle alone, so until it is set the smoke
    // keeps its own colour.
    exhaustEffectMain = tc.exhaustEffect;
}

void VehiclePresentation::HideExhaust() {
    if (tc.exhaustEffect) tc.exhaustEffect->gameObject()->SetActive(false);
}

void VehiclePresentation::ShowExhaust() {
    if (tc.exhaustEffect) tc.exhaustEffect->gameObject()->SetActive(true);
}

void VehiclePresentation::StartEngineSound() {
    if (tc.startAudio) tc.startAudio->Play();
    if (tc.stopAudio) tc.stopAudio->Stop();
    // Play() has to come first: the routine waits only while the source is playing, and would
    // otherwise go straight on to the running sounds. With no start sound it does so anyway.
    tc.StartRoutine(WaitForAudioSource(tc.startAudio));
}

void VehiclePresentation::StopEngineSound() {
    if (tc.startAudio) tc.startAudio->Stop();
    if (tc.idleAudio) tc.idleAudio->Stop();
    if (tc.loadAudio) tc.loadAudio->Stop();
    if (tc.stopAudio) tc.stopAudio->Play();
}

void VehiclePresentation::StartMovingControls() {
    if (tc.steeringWheel) tc.StartRoutine(SteeringWheelUpdate());
    if (tc.exhaustFlap) tc.StartRoutine(ExhaustFlapUpdate());
}

void VehiclePresentation::ShowHitchedOnHud() {
    if (!gameController) return;
    const auto& attached = tc.attachedObjects;
    const int index = tc.activeAttachedObject;
    // An index outside the list, as with an empty list, counts as nothing hitched.
    const bool inRange = index >= 0 && index < static_cast<int>(attached.size());
    engine::GameObject* active = inRange ? attached[static_cast<size_t>(index)].get() : nullptr;
    // The search starts at the root of the active object's hierarchy, so the component need not
    // sit on or below the listed object.
    HitchedImplement* ic =
        active ? active->transform()->root()->gameObject()->GetComponentInChildren<HitchedImplement>()
               : nullptr;
    if (ic) {
        gameController->UpdateSeedIcon(ic->cropType);
        gameController->SetWorkButtonChecked(ic->isActive);
        gameController->UpdateWorkIcon();
        // A trailer's or a sower's crop icon comes with its load (FillUnitChanged).
        if (ic->ShowsLoadBar()) {
            gameController->FillVolumeBarShowHide(true);
            ic->FillUnitChanged();
        } else if (tc.vehicleType != VehicleType::CombineHarvester) {
            // A harvester keeps the bar, which shows its own tank.
            gameController->FillVolumeBarShowHide(false);
        }
    } else {
        gameController->FillVolumeBarShowHide(tc.vehicleType == VehicleType::CombineHarvester);
    }
}

void VehiclePresentation::TurnONOFFLights(bool state) {
    for (const auto& l : tc.lights)
        if (l) l->SetActive(state);
    SetEmission(tc.lightsSellfulum, state ? settings_.lampOn : settings_.lampOff);
}

void VehiclePresentation::SoundUpdate() {
    // The share of top magnitude, alike forwards and in reverse. At 5 of 20, m is 0.25: idle plays
    // at volume 0.75 and pitch 1.25, load at volume 0.25.
    float m = SafeRatio(std::fabs(tc.drive().CurrentMagnitude()), tc.maxMagnitude);
    if (tc.idleAudio) {
        tc.idleAudio->SetVolume(1.0f - m);
        tc.idleAudio->SetPitch(1.0f + m);
    }
    if (tc.loadAudio) tc.loadAudio->SetVolume(m);
}

void VehiclePresentation::PlayOtherAudios() {
    if (tc.idleAudio) tc.idleAudio->Play();
    if (tc.loadAudio) tc.loadAudio->Play();
}

void VehiclePresentation::UpdateMovingParts() {
    for (MovingParts& p : tc.movingParts)
        p.UpdateParts();
}

void VehiclePresentation::UpdateExhaust() {
    Color smoke = SetExhaustColor();
    if (exhaustEffectMain) exhaustEffectMain->startColor = smoke;
}

engine::Color VehiclePresentation::SetExhaustColor() {
    float a = SafeRatio(std::fabs(tc.drive().currentTorque), tc.drive().MaxTorque());
    float c = 1.0f - a;
    colorCode = c;
    // No load gives white smoke at the minimum opacity, half load mid-grey at 0.33, full load
    // black at 0.67. With the default settings the minimum applies below a load share of 0.18.
    return Color(c, c, c, std::max(a / settings_.smokeOpacityDivisor, settings_.minSmokeOpacity));
}

void VehiclePresentation::UpdateGauges() {
    if (!tc.needleRpm) return;
    // With a needle range of 270 degrees, 5 of 20 turns it to 67.5.
    float angle = std::fabs(tc.drive().CurrentMagnitude()) * SafeRatio(tc.needleRpmMaxRot, tc.maxMagnitude);
    tc.needleRpm->SetLocalRotation(Quaternion::Euler(0, angle, 0));
}

engine::Routine VehiclePresentation::WaitForAudioSource(engine::Handle<engine::AudioSource> audioSource) {
    while (audioSource && audioSource->isPlaying() && tc.isEntered)
        co_await engine::NextFrame{};
    // The wait also ends when the player leaves, so this second check keeps the running sounds
    // from starting in an empty vehicle.
    if (tc.isEntered) PlayOtherAudios();
}

engine::Routine VehiclePresentation::SteeringWheelUpdate() {
    for (bool first = true;; first = false) {
        // Leaving ends the routine with the wheel at its last angle; the flap, by contrast, is set
        // back.
        if (!tc.isEntered) co_return;
        if (!first && tc.steeringWheel)
            tc.steeringWheel->SetLocalRotation(
                Quaternion::Euler(0, tc.drive().horizontalInput * settings_.steeringWheelLock, 0));
        co_await engine::NextFrame{};
    }
}

engine::Routine VehiclePresentation::ExhaustFlapUpdate() {
    for (bool first = true;; first = false) {
        if (!tc.isEntered) {
            if (tc.exhaustFlap) tc.exhaustFlap->SetLocalRotation(Quaternion::identity());
            co_return;
        }
        if (!first && tc.exhaustFlap) {
            // The flap opens with the engine load and flutters a few degrees every frame.
            const float maxTorque = tc.drive().MaxTorque();
            const float flutter = settings_.flapFlutter;
            float r = engine::Random::value();
            // With a range of 60 degrees, half torque and an idle share of 0.1, the flap opens 60
            // * 0.6 = 36 degrees, give or take 2.5 of flutter.
            float angle = SafeRatio(tc.exhaustFlapMaxRot * (std::fabs(tc.drive().currentTorque) +
                                                            settings_.flapIdleShare * maxTorque),
                                    maxTorque) +
                          (-0.5f * flutter + flutter * r);
            // Full load plus the idle share would reach 66 of 60 degrees, and flutter alone can
            // fall below 0, so both ends are needed.
            angle = Mathf::Clamp(angle, 0.0f, tc.exhaustFlapMaxRot);
            tc.exhaustFlap->SetLocalRotation(Quaternion::Euler(angle, 0, 0));
        }
        co_await engine::NextFrame{};
    }
}
