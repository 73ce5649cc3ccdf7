#include "platform/render/Texture2D.h"

#include "platform/core/HeapStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

using namespace engine;

namespace {
Color Pattern(int x, int y) {
    return Color::FromRGBA8(uint8_t(x * 7), uint8_t(y * 13), uint8_t(x ^ y), uint8_t(255 - x));
}

void Fill(Texture2D& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            t.SetPixel(x, y, Pattern(x, y));
}
} // namespace

TEST(Texture2D, PixelsAreStoredBottomRowFirst) {
    Texture2D t(3, 2);
    t.SetPixel(2, 1, Color::FromRGBA8(10, 20, 30, 40));
    const uint8_t* d = t.data32();
    // Texel (2, 1) of a texture 3 wide is number 1 * 3 + 2 = 5, so its red byte is at 20 and its
    // alpha at 23.
    EXPECT_EQ(d[(1 * 3 + 2) * 4 + 0], 10);
    EXPECT_EQ(d[(1 * 3 + 2) * 4 + 3], 40);
    EXPECT_EQ(t.GetPixel(2, 1), Color::FromRGBA8(10, 20, 30, 40));
}

TEST(Texture2D, OutOfRangeReadsClampAndWritesAreIgnored) {
    Texture2D t(4, 4);
    Fill(t);
    // Each axis clamps on its own: x = -5 becomes 0 while y = 2 is kept.
    EXPECT_EQ(t.GetPixel(-5, 2), Pattern(0, 2));
    EXPECT_EQ(t.GetPixel(9, 9), Pattern(3, 3));
    // A copy, not the pointer, because the pointer would show the same bytes before and after a
    // stray write. 4 x 4 texels at 4 bytes each make 64.
    const std::vector<uint8_t> before(t.data32(), t.data32() + 64);
    // Without a range check, (4, 0) would land on texel number 4, which is (0, 1), and so damage a
    // valid pixel.
    t.SetPixel(4, 0, Color::red());
    t.SetPixel(0, -1, Color::red());
    EXPECT_EQ(std::vector<uint8_t>(t.data32(), t.data32() + 64), before);
}

// Block read and write: the block layout is row-major with x fastest, and a written block lands
// exactly where it was read from without touching its neighbours.
struct BlockCase {
    TextureFormat format;
    int x, y, w, h;
};
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << (c.format == TextureFormat::RGBA8 ? "rgba8 " : "float ") << c.w << "x" << c.h << " at " << c.x
        << "," << c.y;
}
class TextureBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TextureBlock, RoundTripChangesOnlyTheBlock) {
    const BlockCase c = GetParam();
    Texture2D t(16, 12, c.format);
    Fill(t);
    std::vector<Color> block = t.GetPixels(c.x, c.y, c.w, c.h);
    ASSERT_EQ(block.size(), size_t(c.w * c.h));
    if (c.w > 1) {
        EXPECT_EQ(block[1], Pattern(c.x + 1, c.y)); // x fastest
    }
    if (c.h > 1) {
        EXPECT_EQ(block[c.w], Pattern(c.x, c.y + 1)); // next row
    }
    for (Color& col : block)
        col = Color(1, 0, 0.5f, 1);
    t.SetPixels(c.x, c.y, c.w, c.h, block.data());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
            const Color want = inside ? Color::FromRGBA8(255, 0, 128, 255) : Pattern(x, y);
            const Color got = t.GetPixel(x, y);
            if (c.format == TextureFormat::RGBA8) {
                EXPECT_EQ(got, want) << x << "," << y;
            } else {
                const Color exact = inside ? Color(1, 0, 0.5f, 1) : Pattern(x, y);
                EXPECT_FLOAT_EQ(got.b, exact.b) << x << "," << y;
            }
        }
}

// The cases are an interior block, a full-width row, the single texel in the last corner (15 + 1 =
// 16 and 11 + 1 = 12, exactly on the edges), and an interior block in the float format.
INSTANTIATE_TEST_SUITE_P(Blocks, TextureBlock,
                         ::testing::Values(BlockCase{TextureFormat::RGBA8, 3, 2, 5, 4},
                                           BlockCase{TextureFormat::RGBA8, 0, 0, 16, 1},
                                           BlockCase{TextureFormat::RGBA8, 15, 11, 1, 1},
                                           BlockCase{TextureFormat::RGBAFloat, 4, 5, 7, 3}));

