#pragma once
// A sound emitter on a scene object. The source keeps its own logical playback state (playing, where
// it is in the clip, measured in unscaled time and pitch), so isPlaying() answers the same with the
// real OpenAL output, the null backend, or no audio system at all; the AudioSystem only mirrors that
// state onto a backend voice once a frame.
//
// Disabling the source or deactivating its object stops it; enabling it again plays it again when
// playOnAwake is set.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <memory>

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // 0 ... 1 (clamped).
    float volume() const { return volume_; }
    void SetVolume(float v);
    // Playback speed and pitch factor; below 0 counts as 0 (stands still).
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute = false;
    // Starts playing when the source wakes or is enabled again.
    bool playOnAwake = false;
    // 0: heard at the listener whatever the distance (engine notes in the cab view, UI clicks);
    // 0.5 and above: placed at the object's position with distance fall-off.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;   // metres
    float maxDistance = 500.0f; // metres

    // From the start of the clip (again, if it was playing). Nothing happens without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Holds the sound where it is, silent, until UnPause (which goes on from that place). A paused
    // source still counts as playing: code waiting for a sound to end keeps waiting, and does not
    // start the next one over a sound that is only held. Play and Stop end the pause.
    void Pause();
    void UnPause();
    bool isPaused() const { return paused_; }
    // Position in the clip in seconds (0 when stopped).
    float time() const;
    // An extra play of a clip over whatever the source plays, at its position; volumeScale 0 ... 1.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // A one-shot at a world position, heard with distance fall-off; needs no source.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Audio system use.
    uint64_t playGeneration() const { return playGeneration_; }
    uint32_t voice = 0;
    uint64_t voiceGeneration = 0;
    bool voicePlaying = false;

private:
    double Now() const;
    void Rebase(); // folds the time played so far into positionAtMark_
    double PlayedSeconds() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    mutable bool playing_ = false;
    bool paused_ = false;         // the place stays at positionAtMark_
    double positionAtMark_ = 0.0; // seconds into the clip at markTime_
    double markTime_ = 0.0;       // unscaled seconds
    uint64_t playGeneration_ = 0; // moves on at every Play and Stop
};

} // namespace engine
