/*
 * Brings the backend into line with the logical state of the sources. FrameEnd places the
 * listener, sets the master gain, then walks the live sources and compares each playGeneration
 * with the one its voice last followed: a difference means start or stop, equality means update.
 * One-shots skip that walk and reach the backend at once. Sources and clips find the system
 * through one process-wide pointer, which the constructor sets and the destructor clears.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <deque>

namespace engine {

namespace {
AudioSystem* current = nullptr;
std::deque<OneShotRecord>& OneShots() {
    static std::deque<OneShotRecord> records;
    return records;
}
constexpr size_t kMaxOneShotRecords = 64;
} // namespace

void detail::RecordOneShot(OneShotRecord record) {
    auto& records = OneShots();
    records.push_back(std::move(record));
    while (records.size() > kMaxOneShotRecords)
        records.pop_front();
}

void detail::NotifyClipDestroyed(uint64_t clipId) {
    // Without a system there is no backend that could hold a copy.
    if (current) current->backend().ForgetClip(clipId);
}

std::vector<OneShotRecord> AudioSystem::RecentOneShots() {
    return {OneShots().begin(), OneShots().end()};
}
void AudioSystem::ClearRecentOneShots() {
    OneShots().clear();
}

std::unique_ptr<AudioSystem> AudioSystem::Create(const AudioOptions& options) {
    std::unique_ptr<AudioBackend> backend;
    if (!options.headless) {
        std::string error;
        backend = CreateOpenALAudioBackend(&error);
        // A failed device is only a warning: the null backend below takes over, so backend_ is
        // never left empty here.
        if (!backend) Log::Warning(Str("Audio: ", error, "; carrying on without sound"));
    }
    if (!backend) backend = CreateNullAudioBackend();
    return std::unique_ptr<AudioSystem>(new AudioSystem(std::move(backend)));
}

std::unique_ptr<AudioSystem> AudioSystem::CreateWithBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = CreateNullAudioBackend();
    return std::unique_ptr<AudioSystem>(new AudioSystem(std::move(backend)));
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (current) Log::Warning("Audio: a second audio system replaces the first");
    current = this;
}

AudioSystem::~AudioSystem() {
    // Voices die with the backend; sources that outlive us must not name them.
    for (AudioSource* s : detail::LiveAudioSources()) {
        // With the generation back at 0, a source still playing differs from it, so a later system
        // gives it a new voice at its current place.
        s->voice = 0;
        s->voiceGeneration = 0;
        s->voicePlaying = false;
    }
    // A newer system may already have taken the pointer, and it must keep it.
    if (current == this) current = nullptr;
    backend_.reset();
}

AudioSystem* AudioSystem::Current() {
    return current;
}

const char* AudioSystem::backendName() const {
    return backend_->name();
}

void AudioSystem::ReleaseVoice(AudioSource& source) {
    if (source.voice) backend_->DestroyVoice(source.voice);
    source.voice = 0;
    source.voicePlaying = false;
}

void AudioSystem::PlayOneShot(const AudioClip& clip, float volume, float pitch, bool spatial,
                              Vector3 position, float minDistance, float maxDistance) {
    VoiceParams p;
    p.gain = volume;
    p.pitch = pitch;
    p.spatial = spatial;
    p.position = position;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    backend_->PlayOneShot(clip, p);
}

void AudioSystem::OnApplicationPause(World& world, bool paused) {
    // A repeated pause would otherwise clear the held list and find its sources already paused, so
    // none would be resumed.
    if (paused == appPaused_) return;
    appPaused_ = paused;
    if (paused) {
        heldByPause_.clear();
        for (AudioSource* s : detail::LiveAudioSources()) {
            // A paused source still reports isPlaying, so the separate isPaused test is what keeps
            // the game's own pauses out of the list.
            if (s->isDestroyed() || s->isPaused() || !s->isPlaying()) continue;
            s->Pause();
            heldByPause_.push_back(Handle<AudioSource>(s));
        }
    } else {
        // A source destroyed, stopped or played afresh meanwhile is no longer ours to resume.
        for (const Handle<AudioSource>& h : heldByPause_)
            if (AudioSource* s = h.get()) s->UnPause();
        heldByPause_.clear();
    }
    // Silence and the held one-shots take effect now, not at the end of the frame: a minimised game
    // may not render another frame for a while. FrameEnd sets the master gain from appPaused_.
    backend_->SetOneShotsPaused(paused);
    FrameEnd(world);
}

void AudioSystem::FrameEnd(World&) {
    if (AudioListener* listener = AudioListener::Active()) {
        GameObject* o = listener->gameObject();
        backend_->SetListener(o->position(), o->forward(), o->up());
    } else {
        backend_->SetListener(Vector3(), Vector3::forward(), Vector3::up());
    }
    backend_->SetMasterGain(appPaused_ ? 0.0f : AudioListener::volume());
    for (AudioSource* s : detail::LiveAudioSources()) {
        if (s->isDestroyed()) continue;
        bool wanted = s->isPlaying() && !s->isPaused();
        // Skips a source with nothing to start, nothing sounding and no change of generation left
        // to take note of.
        if (!wanted && !s->voicePlaying && s->voiceGeneration == s->playGeneration()) continue;
        VoiceParams p;
        p.gain = s->mute ? 0.0f : s->volume();
        p.pitch = s->pitch() > 0.0f ? s->pitch() : 0.0f;
        p.loop = s->loop();
        p.spatial = s->spatialBlend >= 0.5f;
        if (p.spatial && s->gameObject()) p.position = s->gameObject()->position();
        p.minDistance = s->minDistance;
        p.maxDistance = s->maxDistance;
        // Also catches a Play on a source that was already sounding, which the playing flags alone
        // would not show.
        if (s->voiceGeneration != s->playGeneration()) {
            s->voiceGeneration = s->playGeneration();
            if (wanted) {
                // The voice is created at the first start and kept through later stops. If none is
                // to be had, the generation is already noted, so the next attempt waits for
                // another Play or UnPause.
                if (!s->voice) s->voice = backend_->CreateVoice();
                // Starting at time() instead of 0 lets a sound paused at 3 s go on from there.
                if (s->voice) backend_->Play(s->voice, *s->clip(), p, s->time());
                s->voicePlaying = s->voice != 0;
            } else if (s->voicePlaying) {
                backend_->Stop(s->voice);
                s->voicePlaying = false;
            }
        } else if (s->voicePlaying) {
            if (wanted) {
                backend_->Update(s->voice, p);
            } else {
                // Stop and Pause change the generation, so this is reached when a clip that does
                // not loop has run out.
                backend_->Stop(s->voice);
                s->voicePlaying = false;
            }
        }
    }
    backend_->EndFrame();
}

} // namespace engine
