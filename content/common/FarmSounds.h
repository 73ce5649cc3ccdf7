#pragma once
// The farm's sounds, synthesized at start-up (nothing is recorded or downloaded). Engine notes are
// built from the firing pulses of a diesel: a fundamental at the firing rate with a rough harmonic
// series and a little combustion noise, so pitching the idle note up (the drive model raises its pitch
// with speed) still sounds like an engine. The loops are whole numbers of firing periods long, so they
// repeat without a click. Each clip is made once and shared while in use.
#include <memory>

namespace engine {
class AudioClip;
}

namespace farming {

constexpr int kSoundRate = 22050; // Hz: plenty for engine rumble, half the memory of CD rate

struct EngineVoice {
    float firingHz;  // idle firing frequency; bigger engines fire lower
    float roughness; // 0 ... 1, how much noise rides on each pulse
};

// Starter whine and the engine catching, then settling to idle (about 1.4 s, not looped).
std::shared_ptr<engine::AudioClip> EngineStartClip(EngineVoice voice);
// Idle note, a loop of exactly one second.
std::shared_ptr<engine::AudioClip> EngineIdleClip(EngineVoice voice);
// The note under load: an octave-ish higher, harder and noisier (a one second loop).
std::shared_ptr<engine::AudioClip> EngineLoadClip(EngineVoice voice);
// The engine running down and a last knock (about 0.9 s).
std::shared_ptr<engine::AudioClip> EngineStopClip(EngineVoice voice);
// A metallic clunk of a hitch locking.
std::shared_ptr<engine::AudioClip> HitchClunkClip();

} // namespace farming
