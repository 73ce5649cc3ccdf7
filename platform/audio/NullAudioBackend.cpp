#include "platform/audio/AudioBackend.h"

namespace engine {

namespace {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    uint32_t CreateVoice() override { return nextVoice_++; }
    void DestroyVoice(uint32_t) override {}
    void Play(uint32_t, const AudioClip&, const VoiceParams&, float) override {}
    void Stop(uint32_t) override {}
    void Update(uint32_t, const VoiceParams&) override {}
    void PlayOneShot(const AudioClip&, const VoiceParams&) override {}
    void SetListener(Vector3, Vector3, Vector3) override {}

private:
    // Starts at 1, as in the OpenAL backend, where 0 means no voice.
    uint32_t nextVoice_ = 1;
};

} // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

} // namespace engine
