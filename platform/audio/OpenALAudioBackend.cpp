// Real output through OpenAL Soft. The engine is left-handed (+Z forward) and OpenAL right-handed
// (-Z forward), so every position and direction has its Z flipped on the way in.
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Keeps three sets of OpenAL objects: one source per voice id, one buffer per clip id shared by
// the sources that play that clip, and loose sources for one-shots, which have no id. Open or
// OpenLoopback must succeed before sounds are used, because the al calls act on the context that
// Start makes current. EndFrame must be called regularly, since it frees the one-shots that have
// ended.
class OpenALAudioBackend final : public AudioBackend {
public:
    bool Open(std::string* error) {
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            if (error) *error = "no audio output device could be opened";
            return false;
        }
        return Start(nullptr, error);
    }

    // A loopback device renders mono float samples when asked (RenderLoopback), never by itself.
    bool OpenLoopback(int sampleRate, std::string* error) {
        // Both functions belong to an extension, so they are looked up at run time, and the test
        // below must pass before either is called.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !open || !render_) {
            if (error) *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
            return false;
        }
        device_ = open(nullptr);
        if (!device_) {
            if (error) *error = "the OpenAL loopback device did not open";
            return false;
        }
        // Key and value pairs, ended by 0. They ask for one float per frame: at a sampleRate of
        // 48000, one second is 48000 frames and as many floats.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     sampleRate,
                                     0};
        return Start(attributes, error);
    }

    // The caller's array must hold at least `frames` floats. It is left untouched when frames is
    // zero or negative, and on a backend opened with Open, where render_ stays null.
    void RenderLoopback(float* out, int frames) {
        if (render_ && device_ && frames > 0) render_(device_, out, frames);
    }

    // Shared end of both ways to open; device_ must already be set. On failure it releases
    // nothing: the destructor closes the device and destroys a context that was created but could
    // not be made current.
    bool Start(const ALCint* attributes, std::string* error) {
        context_ = alcCreateContext(device_, attributes);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            if (error) *error = "the audio device refused a context";
            return false;
        }
        // Inverse-distance fall-off clamped at the source's minimum distance, as game engines do.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        const ALCchar* deviceName = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        Log::Info(Str("Audio: OpenAL output on '", deviceName ? deviceName : "?", "'"));
        return true;
    }

    // Order matters: sources go before buffers, because a buffer still attached to a source cannot
    // be deleted, and the context goes before its device. The null tests cover a backend whose
    // opening failed halfway.
    ~OpenALAudioBackend() override {
        if (context_) {
            for (auto& [id, source] : voices_)
                alDeleteSources(1, &source);
            for (ALuint s : oneShots_)
                alDeleteSources(1, &s);
            for (auto& [id, buffer] : buffers_)
                alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    // Returns 0 when OpenAL has no source left. Ids start at 1, so 0 matches no entry in voices_
    // and later calls with it do nothing. The warning is logged once per backend.
    uint32_t CreateVoice() override {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedVoices_) Log::Warning("Audio: out of OpenAL sources; further sounds stay silent");
            warnedVoices_ = true;
            return 0;
        }
        uint32_t id = nextVoice_++;
        voices_[id] = source;
        return id;
    }

    // An unknown id, such as 0 or one already destroyed, is ignored here and in the other calls
    // that take a voice.
    void DestroyVoice(uint32_t voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        voices_.erase(it);
    }

    void Play(uint32_t voice, const AudioClip& clip, const VoiceParams& params,
              float offsetSeconds) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        ALuint buffer = BufferFor(clip);
        if (!buffer) return;
        ALuint s = it->second;
        // A playing or paused source refuses a new buffer, so it is stopped first. This also makes
        // Play on a sounding voice a restart.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, ALint(buffer));
        Apply(s, params);
        // Set after the buffer, because the offset is a position within it; a negative offset
        // starts at the beginning.
        alSourcef(s, AL_SEC_OFFSET, offsetSeconds > 0 ? offsetSeconds : 0.0f);
        alSourcePlay(s);
    }

    void Stop(uint32_t voice) override {
        auto it = voices_.find(voice);
        if (it != voices_.end()) alSourceStop(it->second);
    }

    void Update(uint32_t voice, const VoiceParams& params) override {
        auto it = voices_.find(voice);
        if (it != voices_.end()) Apply(it->second, params);
    }

    void PlayOneShot(const AudioClip& clip, const VoiceParams& params) override {
        ALuint buffer = BufferFor(clip);
        if (!buffer) return;
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return;
        alSourcei(s, AL_BUFFER, ALint(buffer));
        // Looping is forced off on a copy: a looping source would not reach AL_STOPPED, so
        // EndFrame would keep it forever.
        VoiceParams once = params;
        once.loop = false;
        Apply(s, once);
        alSourcePlay(s);
        oneShots_.push_back(s);
    }

    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override {
        alListener3f(AL_POSITION, position.x, position.y, -position.z);
        ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void SetMasterGain(float gain) override {
        // The cached value starts at 1, which is also OpenAL's initial listener gain, so skipping
        // an unchanged gain is right from the first call.
        if (gain == masterGain_) return;
        masterGain_ = gain;
        alListenerf(AL_GAIN, gain);
    }

    void SetOneShotsPaused(bool paused) override {
        if (oneShots_.empty()) return;
        if (paused)
            alSourcePausev(ALsizei(oneShots_.size()), oneShots_.data());
        else {
            // Only the paused ones: one that ended meanwhile must not start again.
            for (ALuint s : oneShots_) {
                ALint state = AL_STOPPED;
                alGetSourcei(s, AL_SOURCE_STATE, &state);
                if (state == AL_PAUSED) alSourcePlay(s);
            }
        }
    }

    void EndFrame() override {
        // Free the one-shots that have finished.
        for (size_t i = 0; i < oneShots_.size();) {
            ALint state = AL_STOPPED;
            alGetSourcei(oneShots_[i], AL_SOURCE_STATE, &state);
            // A paused one-shot reports AL_PAUSED, so it survives here until it is resumed and
            // ends.
            if (state == AL_STOPPED) {
                alDeleteSources(1, &oneShots_[i]);
                // The last entry fills the gap and i stays put so that it is tested too: with [a,
                // b, c] and a finished, the list becomes [c, b] and c is next. Order in the list
                // carries no meaning.
                oneShots_[i] = oneShots_.back();
                oneShots_.pop_back();
            } else {
                ++i;
            }
        }
    }

    // Call this when a clip's samples are no longer wanted. Voices that used it are stopped but
    // keep their id and source, ready for another Play; one-shots that used it are deleted
    // outright. A later Play of the same clip uploads it again.
    void ForgetClip(uint64_t clipId) override {
        auto it = buffers_.find(clipId);
        if (it == buffers_.end()) return;
        // A buffer still attached to a source cannot be deleted: detach it first.
        for (auto& [id, s] : voices_)
            DetachIfUsing(s, it->second);
        for (size_t i = 0; i < oneShots_.size();) {
            ALint b = 0;
            alGetSourcei(oneShots_[i], AL_BUFFER, &b);
            if (ALuint(b) == it->second) {
                alSourceStop(oneShots_[i]);
                alDeleteSources(1, &oneShots_[i]);
                oneShots_[i] = oneShots_.back();
                oneShots_.pop_back();
            } else {
                ++i;
            }
        }
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }

private:
    static void DetachIfUsing(ALuint source, ALuint buffer) {
        ALint b = 0;
        alGetSourcei(source, AL_BUFFER, &b);
        if (ALuint(b) == buffer) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
    }

    // Sets every parameter on each call, so a source can change between spatial and flat without
    // keeping the old mode.
    static void Apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch > 0.0f ? p.pitch : 0.0f);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
            // Full gain holds up to this distance, then falls off. With a minimum of 2 and
            // OpenAL's default rolloff of 1, a source 4 away gets 2 / (2 + (4 - 2)) = 0.5. The
            // floor of 0.01 keeps the reference distance above zero.
            alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance > 0.0f ? p.minDistance : 0.01f);
            alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
        } else {
            // Relative to the listener at distance zero, so the sound follows the listener and
            // does not fade with distance.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        }
    }

    // Uploads a clip on first use and returns the same buffer afterwards, until ForgetClip.
    // Returns 0 for an empty or refused clip; neither is remembered, so the next call tries again.
    ALuint BufferFor(const AudioClip& clip) {
        auto it = buffers_.find(clip.id());
        if (it != buffers_.end()) return it->second;
        if (clip.data().empty()) return 0;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes: 1000 samples of 16 bits are 2000 bytes, counted over both channels
        // for stereo.
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.data().data(),
                     ALsizei(clip.data().size() * sizeof(int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error(Str("Audio: OpenAL refused the samples of clip '", clip.name(), "'"));
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.id()] = buffer;
        return buffer;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<uint32_t, ALuint> voices_;
    std::unordered_map<uint64_t, ALuint> buffers_;
    std::vector<ALuint> oneShots_;
    float masterGain_ = 1.0f; // AL_GAIN of the listener, as last set
    uint32_t nextVoice_ = 1;
    bool warnedVoices_ = false;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

} // namespace

std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string* error) {
    auto backend = std::make_unique<OpenALAudioBackend>();
    if (!backend->Open(error)) return nullptr;
    return backend;
}

LoopbackAudio CreateOpenALLoopbackBackend(int sampleRate, std::string* error) {
    auto backend = std::make_unique<OpenALAudioBackend>();
    if (!backend->OpenLoopback(sampleRate, error)) return {};
    // Taken before the move empties `backend`. The object itself stays where it is, so the pointer
    // remains good, but the render function must not be called once the backend is destroyed.
    OpenALAudioBackend* raw = backend.get();
    return {std::move(backend), [raw](float* out, int frames) { raw->RenderLoopback(out, frames); }};
}

} // namespace engine
