#pragma once
// The ears of the scene (put it on the active camera) and the master volume of everything heard.
// With no active listener the ears stay at the world origin looking along +Z.
#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    // Master volume, 0 ... 1 (clamped); process-wide, like the device's own volume.
    static float volume();
    static void SetVolume(float v);

    // The first active and enabled listener, or null.
    static AudioListener* Active();
};

} // namespace engine