TEST(Texture2D, FloatTextureKeepsValuesBeyondOne) {
    // The rotation mask stores degrees unscaled.
    Texture2D t(4, 4, TextureFormat::RGBAFloat);
    t.SetPixel(1, 2, Color(-168.75f, 0, 0, 1));
    EXPECT_FLOAT_EQ(t.GetPixel(1, 2).r, -168.75f);
    std::vector<Color> b = t.GetPixels(1, 2, 1, 1);
    EXPECT_FLOAT_EQ(b[0].r, -168.75f);
    EXPECT_EQ(t.data32()[(2 * 4 + 1) * 4], 0); // the byte view clamps
}

// A one-channel float texture keeps red alone, unscaled: reads give (r, 0, 0, 1) whatever was written
// in the other channels, and every view of it (floats, bytes, PNG, a loaded image) agrees.
TEST(Texture2D, OneChannelFloatTextureKeepsRedAlone) {
    Texture2D t(4, 3, TextureFormat::RFloat);
    EXPECT_EQ(t.channels(), 1);
    EXPECT_EQ(t.bytesPerTexel(), 4);
    EXPECT_EQ(t.filterMode, FilterMode::Point);
    EXPECT_EQ(t.GetPixel(0, 0), Color(0, 0, 0, 1));
    struct Case {
        int x, y;
        float r;
        uint8_t byte;
    };
    const Case cases[] = {{1, 2, -168.75f, 0}, {3, 0, 180.0f, 255}, {0, 1, 0.5f, 128}, {2, 2, 0.0f, 0}};
    for (const Case& c : cases)
        t.SetPixel(c.x, c.y, Color(c.r, 0.3f, 0.6f, 0.2f));
    const float* floats = t.dataFloat();
    ASSERT_NE(floats, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(t.GetPixel(c.x, c.y), Color(c.r, 0, 0, 1));
        EXPECT_FLOAT_EQ(floats[c.y * 4 + c.x], c.r); // one float a texel
        EXPECT_FLOAT_EQ(t.GetPixels(c.x, c.y, 1, 1)[0].r, c.r);
        const uint8_t* byte = t.data32() + (c.y * 4 + c.x) * 4; // the byte view clamps
        EXPECT_EQ(std::vector<uint8_t>(byte, byte + 4), (std::vector<uint8_t>{c.byte, 0, 0, 255}));
    }
    // The byte view follows later writes.
    t.SetPixel(1, 2, Color(0.2f, 0, 0, 1));
    EXPECT_EQ(t.data32()[(2 * 4 + 1) * 4], 51);

    // As a PNG: red clamped to a byte, the rest (0, 0, 255); loaded back, red / 255.
    Texture2D back(1, 1, TextureFormat::RFloat);
    ASSERT_TRUE(back.LoadImage(t.EncodeToPNG()));
    ASSERT_EQ(back.width(), 4);
    EXPECT_FLOAT_EQ(back.GetPixel(3, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(back.GetPixel(0, 1).r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(back.GetPixel(1, 2).r, 51 / 255.0f);
    Texture2D bytes(1, 1, TextureFormat::RGBA8);
    ASSERT_TRUE(bytes.LoadImage(t.EncodeToPNG()));
    EXPECT_EQ(bytes.GetPixel(3, 0), Color::FromRGBA8(255, 0, 0, 255));

    // Whole images of bytes: red of each texel.
    std::vector<uint8_t> rgba(4 * 3 * 4, 9);
    rgba[0] = 255;
    t.SetPixels32(rgba.data());
    EXPECT_FLOAT_EQ(t.GetPixel(0, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(t.GetPixel(1, 0).r, 9 / 255.0f);
    EXPECT_EQ(t.data32()[0], 255);
    EXPECT_EQ(t.data32()[1], 0);
}

// A float texture holds its floats and nothing more until someone asks for its bytes: a painted
// 1024 x 1024 mask would otherwise carry a 4 MB byte copy nothing reads. Saving it makes none either.
TEST(Texture2D, FloatTexturesMakeTheirByteViewOnlyWhenAskedFor) {
    ASSERT_TRUE(HeapStats::available());
    constexpr int kSide = 256;
    constexpr int64_t kTexels = int64_t(kSide) * kSide;
    struct Case {
        TextureFormat format;
        int64_t floatBytes;
    };
    for (const Case& c :
         {Case{TextureFormat::RGBAFloat, kTexels * 16}, Case{TextureFormat::RFloat, kTexels * 4}}) {
        SCOPED_TRACE(c.format == TextureFormat::RFloat ? "one channel" : "four channels");
        const int64_t before = HeapStats::liveBytes();
        auto t = std::make_unique<Texture2D>(kSide, kSide, c.format, false);
        t->SetPixel(3, 4, Color(0.5f, 0.5f, 0.5f, 1));
        EXPECT_LT(HeapStats::liveBytes() - before, c.floatBytes + kTexels / 2);
        EXPECT_FALSE(t->EncodeToPNG().empty());
        EXPECT_LT(HeapStats::liveBytes() - before, c.floatBytes + kTexels / 2) << "saving kept a byte copy";
        EXPECT_EQ(t->data32()[(4 * kSide + 3) * 4], 128);
        EXPECT_GE(HeapStats::liveBytes() - before, c.floatBytes + kTexels * 4); // now it is there
    }
}

TEST(Texture2D, ApplyBlockMergesBlocksAndClipsToTheTexture) {
    Texture2D t(32, 32);
    t.ClearPendingUpload();
    t.ApplyBlock(4, 4, 2, 2);
    t.ApplyBlock(10, 1, 3, 3);
    TextureUpload u = t.pendingUpload();
    EXPECT_TRUE(u.pending);
    EXPECT_FALSE(u.full);
    EXPECT_FALSE(u.updateMipmaps);
    EXPECT_EQ(u.x, 4);
    EXPECT_EQ(u.y, 1);
    EXPECT_EQ(u.w, 9);
    EXPECT_EQ(u.h, 5);

    t.ClearPendingUpload();
    t.ApplyBlock(30, -3, 10, 5); // partly off the texture
    u = t.pendingUpload();
    EXPECT_EQ(u.x, 30);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(u.w, 2);
    EXPECT_EQ(u.h, 2);

    t.ClearPendingUpload();
    t.ApplyBlock(40, 40, 4, 4); // wholly off: nothing to send
    EXPECT_FALSE(t.pendingUpload().pending);

    t.Apply();
    t.ApplyBlock(1, 1, 1, 1); // a whole upload is already due
    EXPECT_TRUE(t.pendingUpload().full);
}

// What a backend at a given version still has to send. Each entry: the changes made (in order), the
// version asked from (counted from the texture's creation, which is version 1), and the answer.
TEST(Texture2D, ChangesSinceAVersionAreTheUnionOfTheLaterOnes) {
    struct Block {
        int x, y, w, h;
    }; // w = 0: a whole Apply
    struct Case {
        const char* what;
        std::vector<Block> changes;
        uint32_t since;
        bool pending, full;
        Block region;
    };
    const Case cases[] = {
        {"current: nothing", {{1, 1, 2, 2}}, 2, false, false, {}},
        {"one block", {{1, 1, 2, 2}}, 1, true, false, {1, 1, 2, 2}},
        {"two blocks: their bounds", {{1, 1, 2, 2}, {6, 3, 1, 1}}, 1, true, false, {1, 1, 6, 3}},
        {"only the blocks after the version", {{1, 1, 2, 2}, {6, 3, 1, 1}}, 2, true, false, {6, 3, 1, 1}},
        {"a whole image swallows blocks", {{1, 1, 2, 2}, {0, 0, 0, 0}, {6, 3, 1, 1}}, 1, true, true, {}},
        {"blocks after the whole image",
         {{1, 1, 2, 2}, {0, 0, 0, 0}, {6, 3, 1, 1}},
         3,
         true,
         false,
         {6, 3, 1, 1}},
        {"from the start: the creation", {{1, 1, 2, 2}}, 0, true, true, {}},
        // Far more changes than are kept apart: the old ones are folded, never lost.
        {"twelve blocks",
         {{0, 0, 1, 1},
          {1, 0, 1, 1},
          {2, 0, 1, 1},
          {3, 0, 1, 1},
          {4, 0, 1, 1},
          {5, 0, 1, 1},
          {6, 0, 1, 1},
          {7, 0, 1, 1},
          {8, 0, 1, 1},
          {9, 0, 1, 1},
          {10, 0, 1, 1},
          {11, 0, 1, 1}},
         1,
         true,
         false,
         {0, 0, 12, 1}},
        {"twelve blocks, the last two",
         {{0, 0, 1, 1},
          {1, 0, 1, 1},
          {2, 0, 1, 1},
          {3, 0, 1, 1},
          {4, 0, 1, 1},
          {5, 0, 1, 1},
          {6, 0, 1, 1},
          {7, 0, 1, 1},
          {8, 0, 1, 1},
          {9, 0, 1, 1},
          {10, 0, 1, 1},
          {11, 0, 1, 1}},
         11,
         true,
         false,
         {10, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        Texture2D t(16, 16, TextureFormat::RGBA8, false);
        for (const Block& b : c.changes) {
            if (b.w == 0)
                t.Apply(false);
            else
                t.ApplyBlock(b.x, b.y, b.w, b.h);
        }
        const TextureUpload u = t.ChangesSince(c.since);
        EXPECT_EQ(u.pending, c.pending) << c.what;
        EXPECT_EQ(u.full, c.full) << c.what;
        if (c.pending && !c.full) {
            EXPECT_EQ(u.x, c.region.x) << c.what;
            EXPECT_EQ(u.y, c.region.y) << c.what;
            EXPECT_EQ(u.w, c.region.w) << c.what;
            EXPECT_EQ(u.h, c.region.h) << c.what;
        }
    }
}

// Blocks marked between two uploads stay apart unless they overlap or touch; past the cap the pair
// that wastes least is joined. Each case: the blocks applied (in order) and the blocks to send.
TEST(Texture2D, BlocksApartAreSentApart) {
    struct Case {
        const char* what;
        std::vector<TextureRect> applied, sent;
    };
    const Case cases[] = {
        {"opposite corners", {{0, 0, 4, 4}, {60, 60, 4, 4}}, {{0, 0, 4, 4}, {60, 60, 4, 4}}},
        {"overlapping: one", {{0, 0, 4, 4}, {2, 2, 4, 4}}, {{0, 0, 6, 6}}},
        {"sharing an edge: one", {{0, 0, 4, 4}, {4, 0, 4, 4}}, {{0, 0, 8, 4}}},
        {"one texel gap: two", {{0, 0, 4, 4}, {5, 0, 4, 4}}, {{0, 0, 4, 4}, {5, 0, 4, 4}}},
        {"the same block twice", {{10, 10, 3, 3}, {10, 10, 3, 3}}, {{10, 10, 3, 3}}},
        {"a bridge joins two", {{0, 0, 2, 2}, {10, 0, 2, 2}, {2, 0, 8, 1}}, {{0, 0, 12, 2}}},
    };
    auto sorted = [](std::vector<TextureRect> v) {
        std::sort(v.begin(), v.end(), [](const TextureRect& a, const TextureRect& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        return v;
    };
    for (const Case& c : cases) {
        Texture2D t(64, 64, TextureFormat::RGBA8, false);
        t.ClearPendingUpload();
        for (const TextureRect& r : c.applied)
            t.ApplyBlock(r.x, r.y, r.w, r.h);
        const TextureUpload u = t.pendingUpload();
        ASSERT_TRUE(u.pending) << c.what;
        EXPECT_FALSE(u.full) << c.what;
        EXPECT_EQ(sorted({u.rects.begin(), u.rects.begin() + u.rectCount}), sorted(c.sent)) << c.what;
    }
}

TEST(Texture2D, PastTheCapBlocksJoinButEveryTexelIsStillSent) {
    Texture2D t(256, 256, TextureFormat::RGBA8, false);
    t.ClearPendingUpload();
    std::vector<TextureRect> applied;
    for (int i = 0; i < 20; ++i)
        applied.push_back({(i * 37) % 240, (i * 91) % 240, 3, 3});
    for (const TextureRect& r : applied)
        t.ApplyBlock(r.x, r.y, r.w, r.h);
    const TextureUpload u = t.pendingUpload();
    ASSERT_FALSE(u.full);
    EXPECT_LE(u.rectCount, TextureUpload::kMaxRects);
    int64_t sent = 0;
    for (int i = 0; i < u.rectCount; ++i)
        sent += int64_t(u.rects[i].w) * u.rects[i].h;
    EXPECT_LT(sent, 256 * 256);
    for (const TextureRect& r : applied)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                int covering = 0;
                for (int i = 0; i < u.rectCount; ++i) {
                    const TextureRect& s = u.rects[i];
                    covering += x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
                }
                EXPECT_EQ(covering, 1) << "texel " << x << ", " << y; // sent, and sent once
            }
}
