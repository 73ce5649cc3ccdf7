#include "platform/render/Texture2D.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>

using namespace engine;

namespace {
// A terrain of 65 samples over 64 m x 64 m, height scale 10 m, filled from an analytic height in metres.
std::shared_ptr<TerrainData> Analytic(const std::function<float(float, float)>& metres, int res = 65) {
    auto d = std::make_shared<TerrainData>();
    d->SetHeightmapResolution(res);
    d->SetSize({64, 10, 64});
    std::vector<float> h(size_t(res) * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            h[size_t(z) * res + x] = metres(x * 64.0f / (res - 1), z * 64.0f / (res - 1)) / 10.0f;
    d->SetHeights(0, 0, res, res, h);
    return d;
}
} // namespace

// A tilted plane h = 0.5 + 0.04 x + 0.08 z (below the 10 m scale everywhere): bilinear interpolation and
// central differences are exact for it, so every point has the analytic height and normal.
struct PlanePoint {
    float u, v;
};
void PrintTo(const PlanePoint& p, std::ostream* os) {
    *os << "u" << p.u << " v" << p.v;
}
class TiltedPlane : public ::testing::TestWithParam<PlanePoint> {};

TEST_P(TiltedPlane, HeightAndNormalMatchTheAnalyticSurface) {
    auto d = Analytic([](float x, float z) { return 0.5f + 0.04f * x + 0.08f * z; });
    const auto [u, v] = GetParam();
    const float x = u * 64, z = v * 64;
    EXPECT_NEAR(d->GetInterpolatedHeight(u, v), 0.5f + 0.04f * x + 0.08f * z, 1e-4f);
    const Vector3 want = Vector3{-0.04f, 1.0f, -0.08f}.normalized();
    const Vector3 n = d->GetInterpolatedNormal(u, v);
    EXPECT_NEAR(n.x, want.x, 1e-4f);
    EXPECT_NEAR(n.y, want.y, 1e-4f);
    EXPECT_NEAR(n.z, want.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, TiltedPlane,
    ::testing::Values(PlanePoint{0, 0}, PlanePoint{1, 1}, PlanePoint{0.5f, 0.5f}, PlanePoint{0.123f, 0.877f},
                      PlanePoint{0.0078125f, 0.5f}, // half a cell in: between samples
                      PlanePoint{1, 0}));           // corner: one-sided differences still exact on a plane

TEST(TerrainData, BowlHasItsSampleHeightsAndAFlatBottom) {
    // h = 0.002 ((x - 32)^2 + (z - 32)^2): lowest at the centre, symmetric.
    auto d = Analytic([](float x, float z) { return 0.002f * ((x - 32) * (x - 32) + (z - 32) * (z - 32)); });
    EXPECT_NEAR(d->GetHeight(0, 0), 0.002f * 2 * 32 * 32, 1e-4f);
    EXPECT_NEAR(d->GetInterpolatedHeight(0.5f, 0.5f), 0.0f, 1e-5f);
    const Vector3 up = d->GetInterpolatedNormal(0.5f, 0.5f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    // The slope at x = 48 m is 0.004 * 16 = 0.064 up along +x: the normal leans towards -x.
    const Vector3 n = d->GetInterpolatedNormal(0.75f, 0.5f);
    EXPECT_NEAR(n.x / n.y, -0.064f, 1e-3f);
    EXPECT_NEAR(n.z, 0.0f, 1e-5f);
}

TEST(TerrainData, HeightsAreClampedToTheScaleAndCoordinatesToTheGrid) {
    auto d = Analytic([](float, float) { return 25.0f; }); // above the 10 m scale
    EXPECT_FLOAT_EQ(d->GetHeight(3, 3), 10.0f);
    EXPECT_FLOAT_EQ(d->GetHeight(-4, 100), 10.0f);
    EXPECT_FLOAT_EQ(d->GetInterpolatedHeight(-1.0f, 2.0f), 10.0f);
}

TEST(TerrainData, HeightBlocksAreRowMajorWithXFastest) {
    auto d = Analytic([](float x, float z) { return x * 0.1f + z * 0.01f; });
    const std::vector<float> b = d->GetHeights(2, 5, 3, 2);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_NEAR(b[1] * 10, 3 * 0.1f + 5 * 0.01f, 1e-5f); // (x 3, z 5)
    EXPECT_NEAR(b[3] * 10, 2 * 0.1f + 6 * 0.01f, 1e-5f); // (x 2, z 6)
    const uint32_t v = d->heightsVersion();
    d->SetHeights(0, 0, 1, 1, {0.5f});
    EXPECT_GT(d->heightsVersion(), v);
    EXPECT_FLOAT_EQ(d->GetHeightsMetres()[0], 5.0f);
}

TEST(TerrainData, AlphamapBlocksRoundTripAcrossTheFourControlTextures) {
    TerrainData d;
    d.SetAlphamapResolution(32);
    // Fresh: layer 0 everywhere.
    std::vector<float> w = d.GetAlphamaps(0, 0, 1, 1);
    ASSERT_EQ(w.size(), 16u);
    EXPECT_FLOAT_EQ(w[0], 1.0f);
    EXPECT_FLOAT_EQ(w[13], 0.0f);

    const int bx = 5, bz = 9, bw = 4, bh = 3;
    std::vector<float> block(size_t(bw) * bh * 16, 0.0f);
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i) {
            float* t = &block[(size_t(j) * bw + i) * 16];
            t[(i + j) % 16] = 1.0f;  // a different layer per texel
            t[12] = 0.2f * float(i); // field-state red channel of control texture 3
        }
    for (int k = 0; k < 4; ++k)
        d.alphamapTexture(k)->ClearPendingUpload();
    d.SetAlphamaps(bx, bz, bw, bh, block);
    const std::vector<float> back = d.GetAlphamaps(bx, bz, bw, bh);
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_NEAR(back[i], block[i], 0.5f / 255) << i;
    // Layer 12 is control texture 3's red channel at the same texel.
    EXPECT_NEAR(d.alphamapTexture(3)->GetPixel(bx + 3, bz).r, 0.6f, 0.5f / 255);
    // Neighbours untouched.
    EXPECT_FLOAT_EQ(d.GetAlphamaps(bx - 1, bz, 1, 1)[0], 1.0f);
    // Each control texture the block changes uploads only the block; texture 2 (layers 8 ... 11, all
    // zero before and after) is left alone.
    EXPECT_FALSE(d.alphamapTexture(2)->pendingUpload().pending);
    for (int k : {0, 1, 3}) {
        const TextureUpload& u = d.alphamapTexture(k)->pendingUpload();
        EXPECT_TRUE(u.pending);
        EXPECT_FALSE(u.full);
        EXPECT_EQ(u.x, bx);
        EXPECT_EQ(u.y, bz);
        EXPECT_EQ(u.w, bw);
        EXPECT_EQ(u.h, bh);
    }
}

TEST(TerrainData, AlphamapWritesPartlyOffTheMapAreClipped) {
    TerrainData d;
    d.SetAlphamapResolution(16);
    std::vector<float> block(size_t(4) * 4 * 16, 0.0f);
    for (size_t i = 1; i < block.size(); i += 16)
        block[i] = 1.0f; // all layer 1
    d.alphamapTexture(0)->ClearPendingUpload();
    d.SetAlphamaps(14, -2, 4, 4, block);
    EXPECT_FLOAT_EQ(d.GetAlphamaps(15, 0, 1, 1)[1], 1.0f);
    EXPECT_FLOAT_EQ(d.GetAlphamaps(15, 2, 1, 1)[1], 0.0f); // beyond the written rows
    const TextureUpload& u = d.alphamapTexture(0)->pendingUpload();
    EXPECT_EQ(u.x, 14);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(u.w, 2);
    EXPECT_EQ(u.h, 2);
}

// A block is read, changed in some layers and written back (as a work pass does): only the control
// textures whose layers changed are marked for upload.
TEST(TerrainData, AlphamapWritesMarkOnlyTheTexturesTheyChange) {
    struct Case {
        const char* what;
        std::vector<int> layers;
        std::vector<bool> marked;
    };
    const Case cases[] = {
        {"field state (layers 12 ... 15)", {12, 13, 15}, {false, false, false, true}},
        {"one layer of texture 1", {6}, {false, true, false, false}},
        {"layers of textures 0 and 2", {1, 9}, {true, false, true, false}},
        {"nothing changed", {}, {false, false, false, false}},
        {"below a byte's step: not a change", {-14}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        TerrainData d;
        d.SetAlphamapResolution(64);
        std::vector<float> w = d.GetAlphamaps(20, 30, 5, 4);
        for (size_t t = 0; t < w.size(); t += 16)
            for (int layer : c.layers) {
                if (layer >= 0)
                    w[t + size_t(layer)] = 0.5f;
                else
                    w[t + size_t(-layer)] += 0.1f / 255; // rounds to the byte already stored
            }
        for (int k = 0; k < 4; ++k)
            d.alphamapTexture(k)->ClearPendingUpload();
        d.SetAlphamaps(20, 30, 5, 4, w);
        for (int k = 0; k < 4; ++k) {
            const TextureUpload u = d.alphamapTexture(k)->pendingUpload();
            EXPECT_EQ(u.pending, c.marked[size_t(k)]) << c.what << ": texture " << k;
            if (u.pending) {
                EXPECT_EQ(u.x, 20) << c.what;
                EXPECT_EQ(u.w * u.h, 20) << c.what;
            }
        }
        if (!c.layers.empty() && c.layers[0] >= 0) {
            EXPECT_NEAR(d.GetAlphamaps(22, 31, 1, 1)[size_t(c.layers[0])], 0.5f, 1.0f / 255) << c.what;
        }
    }
}
