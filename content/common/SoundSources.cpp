/*
 * Hangs a configured audio source on a new child node and returns it for the caller to play.
 */
#include "content/common/SoundSources.h"

#include "content/common/LowPolyMeshes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace farming {

engine::AudioSource* AddSoundSource(engine::GameObject* parent, std::string_view name,
                                    engine::Vector3 localPosition, std::shared_ptr<engine::AudioClip> clip,
                                    bool loop) {
    engine::GameObject* o = AddNode(parent, name, localPosition);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->playOnAwake = false;
    // Zero blend makes the sound fully flat, so localPosition places the node without changing how
    // loud it is heard.
    source->spatialBlend = 0.0f;
    return source;
}

} // namespace farming
