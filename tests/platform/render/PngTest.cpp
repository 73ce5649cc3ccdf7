/*
 * Checks the PNG writer and reader of Texture2D against each other and against a separate decoder.
 * Seeded noise is encoded, decoded into another texture and compared byte for byte, while broken
 * input must be refused and leave the texture as it was. A round trip cannot notice a mistake that
 * both directions share, so the last test has a Python script check the file against raw pixels.
 */
#include "platform/render/Texture2D.h"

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
// The pixels depend only on the seed and the size, so a failure repeats; alpha varies as well as
// the colours.
void FillNoise(Texture2D& t, uint32_t seed) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            t.SetPixel(x, y, Color::FromRGBA8(seed >> 24, seed >> 16, uint8_t(x * 3 + y), uint8_t(seed >> 8)));
        }
}
}  // namespace

struct PngSize { int w, h; };
void PrintTo(const PngSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }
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
INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip, ::testing::Values(PngSize{1, 1}, PngSize{7, 3}, PngSize{64, 64}, PngSize{300, 17}));

TEST(Png, LoadImageRejectsBadDataAndKeepsTheTexture) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color::red());
    // No bytes, too few for a signature, and a whole signature followed by a cut-off chunk.
    const std::vector<std::vector<uint8_t>> bad = {{}, {1, 2, 3}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}};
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
    t.SetPixel(0, 1, Color::FromRGBA8(1, 2, 3, 255));   // top-left in the picture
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
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script opens it.
    std::ofstream(dir / "t.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    // Expected pixels, top row first as a PNG stores them.
    std::ofstream raw(dir / "t.rgba", std::ios::binary);
    // data32 starts with the bottom row, so rows go out from h - 1 down to 0.
    for (int y = h - 1; y >= 0; --y) raw.write(reinterpret_cast<const char*>(t.data32() + size_t(y) * w * 4), w * 4);
    // raw is still in scope when the script runs; without this close, its buffered tail could be
    // missing from the file.
    raw.close();
    const std::string cmd = std::string("python3 ") + PNG_CHECK_SCRIPT + " " + (dir / "t.png").string() + " " +
                            std::to_string(w) + " " + std::to_string(h) + " " + (dir / "t.rgba").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::filesystem::remove_all(dir);
}
