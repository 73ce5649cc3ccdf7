#pragma once
// A sound held in memory as interleaved signed 16-bit PCM (what every backend takes without
// conversion). Clips come from code (engine notes and clicks are generated at start-up) or from WAV
// files. Clips are shared: sources keep them alive with a shared_ptr, and a backend keeps its copy of
// the samples only while the clip lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // samples: interleaved frames (channels samples each). channels 1 or 2; sampleRate in Hz (> 0).
    // Null (and a logged error) on a bad format or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromPcm16(std::vector<int16_t> samples, int channels, int sampleRate,
                                                std::string name = "clip");
    // Floats in -1 ... 1 (clipped outside).
    static std::shared_ptr<AudioClip> FromFloat(const std::vector<float>& samples, int channels,
                                                int sampleRate, std::string name = "clip");
    // RIFF WAVE: PCM 8, 16, 24 or 32 bit and IEEE float 32 or 64 bit, plain or extensible format
    // headers, 1 or 2 channels. Null on bad data; *error (when given) says why.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string name,
                                              std::string* error = nullptr);
    // From a file; errors name the file.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string* error = nullptr);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; } // Hz
    int samples() const { return frameCount_; }   // frames (samples per channel)
    float length() const {
        return sampleRate_ > 0 ? float(frameCount_) / float(sampleRate_) : 0.0f;
    } // seconds
    const std::vector<int16_t>& data() const { return data_; }
    // Unique for the process; backends cache their buffers by it.
    uint64_t id() const { return id_; }

    // 16-bit PCM WAV of this clip (tests, recordings, tools).
    std::vector<uint8_t> EncodeWav() const;

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    int frameCount_ = 0;
    std::vector<int16_t> data_;
    uint64_t id_ = 0;
};

} // namespace engine
