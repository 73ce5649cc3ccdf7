/*
 * Works out playback from a clock instead of asking the output: the position is positionAtMark_
 * plus the unscaled time since markTime_, scaled by pitch. Starting, stopping, pausing and
 * resuming move playGeneration_ on, which tells the audio system to start or stop the voice at its
 * next FrameEnd. One-shots bypass this state and go straight to the system.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<AudioSource*>& Live() {
    static std::vector<AudioSource*> live;
    return live;
}
} // namespace

const std::vector<AudioSource*>& detail::LiveAudioSources() {
    return Live();
}

AudioSource::AudioSource() {
    Live().push_back(this);
}

AudioSource::~AudioSource() {
    if (AudioSystem* system = AudioSystem::Current()) system->ReleaseVoice(*this);
    auto& live = Live();
    auto it = std::find(live.begin(), live.end(), this);
    // The last entry fills the gap, so the list does not keep the order of creation.
    if (it != live.end()) {
        *it = live.back();
        live.pop_back();
    }
}

double AudioSource::Now() const {
    World* world = World::Current();
    return world ? world->unscaledTime() : 0.0;
}

double AudioSource::PlayedSeconds() const {
    if (paused_) return positionAtMark_;
    // Marked at 2 s with pitch 1.5, three seconds later the place is 2 + 3 * 1.5 = 6.5 s. Looping
    // sources grow past the clip length here; time() wraps the value.
    return positionAtMark_ + (Now() - markTime_) * double(std::max(pitch_, 0.0f));
}

void AudioSource::Rebase() {
    if (!playing_) return;
    // Must come before markTime_ moves, or the time since the old mark would be lost.
    positionAtMark_ = PlayedSeconds();
    markTime_ = Now();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
    if (!(p == p)) p = 0.0f; // NaN
    // Closes the stretch played at the old pitch. Without it, going from pitch 1 to 2 after 4 s
    // would jump to 8 s.
    Rebase();
    pitch_ = p;
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    // Leaving a loop keeps the place within the current pass, so the clip plays out from there.
    if (playing_ && loop_ && clip_ && clip_->length() > 0.0f) {
        Rebase();
        // 7 s into a looping 2 s clip becomes 1 s; unwrapped, isPlaying would call the clip
        // finished at once.
        positionAtMark_ = std::fmod(positionAtMark_, double(clip_->length()));
    }
    loop_ = loop;
}

void AudioSource::Play() {
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    positionAtMark_ = 0.0;
    markTime_ = Now();
    ++playGeneration_;
}

void AudioSource::Stop() {
    paused_ = false;
    if (!playing_) return;
    playing_ = false;
    positionAtMark_ = 0.0;
    ++playGeneration_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    // The end of a clip is noticed only when someone asks, hence the mutable flag. The generation
    // stays as it is.
    if (!loop_ && PlayedSeconds() >= double(clip_->length())) playing_ = false;
    return playing_;
}

void AudioSource::Pause() {
    if (paused_ || !isPlaying()) return;
    Rebase();
    paused_ = true;
    ++playGeneration_; // the voice stops; UnPause starts it again at the held place
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Restarts the clock so that the time spent paused does not count as played.
    markTime_ = Now();
    ++playGeneration_;
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    double t = PlayedSeconds();
    double length = clip_->length();
    if (loop_ && length > 0.0) t = std::fmod(t, length);
    return float(t);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    bool spatial = spatialBlend >= 0.5f;
    Vector3 position = gameObject() ? gameObject()->position() : Vector3();
    float volume = mute ? 0.0f : volume_ * std::clamp(volumeScale, 0.0f, 1.0f);
    // Recorded before looking for a system, so the record is kept without one. A muted source
    // still leaves an entry, with volume 0.
    detail::RecordOneShot({clip->name(), position, spatial, volume});
    if (AudioSystem* system = AudioSystem::Current())
        system->PlayOneShot(*clip, volume, std::max(pitch_, 0.0f), spatial, position, minDistance,
                            maxDistance);
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
    if (!clip) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    detail::RecordOneShot({clip->name(), position, true, volume});
    if (AudioSystem* system = AudioSystem::Current())
        system->PlayOneShot(*clip, volume, 1.0f, true, position, 1.0f, 500.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    // ReleaseVoice clears the voice id, so the destructor's second call destroys nothing twice.
    if (AudioSystem* system = AudioSystem::Current()) system->ReleaseVoice(*this);
}

} // namespace engine
