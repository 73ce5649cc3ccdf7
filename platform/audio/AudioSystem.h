#pragma once
// Mirrors the audio sources of the world onto an output backend once a frame (FrameEnd): OpenAL Soft
// on the default device, or a null backend when headless or when no device opens (the game plays on,
// silently). Also keeps a short record of one-shots for tests.
#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class AudioClip;
class AudioSource;

struct AudioOptions {
    bool headless = false; // true: null backend, no device is touched
};

struct OneShotRecord {
    std::string clipName;
    Vector3 position;
    bool spatial = false;
    float volume = 1.0f;
};

class AudioSystem : public WorldSystem {
public:
    static std::unique_ptr<AudioSystem> Create(const AudioOptions& options);
    // With a backend of the caller's (tests record what reaches the backend).
    static std::unique_ptr<AudioSystem> CreateWithBackend(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // "openal" or "null".
    const char* backendName() const;
    void FrameEnd(World& world) override;
    // Going to the background pauses every playing source and silences the output (one-shots are held
    // too); coming back resumes only the sources this pause held, so a sound the game had paused on
    // its own stays paused. Whatever starts while away stays silent until the application is back.
    void OnApplicationPause(World& world, bool paused) override;
    bool applicationPaused() const { return appPaused_; }

    // The live system, or null (sources work without one: they just make no sound).
    static AudioSystem* Current();

    // The last one-shots played (at most 64), oldest first; kept with or without a system.
    static std::vector<OneShotRecord> RecentOneShots();
    static void ClearRecentOneShots();

    // Engine use.
    void PlayOneShot(const AudioClip& clip, float volume, float pitch, bool spatial, Vector3 position,
                     float minDistance, float maxDistance);
    void ReleaseVoice(AudioSource& source);
    AudioBackend& backend() { return *backend_; }

private:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    std::unique_ptr<AudioBackend> backend_;
    bool appPaused_ = false;
    std::vector<Handle<AudioSource>> heldByPause_;
};

namespace detail {
void RecordOneShot(OneShotRecord record);
const std::vector<AudioSource*>& LiveAudioSources();
} // namespace detail

} // namespace engine
