// The overlay's vertices: one array for the frame, runs of quads sharing a texture, storage kept.
#include "platform/render/OverlayBatcher.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 10 by 4 quad with its bottom-left corner at (x, y), so its centre is (x + 5, y + 2). A null
// texture means an untextured quad, which forms a run of its own kind.
Quad2D At(float x, float y, const Texture2D* t = nullptr) {
    Quad2D q;
    q.x = x;
    q.y = y;
    q.w = 10;
    q.h = 4;
    q.texture = t;
    return q;
}

TEST(OverlayBatcher, ConsecutiveQuadsOfOneTextureShareADraw) {
    Texture2D a(2, 2), b(2, 2);
    // The last quad uses the first texture again but must not join the first run: only neighbours
    // are merged, so the order of drawing is kept.
    const std::vector<Quad2D> quads = {At(0, 0, &a), At(1, 0, &a), At(2, 0), At(3, 0, &b), At(4, 0, &a)};
    OverlayBatcher batcher;
    batcher.Build(quads);
    ASSERT_EQ(batcher.batches().size(), 4u);
    // Each quad is two triangles, six vertices, so the first run of two covers 0 to 11 and the
    // next starts at 12.
    const struct {
        const Texture2D* t;
        int first, count;
    } expected[] = {{&a, 0, 12}, {nullptr, 12, 6}, {&b, 18, 6}, {&a, 24, 6}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(batcher.batches()[i].texture, expected[i].t) << i;
        EXPECT_EQ(batcher.batches()[i].firstVertex, expected[i].first) << i;
        EXPECT_EQ(batcher.batches()[i].vertexCount, expected[i].count) << i;
    }
    EXPECT_EQ(batcher.vertices().size(), 30u * OverlayBatcher::kFloatsPerVertex);
}

TEST(OverlayBatcher, CornersTurnAboutTheCentreAndCarryUvAndColour) {
    Quad2D q = At(10, 20);
    q.rotationDeg = 90;
    q.u0 = 0.25f;
    q.v1 = 0.5f;
    q.color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    OverlayBatcher batcher;
    batcher.Build({q});
    const float* v = batcher.vertices().data();
    // The first corner (bottom-left, u0 v0) turned a quarter about the centre (15, 22).
    EXPECT_NEAR(v[0], 17, 1e-4f);
    // The corner (10, 20) is (-5, -2) from the centre. A quarter turn counter-clockwise makes that
    // (2, -5), which gives (17, 17).
    EXPECT_NEAR(v[1], 17, 1e-4f);
    // The floats of a vertex are x, y, u, v and then red, green, blue, alpha.
    EXPECT_FLOAT_EQ(v[2], 0.25f);
    EXPECT_FLOAT_EQ(v[3], 0.0f);
    EXPECT_FLOAT_EQ(v[4], 0.1f);
    EXPECT_FLOAT_EQ(v[7], 0.4f);
    // The third corner is the top-right, u1 v1.
    const float* c = v + 2 * OverlayBatcher::kFloatsPerVertex;
    EXPECT_NEAR(c[0], 13, 1e-4f);
    EXPECT_NEAR(c[1], 27, 1e-4f);
    EXPECT_FLOAT_EQ(c[3], 0.5f);
}

TEST(OverlayBatcher, ASteadyFrameReusesTheStorage) {
    std::vector<Quad2D> quads;
    for (int i = 0; i < 200; ++i)
        quads.push_back(At(float(i), 0));
    OverlayBatcher batcher;
    // The first build is the largest, so no later frame has a reason to grow the storage.
    batcher.Build(quads);
    const float* data = batcher.vertices().data();
    const size_t capacity = batcher.vertices().capacity();
    for (int frame = 0; frame < 5; ++frame) {
        // Even frames have 150 quads and odd ones 200; the last is frame 4, hence the 150 in the
        // size check after the loop.
        quads.resize(frame % 2 ? 200 : 150); // a UI that hides a panel now and then
        batcher.Build(quads);
        EXPECT_EQ(batcher.vertices().data(), data) << frame;
        EXPECT_EQ(batcher.vertices().capacity(), capacity) << frame;
    }
    EXPECT_EQ(batcher.vertices().size(), 150u * 6 * OverlayBatcher::kFloatsPerVertex);
    batcher.Build({});
    EXPECT_TRUE(batcher.batches().empty());
}

} // namespace
