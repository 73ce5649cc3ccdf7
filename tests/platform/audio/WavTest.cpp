/*
 * Checks WAV reading and writing on files built in memory, with no sound files on disk. Small
 * helpers write little-endian numbers and four-letter tags, the chunk builders use them for the
 * format and data chunks, and Riff wraps the chunks into a whole file for AudioClip::FromWav. The
 * builders can also write headers that lie or files that stop short. The tests use them for the
 * supported sample formats, for files that must be refused with a reason, and for damage that a
 * reader should put up with.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Low byte first whatever the host's own order: 0x1234 is written as 34 12.
void U16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void U32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
// Copies exactly four characters, so a shorter tag needs its padding written out, as in "fmt "
// with the space.
void Tag(std::vector<uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// The format fields of a file to build. The tests fill it by position, so reordering the fields
// would change what the tables mean without a compile error.
struct Fmt {
    uint16_t code = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;     // -1: the right one
    bool extensible = false; // code goes into the sub-format
};

std::vector<uint8_t> FmtChunk(const Fmt& f) {
    std::vector<uint8_t> b;
    Tag(b, "fmt ");
    // The plain body has 16 bytes; the extensible one adds a 2-byte length and the 22 bytes that
    // it counts, which makes 40.
    U32(b, f.extensible ? 40 : 16);
    // 0xFFFE marks the extensible form, which keeps the real sample code in its sub-format further
    // on.
    U16(b, f.extensible ? 0xFFFE : f.code);
    U16(b, f.channels);
    U32(b, f.rate);
    // Bytes per frame over all channels: 2 channels of 16 bits give 4. The division drops
    // fractions, so 12 bits would give 1 and 4 bits 0, and the cases with such sizes pass their
    // own value.
    uint16_t align = f.blockAlign >= 0 ? uint16_t(f.blockAlign) : uint16_t(f.channels * f.bits / 8);
    U32(b, f.rate * align);
    U16(b, align);
    U16(b, f.bits);
    if (f.extensible) {
        // Counts what follows: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format.
        U16(b, 22);
        U16(b, f.bits);
        U32(b, 0);
        U16(b, f.code); // first two bytes of the sub-format GUID
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
    }
    return b;
}

// A declared size of 0 or more is written as it stands, even where the payload disagrees. No pad
// byte follows an odd payload, so such a chunk has to be the last in the file.
std::vector<uint8_t> DataChunk(const std::vector<uint8_t>& payload, int declaredSize = -1) {
    std::vector<uint8_t> b;
    Tag(b, "data");
    U32(b, declaredSize >= 0 ? uint32_t(declaredSize) : uint32_t(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> body;
    Tag(body, "WAVE");
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> b;
    Tag(b, "RIFF");
    // The size counts from the WAVE tag onward and leaves out the eight bytes of RIFF tag and size
    // before it.
    U32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> b;
    for (float v : values) {
        uint32_t u;
        // Copies the bit pattern; a cast would turn 0.5 into the integer 0.
        std::memcpy(&u, &v, 4);
        U32(b, u);
    }
    return b;
}

std::vector<uint8_t> DoubleBytes(std::initializer_list<double> values) {
    std::vector<uint8_t> b;
    for (double v : values) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        // The low half goes first, which keeps all eight bytes little-endian.
        U32(b, uint32_t(u));
        U32(b, uint32_t(u >> 32));
    }
    return b;
}

TEST(Wav, EncodeDecodeRoundTripKeepsSamplesAndFormat) {
    for (int channels : {1, 2}) {
        // Steps of 331 climb from -32768 to 32439 and wrap for the last two values, so both signs
        // and nearly the whole range are covered.
        std::vector<int16_t> pcm;
        for (int i = 0; i < 200; ++i)
            pcm.push_back(int16_t((i * 331) % 65536 - 32768));
        auto clip = AudioClip::FromPcm16(pcm, channels, 22050, "tone");
        ASSERT_TRUE(clip);
        std::string error;
        auto back = AudioClip::FromWav(clip->EncodeWav(), "back", &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->channels(), channels);
        EXPECT_EQ(back->frequency(), 22050);
        // samples() counts frames, not values: 200 values in stereo are 100.
        EXPECT_EQ(back->samples(), 200 / channels);
        EXPECT_EQ(back->data(), pcm);
        EXPECT_FLOAT_EQ(back->length(), float(200 / channels) / 22050.0f);
        EXPECT_NE(back->id(), clip->id());
    }
}

TEST(Wav, DecodesEverySampleFormatToSigned16) {
    struct Case {
        const char* what;
        Fmt fmt;
        std::vector<uint8_t> payload;
        std::vector<int16_t> expected;
    };
    // Each row works out to 16 bits. For 8-bit, (255 - 128) x 256 = 32512; for 24-bit, 0x1234AB
    // loses its low byte. Floats are clipped to -1..1, scaled by 32767 and rounded, so 0.5 becomes
    // 16384 and -1 stops at -32767, while integer formats can reach -32768.
    const Case cases[] = {
        {"8-bit is unsigned around 128", {1, 1, 8000, 8}, {0x80, 0xFF, 0x00}, {0, 32512, -32768}},
        {"16-bit little endian", {1, 1, 8000, 16}, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}, {1, -1, -32768}},
        {"24-bit keeps the top bits", {1, 1, 8000, 24}, {0xAB, 0x34, 0x12, 0xFF, 0xFF, 0xFF}, {0x1234, -1}},
        {"32-bit integer",
         {1, 1, 8000, 32},
         {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80},
         {0x4000, -32768}},
        {"float is scaled and clipped",
         {3, 1, 8000, 32},
         FloatBytes({0.0f, 1.0f, -1.0f, 0.5f, 4.0f, -4.0f}),
         {0, 32767, -32767, 16384, 32767, -32767}},
        {"double", {3, 1, 8000, 64}, DoubleBytes({-0.5, 1.0}), {-16384, 32767}},
        {"extensible header with a PCM sub-format",
         {1, 2, 8000, 16, -1, true},
         {0x10, 0x00, 0x20, 0x00},
         {16, 32}},
        {"extensible header with a float sub-format",
         {3, 1, 8000, 32, -1, true},
         FloatBytes({-1.0f}),
         {-32767}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::FromWav(Riff({FmtChunk(c.fmt), DataChunk(c.payload)}), "x", &error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->data(), c.expected) << c.what;
        EXPECT_EQ(clip->channels(), c.fmt.channels) << c.what;
    }
}

TEST(Wav, RejectsBadFilesWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Only a part of the message, so its wording may change around it.
        const char* reason;
    };
    Fmt mono16{1, 1, 8000, 16};
    std::vector<uint8_t> notWave = Riff({FmtChunk(mono16), DataChunk({0, 0})});
    // Bytes 8 to 11 hold the form type, right after the RIFF tag and size; the rest of the file
    // stays valid.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    std::vector<uint8_t> truncatedFmt = Riff({FmtChunk(mono16)});
    // Leaves 10 of the format chunk's 16 body bytes, while its header still promises all of them.
    truncatedFmt.resize(truncatedFmt.size() - 6);
    const Case cases[] = {
        {"empty", {}, "RIFF"},
        {"another RIFF type", notWave, "RIFF"},
        {"no format chunk", Riff({DataChunk({0, 0})}), "data chunk before"},
        {"format only", Riff({FmtChunk(mono16)}), "no data"},
        {"format chunk cut short", truncatedFmt, "truncated"},
        {"three channels", Riff({FmtChunk({1, 3, 8000, 16}), DataChunk({0, 0, 0, 0, 0, 0})}), "channel"},
        {"no channels", Riff({FmtChunk({1, 0, 8000, 16}), DataChunk({})}), "channel"},
        {"zero sample rate", Riff({FmtChunk({1, 1, 0, 16}), DataChunk({0, 0})}), "sample rate"},
        {"compressed (ADPCM)", Riff({FmtChunk({2, 1, 8000, 4, 256}), DataChunk({0, 0})}),
         "unsupported sample format"},
        {"12-bit PCM", Riff({FmtChunk({1, 1, 8000, 12, 2}), DataChunk({0, 0})}), "unsupported sample format"},
        {"block size lies", Riff({FmtChunk({1, 2, 8000, 16, 2}), DataChunk({0, 0})}), "block size"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.bytes, "bad", &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": got '" << error << "'";
    }
}

TEST(Wav, SkipsOtherChunksIncludingOddSizedOnes) {
    std::vector<uint8_t> list;
    Tag(list, "LIST");
    // The size leaves out the pad byte. A reader that moved on by 3 instead of 4 would look for
    // the data chunk one byte too early.
    U32(list, 3); // odd: one pad byte follows
    list.insert(list.end(), {'a', 'b', 'c', 0});
    auto clip = AudioClip::FromWav(Riff({FmtChunk({1, 1, 8000, 16}), list, DataChunk({0x05, 0x00})}), "x");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->data(), std::vector<int16_t>{5});
}

TEST(Wav, ACutOffRecordingGivesTheWholeFramesThatArePresent) {
    // A recorder killed mid-write: the data size says more than the file holds, and the last frame is half
    // there.
    std::vector<uint8_t> payload = {1, 0, 2, 0, 3, 0, 4, 0, 5};
    // The nine bytes hold two whole 4-byte stereo frames and one byte over. Declaring 1000 claims
    // more than is there and 0 claims nothing, yet both must give the same two frames.
    for (int declared : {1000, 0}) {
        auto clip = AudioClip::FromWav(Riff({FmtChunk({1, 2, 8000, 16}), DataChunk(payload, declared)}), "x");
        ASSERT_TRUE(clip) << declared;
        EXPECT_EQ(clip->data(), (std::vector<int16_t>{1, 2, 3, 4})) << declared;
        EXPECT_EQ(clip->samples(), 2) << declared;
    }
}

TEST(Wav, LoadErrorsNameTheFile) {
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/engine.wav", &error));
    EXPECT_NE(error.find("/nonexistent/engine.wav"), std::string::npos) << error;
}

// Formats no backend takes are a caller's mistake: tests/platform/EngineMisuseTest.cpp.
TEST(AudioClipFromPcm, TakesFloatsClampedToSixteenBits) {
    auto ok = AudioClip::FromFloat({0.25f, -2.0f}, 1, 100);
    ASSERT_TRUE(ok);
    // 0.25 x 32767 = 8191.75 rounds to 8192, and -2 is first clamped to -1. Two samples at 100 Hz
    // last 0.02 s.
    EXPECT_EQ(ok->data(), (std::vector<int16_t>{8192, -32767}));
    EXPECT_FLOAT_EQ(ok->length(), 0.02f);
}

} // namespace
