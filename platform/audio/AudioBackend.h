#pragma once
// The one contract every audio backend fulfils (OpenAL Soft for real output, a null one that plays
// nothing). The engine's sources keep their own logical state (playing, position in the clip), so a
// backend only mirrors it: the game behaves the same with or without a sound card.
// Coordinates are the engine's (left-handed, +Z forward); a backend converts to its own.
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// What a voice should sound like this frame.
struct VoiceParams {
    float gain = 1.0f;  // 0 ... 1, the source's own; the master volume is the listener's gain
    float pitch = 1.0f; // >= 0
    bool loop = false;
    bool spatial = false;       // false: plays at the listener (2D)
    Vector3 position;           // world position when spatial
    float minDistance = 1.0f;   // metres: full volume inside
    float maxDistance = 500.0f; // metres: no further attenuation beyond
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // A voice plays one clip at a time. Ids are > 0; 0 means "none".
    virtual uint32_t CreateVoice() = 0;
    virtual void DestroyVoice(uint32_t voice) = 0;
    // Starts the clip from offsetSeconds.
    virtual void Play(uint32_t voice, const AudioClip& clip, const VoiceParams& params,
                      float offsetSeconds) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void Update(uint32_t voice, const VoiceParams& params) = 0;
    // Fire and forget: the backend frees the voice when the clip ends.
    virtual void PlayOneShot(const AudioClip& clip, const VoiceParams& params) = 0;

    virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) = 0;
    // The master volume, 0 ... 1, over everything heard, one-shots already under way included (so the
    // pause menu's silence is immediate).
    virtual void SetMasterGain(float gain) { (void)gain; }
    // Holds (true) or lets go on (false) the one-shots still sounding: they carry no source of their own
    // for the engine to pause, and would otherwise play out while the application is away.
    virtual void SetOneShotsPaused(bool paused) { (void)paused; }
    // Once a frame, after the voices were updated.
    virtual void EndFrame() {}
    // The clip is gone: drop any copy of its samples.
    virtual void ForgetClip(uint64_t clipId) { (void)clipId; }
};

std::unique_ptr<AudioBackend> CreateNullAudioBackend();
// Null (and *error set) when no output device opens.
std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string* error);

// OpenAL Soft's loopback device (ALC_SOFT_loopback): nothing plays by itself and there is no clock;
// render(out, frames) mixes exactly `frames` mono float samples at sampleRate when asked. For checks
// that listen to what the game plays, frame by frame. No backend (and *error set) without the extension.
struct LoopbackAudio {
    std::unique_ptr<AudioBackend> backend;
    std::function<void(float* out, int frames)> render; // valid while the backend lives
};
LoopbackAudio CreateOpenALLoopbackBackend(int sampleRate, std::string* error);

namespace detail {
void NotifyClipDestroyed(uint64_t clipId);
}

} // namespace engine
