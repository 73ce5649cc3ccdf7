#include "content/common/FarmSounds.h"

#include "content/common/SharedWhileUsed.h"

#include "platform/audio/AudioClip.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace farming {

namespace {

constexpr float kTwoPi = 2.0f * engine::Mathf::PI;

// A small deterministic noise source, so every run makes the same sounds.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One firing cycle's pressure pulse at phase p (0 ... 1): a sharp rise and an exponential decay.
float Pulse(float p, float hardness) {
    return std::exp(-p * (6.0f + 10.0f * hardness)) * (1.0f - p * 0.2f);
}

// The engine note at a firing frequency that may change over the clip (hzAt), amplitude over time.
template <class HzAt, class GainAt>
std::vector<float> EngineNote(int frames, float hardness, float roughness, HzAt hzAt, GainAt gainAt) {
    std::vector<float> out(static_cast<size_t>(frames));
    Noise noise;
    float phase = 0, low = 0, smooth = 0;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kSoundRate;
        const float hz = hzAt(t);
        phase += hz / kSoundRate;
        if (phase >= 1.0f) phase -= 1.0f;
        smooth += (noise.Next() - smooth) * 0.35f; // a little low-passed noise per pulse
        const float pulse = Pulse(phase, hardness);
        float s = pulse * (1.0f + roughness * smooth * 1.5f) - 0.18f;
        s += 0.35f * std::sin(kTwoPi * phase) + 0.12f * std::sin(kTwoPi * phase * 0.5f);
        low += (s - low) * 0.5f; // takes the edge off the pulse train
        out[static_cast<size_t>(i)] = low * gainAt(t);
    }
    // Normalise to a comfortable peak.
    float peak = 1e-6f;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    for (float& v : out)
        v *= 0.7f / peak;
    return out;
}

// Each clip kind keeps its own cache, so the voice alone tells its clips apart.
std::pair<float, float> VoiceKey(EngineVoice v) {
    return {v.firingHz, v.roughness};
}

// A loop must hold whole firing periods; round the frequency to one that fits the second exactly.
float LoopHz(float hz) {
    return std::max(1.0f, std::round(hz));
}

} // namespace

std::shared_ptr<engine::AudioClip> EngineIdleClip(EngineVoice voice) {
    return SharedWhileUsed(VoiceKey(voice), [voice] {
        const float hz = LoopHz(voice.firingHz);
        auto samples = EngineNote(
            kSoundRate, 0.3f, voice.roughness, [hz](float) { return hz; }, [](float) { return 1.0f; });
        return engine::AudioClip::FromFloat(samples, 1, kSoundRate, "engine idle");
    });
}

std::shared_ptr<engine::AudioClip> EngineLoadClip(EngineVoice voice) {
    return SharedWhileUsed(VoiceKey(voice), [voice] {
        const float hz = LoopHz(voice.firingHz * 1.8f);
        auto samples = EngineNote(
            kSoundRate, 0.8f, std::min(1.0f, voice.roughness + 0.35f), [hz](float) { return hz; },
            [](float) { return 1.0f; });
        return engine::AudioClip::FromFloat(samples, 1, kSoundRate, "engine load");
    });
}

std::shared_ptr<engine::AudioClip> EngineStartClip(EngineVoice voice) {
    return SharedWhileUsed(VoiceKey(voice), [voice] {
        const int frames = static_cast<int>(1.4f * kSoundRate);
        const float idle = voice.firingHz;
        // Cranking at a slow, uneven 8 Hz for 0.5 s, a flare above idle as it catches, then idle.
        auto note = EngineNote(
            frames, 0.5f, voice.roughness,
            [idle](float t) {
                if (t < 0.5f) return 8.0f + 2.0f * std::sin(t * 40.0f);
                if (t < 0.8f) return 8.0f + (idle * 1.6f - 8.0f) * (t - 0.5f) / 0.3f;
                return idle + idle * 0.6f * std::exp(-(t - 0.8f) * 6.0f);
            },
            [](float t) { return t < 0.5f ? 0.45f : 1.0f; });
        // The starter motor's whine under the cranking.
        for (int i = 0; i < static_cast<int>(0.55f * kSoundRate); ++i) {
            const float t = static_cast<float>(i) / kSoundRate;
            note[static_cast<size_t>(i)] +=
                0.12f * std::sin(kTwoPi * (420.0f + 80.0f * t) * t) * (1.0f - t / 0.55f);
        }
        return engine::AudioClip::FromFloat(note, 1, kSoundRate, "engine start");
    });
}

std::shared_ptr<engine::AudioClip> EngineStopClip(EngineVoice voice) {
    return SharedWhileUsed(VoiceKey(voice), [voice] {
        const int frames = static_cast<int>(0.9f * kSoundRate);
        const float idle = voice.firingHz;
        auto note = EngineNote(
            frames, 0.4f, voice.roughness,
            [idle](float t) { return std::max(4.0f, idle * (1.0f - t / 0.8f)); },
            [](float t) { return std::max(0.0f, 1.0f - t / 0.9f); });
        return engine::AudioClip::FromFloat(note, 1, kSoundRate, "engine stop");
    });
}

std::shared_ptr<engine::AudioClip> HitchClunkClip() {
    return SharedWhileUsed(0, [] {
        const int frames = static_cast<int>(0.35f * kSoundRate);
        std::vector<float> s(static_cast<size_t>(frames));
        Noise noise;
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / kSoundRate;
            // A struck steel part: two inharmonic partials and a burst of noise, all dying fast.
            const float ring = 0.5f * std::sin(kTwoPi * 310.0f * t) + 0.3f * std::sin(kTwoPi * 870.0f * t);
            s[static_cast<size_t>(i)] =
                (ring * std::exp(-t * 18.0f) + 0.5f * noise.Next() * std::exp(-t * 60.0f)) * 0.8f;
        }
        return engine::AudioClip::FromFloat(s, 1, kSoundRate, "hitch clunk");
    });
}

} // namespace farming
