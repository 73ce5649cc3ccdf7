#include "platform/render/Texture2D.h"
#include "tests/support/CountingHeap.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
void FillNoise(Texture2D& t, uint32_t seed) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            t.SetPixel(x, y,
                       Color::FromRGBA8(seed >> 24, seed >> 16, uint8_t(x * 3 + y), uint8_t(seed >> 8)));
        }
}
} // namespace

struct PngSize {
    int w, h;
};
void PrintTo(const PngSize& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}
class PngRoundTrip : public ::testing::TestWithParam<PngSize> {};

TEST_P(PngRoundTrip, EncodeThenDecodeGivesTheSamePixels) {
    const auto [w, h] = GetParam();
    Texture2D a(w, h);
    FillNoise(a, 99u + w);
    const std::vector<uint8_t> png = a.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    Texture2D b(1, 1);
    ASSERT_TRUE(b.LoadImage(png));
    ASSERT_EQ(b.width(), w);
    ASSERT_EQ(b.height(), h);
    // The size assertions must come first, since memcmp reads w * h * 4 bytes from both textures.
    EXPECT_EQ(0, std::memcmp(a.data32(), b.data32(), size_t(w) * h * 4));
}

// Odd sizes catch stride and row-order mistakes that square power-of-two images hide.
INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(PngSize{1, 1}, PngSize{7, 3}, PngSize{64, 64}, PngSize{300, 17}));

// A decoded image becomes the texture's pixels: an RGBA8 texture takes the decoded rows themselves, and
// a float texture holds its floats beside them only while they are converted. Loading used to zero a
// fresh image first (and a float texture a byte copy too), two images' worth for a moment; a 4 MB
// field map loaded at start-up made that the farm's highest moment.
TEST(Png, LoadingAnImageTakesNoSecondCopyOfItsPixels) {
    constexpr int kSide = 256;
    constexpr int64_t kTexels = int64_t(kSide) * kSide;
    Texture2D source(kSide, kSide);
    FillNoise(source, 5);
    const std::vector<uint8_t> png = source.EncodeToPNG();
    struct Case {
        TextureFormat format;
        int64_t peakBytesPerTexel;
    };
    // The decoded rows (4 bytes a texel) plus the texture's own store.
    for (const Case& c : {Case{TextureFormat::RGBA8, 4}, Case{TextureFormat::RGBAFloat, 4 + 16},
                          Case{TextureFormat::RFloat, 4 + 4}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture2D t(1, 1, c.format);
        const int64_t before = countingheap::liveBytes.load();
        countingheap::peakBytes.store(before);
        ASSERT_TRUE(t.LoadImage(png, kSide, kSide, nullptr));
        EXPECT_LT(countingheap::peakBytes.load() - before, c.peakBytesPerTexel * kTexels + kTexels / 4);
        EXPECT_EQ(t.GetPixel(7, 9).r, source.GetPixel(7, 9).r);
    }
}

TEST(Png, LoadImageRejectsBadDataAndKeepsTheTexture) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color::red());
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {1, 2, 3}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}};
    for (const auto& b : bad) {
        EXPECT_FALSE(t.LoadImage(b));
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(t.GetPixel(0, 0), Color::red());
    }
    // A truncated real file.
    Texture2D src(8, 8);
    FillNoise(src, 5);
    std::vector<uint8_t> png = src.EncodeToPNG();
    png.resize(png.size() / 2);
    EXPECT_FALSE(t.LoadImage(png));
}

TEST(Png, TopRowOfTheFileIsTheTexturesTopRow) {
    Texture2D t(2, 2);
    t.SetPixel(0, 1, Color::FromRGBA8(1, 2, 3, 255)); // top-left in the picture
    const auto png = t.EncodeToPNG();
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.GetPixel(0, 1), Color::FromRGBA8(1, 2, 3, 255));
}

