/*
 * Turns WAV bytes, floats or ready-made PCM into clips of interleaved 16-bit samples, and writes a
 * clip back out as WAV. Each way in ends in FromPcm16, which checks the shape and hands out the
 * id. LoadWav passes the file's bytes to FromWav, where ParseWav finds and validates the sample
 * data before DecodeSample converts it value by value. Failures come back as a null clip, with the
 * reason in the optional error string on the WAV paths.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/Check.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Atomic, so clips made on different threads still get distinct ids. Starting at 1 leaves 0, the
// default of id_, unused.
std::atomic<uint64_t> nextClipId{1};

// Builds the little-endian value byte by byte, so neither the alignment of p nor the host's byte
// order matters: 01 02 00 00 gives 513.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// NaN has to go first, because clamp lets it through and lround has no defined result for it. The
// scale is 32767 on both sides, so -1.0 gives -32767 and 0.5 gives 16384.
int16_t FloatToPcm16(double v) {
    if (!(v == v)) return 0; // NaN
    v = std::clamp(v, -1.0, 1.0);
    return int16_t(std::lround(v * 32767.0));
}

// The constant false lets a caller set the reason and leave in one statement.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
    uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// On success pcm points into bytes, so it is valid only while that vector lives unchanged. On
// failure the outputs may be half filled.
bool ParseWav(const std::vector<uint8_t>& bytes, WavFormat& fmt, const uint8_t*& pcm, size_t& pcmSize,
              std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    // Needs a whole 8-byte chunk header. pos never passes the end, so the unsigned subtractions
    // below cannot wrap.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t bodyStart = pos + 8;
        size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below span 16 bytes, and all of them must lie inside the buffer.
            if (size < 16 || size > available) return Fail(error, "format chunk is truncated");
            const uint8_t* f = chunk + 8;
            fmt.code = ReadU16(f);
            fmt.channels = ReadU16(f + 2);
            fmt.sampleRate = int(ReadU32(f + 4));
            fmt.blockAlign = ReadU16(f + 12);
            fmt.bitsPerSample = ReadU16(f + 14);
            if (fmt.code == kFormatExtensible) {
                // The real format sits in the first two bytes of the sub-format GUID.
                if (size < 40) return Fail(error, "extensible format chunk is truncated");
                // Offset 24 skips the 16 common bytes, the extension size, the valid bit count and
                // the channel mask (16 + 2 + 2 + 4).
                fmt.code = ReadU16(f + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends at the data chunk, so a format chunk after it would not be seen.
            if (!haveFmt) return Fail(error, "data chunk before the format chunk");
            // Recorders that are killed mid-write leave the size at 0 or too large: take what is there.
            if (size == 0 || size == 0xFFFFFFFFu || size > available)
                size = uint32_t(std::min<size_t>(available, 0xFFFFFFF0u));
            pcm = bytes.data() + bodyStart;
            pcmSize = size;
            haveData = true;
            break;
        }
        // Chunks are padded to an even size.
        size_t advance = 8 + size_t(size) + (size & 1u);
        // Compares with what is left instead of adding to pos first. A chunk that claims more than
        // that ends the walk, and the two flags then decide the outcome.
        if (advance > bytes.size() - pos) break;
        pos += advance;
    }
    if (!haveFmt) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    if (fmt.channels < 1 || fmt.channels > 2)
        return Fail(error, Str("unsupported channel count ", fmt.channels));
    // A header rate too large for int turns negative in the conversion above and is caught here as
    // well.
    if (fmt.sampleRate <= 0 || fmt.sampleRate > 384000)
        return Fail(error, Str("unsupported sample rate ", fmt.sampleRate));
    bool pcmOk = fmt.code == kFormatPcm && (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 ||
                                            fmt.bitsPerSample == 24 || fmt.bitsPerSample == 32);
    bool floatOk = fmt.code == kFormatFloat && (fmt.bitsPerSample == 32 || fmt.bitsPerSample == 64);
    if (!pcmOk && !floatOk)
        return Fail(error,
                    Str("unsupported sample format (code ", fmt.code, ", ", fmt.bitsPerSample, " bits)"));
    // Stereo 16-bit gives 2 * 16 / 8 = 4. The match guarantees tightly packed samples, which
    // FromWav's stride relies on, and a block size above zero, by which it divides.
    int expectedAlign = fmt.channels * fmt.bitsPerSample / 8;
    if (fmt.blockAlign != expectedAlign)
        return Fail(error, Str("block size ", fmt.blockAlign, " does not match the format"));
    return true;
}

// Expects a format that ParseWav accepted: the default case takes the sample for 32-bit PCM
// without checking.
int16_t DecodeSample(const uint8_t* p, const WavFormat& fmt) {
    if (fmt.code == kFormatFloat) {
        if (fmt.bitsPerSample == 32) {
            uint32_t u = ReadU32(p);
            float f;
            // Copying the bits is the well-defined way to reinterpret them as a float.
            std::memcpy(&f, &u, 4);
            return FloatToPcm16(f);
        }
        uint64_t u = uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, 8);
        return FloatToPcm16(d);
    }
    switch (fmt.bitsPerSample) {
    case 8:
        // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        return int16_t((int(p[0]) - 128) * 256); // 8-bit WAV is unsigned
    case 16:
        return int16_t(ReadU16(p));
    case 24:
        return int16_t(ReadU16(p + 1)); // keep the top 16 bits
    default:
        // The upper two of four little-endian bytes; the lower 16 bits are cut off, not rounded.
        return int16_t(ReadU16(p + 2));
    }
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::vector<int16_t> samples, int channels, int sampleRate,
                                                std::string name) {
    // A file's format is checked where it is read (ParseWav); here only code can be at fault.
    FARM_EXPECT_OR_RETURN(channels >= 1 && channels <= 2 && sampleRate > 0 &&
                              samples.size() % size_t(channels) == 0 &&
                              samples.size() / size_t(channels) <= size_t(INT32_MAX),
                          nullptr,
                          Str("Audio clip '", name, "': bad format (", channels, " channels, ", sampleRate,
                              " Hz, ", samples.size(), " samples)"));
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    // Fits an int because the check above limits the frame count to INT32_MAX.
    clip->frameCount_ = int(samples.size() / size_t(channels));
    clip->data_ = std::move(samples);
    clip->id_ = nextClipId.fetch_add(1);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(const std::vector<float>& samples, int channels,
                                                int sampleRate, std::string name) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = FloatToPcm16(samples[i]);
    return FromPcm16(std::move(pcm), channels, sampleRate, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& bytes, std::string name,
                                              std::string* error) {
    WavFormat fmt;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    if (!ParseWav(bytes, fmt, pcm, pcmSize, error)) return nullptr;
    size_t frames = pcmSize / size_t(fmt.blockAlign); // a trailing partial frame is dropped
    int bytesPerSample = fmt.bitsPerSample / 8;
    // Ten bytes of 16-bit stereo make 10 / 4 = 2 frames and so 4 samples; the last two bytes are
    // not read.
    std::vector<int16_t> out(frames * size_t(fmt.channels));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = DecodeSample(pcm + i * size_t(bytesPerSample), fmt);
    auto clip = FromPcm16(std::move(out), fmt.channels, fmt.sampleRate, std::move(name));
    if (!clip) Fail(error, "bad format");
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
    auto bytes = FileSystem::ReadBytes(path);
    if (!bytes) {
        Fail(error, path + ": cannot read the file");
        return nullptr;
    }
    // Collected locally so that the path can be put in front of it.
    std::string why;
    auto clip = FromWav(*bytes, path, &why);
    if (!clip) Fail(error, path + ": " + why);
    return clip;
}

AudioClip::~AudioClip() {
    detail::NotifyClipDestroyed(id_);
}

std::vector<uint8_t> AudioClip::EncodeWav() const {
    std::vector<uint8_t> out;
    uint32_t dataSize = uint32_t(data_.size() * 2);
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36 plus the samples. One second of
    // mono at 44100 Hz has 88200 sample bytes, so 88236 is written.
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, uint16_t(channels_));
    PutU32(out, uint32_t(sampleRate_));
    PutU32(out, uint32_t(sampleRate_ * channels_ * 2));
    PutU16(out, uint16_t(channels_ * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (int16_t s : data_)
        PutU16(out, uint16_t(s));
    return out;
}

} // namespace engine
