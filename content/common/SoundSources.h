#pragma once
// Sound emitters that scene parts carry.
#include "platform/math/Vector3.h"

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace engine

namespace farming {

// A child object of `parent` with an audio source for `clip`: silent until played, heard at the same
// level wherever the listener is (engine sounds belong to the driver, not to a place).
engine::AudioSource* AddSoundSource(engine::GameObject* parent, std::string_view name,
                                    engine::Vector3 localPosition, std::shared_ptr<engine::AudioClip> clip,
                                    bool loop);

} // namespace farming