TEST(Png, AnExternalDecoderReadsTheFile) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
    const int w = 37, h = 11;
    Texture2D t(w, h);
    FillNoise(t, 7);
    const auto dir = std::filesystem::temp_directory_path() / ("png_ext_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto png = t.EncodeToPNG();
    std::ofstream(dir / "t.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    // Expected pixels, top row first as a PNG stores them.
    std::ofstream raw(dir / "t.rgba", std::ios::binary);
    for (int y = h - 1; y >= 0; --y)
        raw.write(reinterpret_cast<const char*>(t.data32() + size_t(y) * w * 4), w * 4);
    raw.close();
    const std::string cmd = std::string("python3 ") + PNG_CHECK_SCRIPT + " " + (dir / "t.png").string() +
                            " " + std::to_string(w) + " " + std::to_string(h) + " " +
                            (dir / "t.rgba").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::filesystem::remove_all(dir);
}

namespace {

uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& png, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        png[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A real PNG whose header is made to claim another size (its CRC fixed up, so only the size is wrong).
std::vector<uint8_t> ClaimingSize(uint32_t w, uint32_t h) {
    Texture2D small(64, 64);
    FillNoise(small, 11);
    std::vector<uint8_t> png = small.EncodeToPNG();
    PutBigEndian(png, 16, w); // IHDR data starts after the signature (8), length (4) and type (4)
    PutBigEndian(png, 20, h);
    PutBigEndian(png, 29, Crc32(&png[12], 17));
    return png;
}

} // namespace

// The size is checked from the header, before any pixel memory: a small file claiming 16384 x 16384
// used to take a gigabyte for the pixels (twice over when it decoded).
TEST(Png, AnImageOfTheWrongSizeIsRefusedFromItsHeaderAlone) {
    const struct { uint32_t w, h; } claims[] = {{16384, 16384}, {1, 1}, {64, 32}, {65, 64}, {100000, 64}};
    for (const auto& c : claims) {
        const std::vector<uint8_t> png = ClaimingSize(c.w, c.h);
        Texture2D t(64, 64);
        t.SetPixel(0, 0, Color::red());
        std::string why;
        const int64_t before = countingheap::liveBytes.load();
        countingheap::peakBytes.store(before);
        EXPECT_FALSE(t.LoadImage(png, 64, 64, &why)) << c.w << "x" << c.h;
        EXPECT_LT(countingheap::peakBytes.load() - before, 64 * 1024) << "pixel memory taken for " << c.w;
        if (c.w <= Texture2D::kMaxPngSide) {
            EXPECT_NE(why.find(std::to_string(c.w) + " x " + std::to_string(c.h)), std::string::npos) << why;
        }
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(t.width(), 64);
        EXPECT_EQ(t.GetPixel(0, 0), Color::red());
    }
    // The size asked for loads.
    Texture2D right(1, 1);
    Texture2D source(64, 64);
    FillNoise(source, 11);
    EXPECT_TRUE(right.LoadImage(source.EncodeToPNG(), 64, 64, nullptr));
    EXPECT_EQ(right.width(), 64);
}

// The decoder stopped once the last row was out, so a changed byte in the image data could decode to
// wrong pixels without a word: every chunk's CRC (and the data's Adler-32) must hold.
TEST(Png, OneChangedByteAnywhereIsRefused) {
    Texture2D source(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            source.SetPixel(x, y, Color::FromRGBA8(uint8_t((x / 4) * 26), uint8_t(y * 7), 255, 255));
    const std::vector<uint8_t> png = source.EncodeToPNG();
    int accepted = 0;
    for (size_t at = 0; at < png.size(); ++at) {
        std::vector<uint8_t> changed = png;
        changed[at] ^= 0x01;
        Texture2D t(1, 1);
        std::string why;
        if (t.LoadImage(changed, 32, 32, &why)) {
            ++accepted;
            ADD_FAILURE() << "byte " << at << " of " << png.size() << " changed and still loaded";
        }
        EXPECT_EQ(t.width(), 1);
    }
    EXPECT_EQ(accepted, 0);
}
