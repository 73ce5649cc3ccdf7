/*
 * Listeners enter themselves in a process-wide list, and Active returns the first usable one in
 * order of creation. The master volume is kept apart from them, so it holds without any listener.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
float masterVolume = 1.0f;
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
} // namespace

AudioListener::AudioListener() {
    Listeners().push_back(this);
}

AudioListener::~AudioListener() {
    auto& all = Listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

float AudioListener::volume() {
    return masterVolume;
}

void AudioListener::SetVolume(float v) {
    // Clamp would pass NaN on to the backend.
    if (!(v == v)) v = 0.0f; // NaN
    masterVolume = std::clamp(v, 0.0f, 1.0f);
}

AudioListener* AudioListener::Active() {
    for (AudioListener* l : Listeners())
        if (!l->isDestroyed() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

} // namespace engine
