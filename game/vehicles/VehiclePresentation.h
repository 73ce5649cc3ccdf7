#pragma once
// What the player sees and hears around driving: the link to the scene controller's HUD, the engine
// sounds (start, then idle and load with the speed), the turning steering wheel and the fluttering
// exhaust flap, the exhaust smoke coloured by the engine load, the rev needle, the head lamps, the
// vehicle's linkage parts after each frame, and the HUD of the hitched objects on entering. The
// sounds, lamps, needle, flap and smoke themselves are the template's, on the TractorController.
#include "game/specializations/VehicleHud.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

#include <vector>

namespace engine {
class AudioSource;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

class TractorController;

// Sets the "_Emission" colour of each renderer's own material.
void SetEmission(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, engine::Color c);

class VehiclePresentation {
public:
    struct Settings {
        float steeringWheelLock = 540.0f; // degrees the steering wheel turns at full steering input
        float minSmokeOpacity = 0.12f;    // the smoke's opacity with no load
        float smokeOpacityDivisor = 1.5f; // full load gives opacity 1 / this
        float flapIdleShare = 0.1f;       // the flap's opening at idle, as a share of full load
        float flapFlutter = 5.0f;         // degrees of the flap's random flutter, centred on 0
        engine::Color lampOn{200, 200, 200, 1};
        engine::Color lampOff{0, 0, 0, 1};
    };

    explicit VehiclePresentation(TractorController& tc);
    VehiclePresentation(TractorController& tc, Settings settings);

    // The scene controller's HUD, found through "Canvas".
    void FindSceneController();
    VehicleHud* Hud() const { return gameController.get(); }

    // ---- start-up ----
    void KeepExhaustSettings();
    // No smoke until the player enters.
    void HideExhaust();

    // ---- entering, in the controller's order ----
    // The start sound plays, then the running sounds follow it.
    void StartEngineSound();
    void ShowExhaust();
    // The steering wheel and the exhaust flap follow the inputs while entered.
    void StartMovingControls();
    // What the active hitched object sows, whether it works, and a trailer's load.
    void ShowHitchedOnHud();

    // ---- leaving ----
    void StopEngineSound();

    void TurnONOFFLights(bool state);
    void SoundUpdate();
    void PlayOtherAudios();

    // ---- after each frame, in this order ----
    void UpdateMovingParts();
    void UpdateExhaust();
    engine::Color SetExhaustColor();
    void UpdateGauges();

    engine::Routine SteeringWheelUpdate();
    engine::Routine ExhaustFlapUpdate();
    engine::Routine WaitForAudioSource(engine::Handle<engine::AudioSource> audioSource);

    float ColorCode() const { return colorCode; }
    const Settings& settings() const { return settings_; }
    // Tuning a vehicle may change from its template; read at each step.
    Settings& settings() { return settings_; }

private:
    TractorController& tc;
    Settings settings_;

    engine::Handle<VehicleHud> gameController;
    engine::Handle<engine::ParticleSystem> exhaustEffectMain;
    float colorCode = 0.0f; // last exhaust brightness
};
