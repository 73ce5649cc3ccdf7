// The terrain geometry: world positions onto the texels of a map laid over the terrain (counted from
// the terrain's corner at its world position, scaled per axis by the terrain's size, halves to the even
// neighbour, no clamping), angle folding and snapping, points against a parallelogram, painting a
// parallelogram into a field-state texture and its rotation mask, and the splat and normal queries.
#include "game/fields/MathUtil.h"
#include "game/fields/WorkCells.h"
#include "game/fields/TerrainDatas.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

class WorldToMap : public ::testing::Test {
protected:
    // 80 x 40 m from (-30, -10): with 16 texels a texel is 5 m across and 2.5 m deep.
    void SetUp() override {
        auto data = std::make_shared<engine::TerrainData>();
        data->SetHeightmapResolution(17);
        data->SetSize({80, 10, 40});
        engine::GameObject* o = engine::GameObject::Create("BaseTerrain");
        o->SetPosition({-30, 7, -10});
        terrain = o->AddComponent<engine::Terrain>();
        terrain->SetTerrainData(data);
    }
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::Terrain* terrain = nullptr;
};

TEST_F(WorldToMap, CountsTexelsFromTheCornerRoundingHalvesToEven) {
    struct Case {
        const char* what;
        Vector3 at;
        Vector2 texel;
    };
    const Case cases[] = {
        {"the corner; height plays no part", {-30, 100, -10}, {0, 0}},
        {"the far corner", {50, 0, 30}, {16, 16}},
        {"2.5 texels rounds down to 2, 3.5 up to 4", {-30 + 12.5f, 0, -10 + 8.75f}, {2, 4}},
        {"just past a half goes up", {-30 + 12.6f, 0, -10 + 6.3f}, {3, 3}},
        {"-2.5 texels rounds to -2: off the terrain is not clamped", {-30 - 12.5f, 0, -10 - 6.25f}, {-2, -2}},
        {"beyond the far edge", {80, 0, 40}, {22, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 t = MathUtil::WorldToMapPosition(c.at, terrain, 16);
        EXPECT_EQ(t.x, c.texel.x);
        EXPECT_EQ(t.y, c.texel.y);
    }
}

TEST_F(WorldToMap, TheMapsSizeScalesBothAxes) {
    const Vector2 t = MathUtil::WorldToMapPosition({10, 0, 10}, terrain, 513);
    EXPECT_EQ(t.x, 256.0f); // 40 / 80 x 513 = 256.5, to the even 256
    EXPECT_EQ(t.y, 256.0f);
}

TEST_F(WorldToMap, WithoutATerrainThereIsNoPlaceOnTheMap) {
    const Vector2 t = MathUtil::WorldToMapPosition({10, 0, 10}, nullptr, 16);
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_EQ(t.y, 0.0f);
}

// The holder forgets a terrain that is gone instead of pointing at it.
TEST_F(WorldToMap, TheHeldTerrainReadsAsNoneOnceDestroyed) {
    TerrainDatas::terrain.Reset(terrain);
    TerrainDatas::textureSize2 = 17;
    EXPECT_EQ(TerrainDatas::terrain.get(), terrain);
    engine::DestroyImmediate(terrain->gameObject());
    EXPECT_EQ(TerrainDatas::terrain.get(), nullptr);
    TerrainDatas::textureSize2 = 0;
}

// ---- angles ----

TEST(Angles, RoundToNearestAngleTakesTheFirstOfEqualNeighboursAndNeverWrapsRound) {
    struct Case {
        float angle, snapped;
    };
    const Case cases[] = {
        {0.0f, 0.0f},        {11.25f, 11.25f},    {5.625f, 0.0f}, // a tie keeps the earlier entry
        {5.7f, 11.25f},      {174.375f, 168.75f}, {180.0f, 180.0f},
        {-180.0f, -168.75f}, {-179.0f, -168.75f}, {-5.625f, 0.0f},  // 0 comes before -11.25
        {-11.3f, -11.25f},   {-95.0f, -90.0f},    {359.0f, 180.0f}, // no wrap: far past the table's end
        {-400.0f, -168.75f}, {101.0f, 101.25f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtil::RoundToNearestAngle(c.angle), c.snapped) << c.angle;
    EXPECT_EQ(MathUtil::RoundToNearestAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Angles, FoldingTakesOneStepOrBringsTheAngleWithinAWholeTurnFirst) {
    struct Case {
        float angle, euler, full;
    };
    const Case cases[] = {
        {540.0f, 180.0f, 180.0f}, // one step only: 540 - 360 is still 180
        {-200.0f, 160.0f, 160.0f},   {190.0f, -170.0f, -170.0f}, {180.0f, 180.0f, 180.0f},
        {-180.0f, -180.0f, -180.0f}, {720.0f, 360.0f, 0.0f},     {-600.0f, -240.0f, 120.0f},
        {1000.0f, 640.0f, -80.0f},   {45.0f, 45.0f, 45.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::EulerConvertTo180(c.angle), c.euler) << c.angle;
        EXPECT_EQ(MathUtil::ConvertToAngle180(c.angle), c.full) << c.angle;
    }
    EXPECT_TRUE(std::isinf(MathUtil::ConvertToAngle180(std::numeric_limits<float>::infinity())))
        << "returns instead of turning for ever";
}

TEST(Angles, PitchPastTheVerticalReadsOnContinuously) {
    struct Case {
        Vector3 euler;
        float pitch;
    };
    const Case cases[] = {
        {{30, 0, 0}, 30.0f},        {{30, 180, 180}, 150.0f}, // flipped decomposition of 150
        {{300, 180, 180}, 240.0f},  {{300, 0, 0}, 300.0f},
        {{30, 179.9f, 180}, 30.0f}, // only an exact 180 counts as flipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtil::EulerXConvertTo360(c.euler), c.pitch) << c.euler.x << ", " << c.euler.y;
}

TEST(Angles, DayToMinuteCountsWholeDaysAndHours) {
    EXPECT_EQ(MathUtil::DayToMinute(0, 0, 0), 0);
    EXPECT_EQ(MathUtil::DayToMinute(2, 3, 4), 2 * 1440 + 3 * 60 + 4);
    EXPECT_EQ(MathUtil::DayToMinute(0, 0, -5), -5);
}

// ---- parallelograms ----

TEST(Parallelogram, PointsOnEdgesAndCornersAreInsideAndADegenerateOneHoldsNothing) {
    struct Case {
        const char* what;
        int ay, ax, by, bx, cy, cx, px, py;
        bool inside;
    };
    // a = (ax, ay), u = b - a, v = c - a; the point is (px, py).
    const Case cases[] = {
        {"inside a 4 x 2 rectangle", 0, 0, 0, 4, 2, 0, 2, 1, true},
        {"its corner a", 0, 0, 0, 4, 2, 0, 0, 0, true},
        {"its far corner", 0, 0, 0, 4, 2, 0, 4, 2, true},
        {"on an edge", 0, 0, 0, 4, 2, 0, 4, 1, true},
        {"just beyond an edge", 0, 0, 0, 4, 2, 0, 5, 1, false},
        {"behind corner a", 0, 0, 0, 4, 2, 0, -1, 0, false},
        {"the same rectangle wound the other way", 0, 0, 2, 0, 0, 4, 3, 1, true},
        {"inside a slanted one", 0, 0, 2, 2, 2, -2, 0, 2, true},
        {"beside a slanted one", 0, 0, 2, 2, 2, -2, 2, 0, false},
        {"degenerate: both edges on one line", 0, 0, 1, 1, 2, 2, 1, 1, false},
        {"degenerate: a point", 3, 3, 3, 3, 3, 3, 3, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtil::IsPointInParallelogram(c.ay, c.ax, c.by, c.bx, c.cy, c.cx, c.px, c.py), c.inside)
            << c.what;
}

TEST(Parallelogram, HugeCoordinatesWrapInsteadOfFaulting) {
    // Products past 32 bits wrap as the texel arithmetic always has (under the sanitizer this is the
    // check that they are not undefined); a corner set spanning the whole range wraps to a
    // determinant whose point lies outside.
    const int32_t big = 2'000'000'000;
    EXPECT_FALSE(MathUtil::IsPointInParallelogram(-big, -big, big, big, big, -big, big, -big));
    // Far from the origin only the differences are multiplied, so a small parallelogram near the
    // end of the range still answers as it does at the origin.
    struct Case {
        int32_t px, py;
        bool inside;
    };
    for (const int32_t o : {0, big, -big}) {
        for (const Case& c : {Case{2, 2, true}, Case{0, 0, true}, Case{5, 2, false}, Case{2, -1, false}}) {
            EXPECT_EQ(MathUtil::IsPointInParallelogram(o, o, o, o + 4, o + 4, o, o + c.px, o + c.py),
                      c.inside)
                << "offset " << o << ", point (" << c.px << ", " << c.py << ")";
        }
    }
}

TEST(Parallelogram, TheFourthCornerLiesOppositeTheSecondArgument) {
    const Vector3 d = MathUtil::FindFourthVertex({4, 7, 1}, {1, 3, 1}, {1, 9, 5});
    EXPECT_EQ(d.x, 4.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.z, 5.0f);
}

// A 16 m terrain from (-8, 0, -8) with a 16 texel field-state texture: one texel a metre, texel (x, z)
// spanning world x - 8 ... x - 7. The field mask's alpha is 1 over the west half (texel x < 8) and 0
// over the east half; the rotation mask starts at a sentinel heading nobody paints.
class Paint : public ::testing::Test {
protected:
    static constexpr int N = 16;
    static constexpr float kSentinel = 77.0f;
    const Color grey{0.4f, 0.4f, 0.4f, 1.0f};
    const Color red{1, 0, 0, 1};

    void SetUp() override {
        auto data = std::make_shared<engine::TerrainData>();
        data->SetHeightmapResolution(17);
        data->SetSize({16, 10, 16});
        engine::GameObject* o = engine::GameObject::Create("BaseTerrain");
        o->SetPosition({-8, 0, -8});
        terrain = o->AddComponent<engine::Terrain>();
        terrain->SetTerrainData(data);
        field = MakeField(engine::TextureFormat::RGBA8);
        mask = std::make_shared<engine::Texture2D>(N, N, engine::TextureFormat::RGBAFloat, false);
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                mask->SetPixel(x, z, {kSentinel, 0, 0, 1});
        field->ClearPendingUpload();
        mask->ClearPendingUpload();
    }
    std::shared_ptr<engine::Texture2D> MakeField(engine::TextureFormat format) {
        auto t = std::make_shared<engine::Texture2D>(N, N, format, false);
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                t->SetPixel(x, z, x < 8 ? grey : Color{0, 0, 0, 0});
        return t;
    }
    // World position of texel corner (x, z).
    static Vector3 At(float x, float z) { return {x - 8.0f, 3.0f, z - 8.0f}; }
    int Draw(Vector3 a, Vector3 b, Vector3 c, float yaw = 45.0f) {
        return MathUtil::DrawParallelogram(a, b, c, terrain, field.get(), mask.get(), red, yaw);
    }
    std::set<std::pair<int, int>> Changed() const {
        std::set<std::pair<int, int>> out;
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                if (field->GetPixel(x, z) != (x < 8 ? grey : Color{0, 0, 0, 0})) out.insert({x, z});
        return out;
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::Terrain* terrain = nullptr;
    std::shared_ptr<engine::Texture2D> field;
    std::shared_ptr<engine::Texture2D> mask;
};

TEST_F(Paint, ARectangleCoversItsBlockUpToButNotIncludingTheFarEdges) {
    // Corners at texels (2, 3), (6, 3), (2, 5): the block is x 2 ... 5, z 3 ... 4.
    EXPECT_EQ(Draw(At(2, 3), At(6, 3), At(2, 5), 33.75f), 8);
    std::set<std::pair<int, int>> expected;
    for (int x = 2; x <= 5; ++x)
        for (int z = 3; z <= 4; ++z)
            expected.insert({x, z});
    EXPECT_EQ(Changed(), expected);
    EXPECT_EQ(field->GetPixel(3, 4), red) << "all four channels: alpha stays 1";
    EXPECT_EQ(mask->GetPixel(3, 4), (Color{33.75f, 0, 0, 1})) << "the heading, unscaled";
    EXPECT_EQ(mask->GetPixel(6, 3).r, kSentinel);
    // Only that block goes up, and without rebuilding mip levels.
    for (const engine::Texture2D* t : {field.get(), mask.get()}) {
        const engine::TextureUpload u = t->pendingUpload();
        EXPECT_TRUE(u.pending);
        EXPECT_FALSE(u.full);
        EXPECT_FALSE(u.updateMipmaps);
        EXPECT_EQ(u.x, 2);
        EXPECT_EQ(u.y, 3);
        EXPECT_EQ(u.w, 4);
        EXPECT_EQ(u.h, 2);
    }
}

TEST_F(Paint, TexelsBesideASlantedAreaButInsideItsBlockStayAsTheyWere) {
    // A diamond round texel (4, 6): corners (4, 2), (8, 6), (0, 6) and, opposite the first, (4, 10).
    Draw(At(4, 2), At(8, 6), At(0, 6));
    for (auto [x, z] : std::vector<std::pair<int, int>>{{0, 2}, {7, 2}, {0, 9}, {1, 3}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
        EXPECT_EQ(field->GetPixel(x, z), grey);
        EXPECT_EQ(mask->GetPixel(x, z).r, kSentinel);
    }
    for (auto [x, z] : std::vector<std::pair<int, int>>{{4, 2}, {4, 6}, {2, 5}, {6, 7}, {4, 9}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
        EXPECT_EQ(field->GetPixel(x, z), red);
        EXPECT_EQ(mask->GetPixel(x, z).r, 45.0f);
    }
}

TEST_F(Paint, TheWorkCellsAreTheTexelsThePaintWouldMark) {
    // Over the west half (all field ground), so every texel inside is painted: a rectangle, a diamond,
    // a thin slanted strip and one hanging off the corner.
    const struct {
        Vector3 a, b, c;
    } areas[] = {{At(2, 3), At(6, 3), At(2, 5)},
                 {At(4, 2), At(7.5f, 6), At(0.5f, 6)},
                 {At(1, 1), At(7, 3.2f), At(0.6f, 2.1f)},
                 {At(-2, -2), At(3, -2), At(-2, 3)}};
    for (const auto& area : areas) {
        SetUp();
        Draw(area.a, area.b, area.c);
        std::set<std::pair<int, int>> cells;
        WorkCells::ForEach(WorkArea{area.a, area.b, area.c}, terrain, N, [&](int32_t x, int32_t z) {
            cells.insert({x, z});
        });
        EXPECT_EQ(cells, Changed());
        EXPECT_FALSE(cells.empty());
    }
}

TEST_F(Paint, GroundOutsideTheFieldMaskIsNeverPainted) {
    // Across the mask's edge at x = 8: only the west part turns red, and only it takes the heading.
    Draw(At(5, 1), At(11, 1), At(5, 3));
    for (int x = 5; x <= 10; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(field->GetPixel(x, 2) == red, x < 8);
        EXPECT_EQ(mask->GetPixel(x, 2).r == 45.0f, x < 8);
    }
}

TEST_F(Paint, AlphaAtOrBelowAHalfIsSparedInBytesAndInFloats) {
    struct Case {
        engine::TextureFormat format;
        Color low, high; // at or just below a half; just above it
    };
    const Case cases[] = {
        {engine::TextureFormat::RGBA8, Color::FromRGBA8(100, 100, 100, 127),
         Color::FromRGBA8(100, 100, 100, 128)},
        {engine::TextureFormat::RGBAFloat, {0.4f, 0.4f, 0.4f, 0.5f}, {0.4f, 0.4f, 0.4f, 0.5001f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format == engine::TextureFormat::RGBA8 ? "bytes" : "floats");
        field = MakeField(c.format);
        field->SetPixel(2, 2, c.low);
        field->SetPixel(3, 2, c.high);
        Draw(At(1, 1), At(5, 1), At(1, 4));
        EXPECT_EQ(field->GetPixel(2, 2), c.low);
        EXPECT_EQ(mask->GetPixel(2, 2).r, kSentinel);
        EXPECT_EQ(field->GetPixel(3, 2), red);
        EXPECT_EQ(field->GetPixel(1, 1), red);
    }
}

TEST_F(Paint, AnAreaPartlyOffTheTextureIsClippedToIt) {
    struct Case {
        const char* what;
        Vector3 a, b, c;
        int painted;
        int x, y, w, h; // the upload
    };
    const Case cases[] = {
        // Corners (-3, -2), (3, -2), (-3, 2): the part x 0 ... 2, z 0 ... 1.
        {"over the near corner", At(-3, -2), At(3, -2), At(-3, 2), 6, 0, 0, 3, 2},
        // Along the far edge z: rows 14 and 15 of x 2 ... 4; the field ends at row 15.
        {"over the far edge", At(2, 14), At(5, 14), At(2, 21), 6, 2, 14, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_EQ(Draw(c.a, c.b, c.c), c.painted);
        EXPECT_EQ(Changed().size(), static_cast<size_t>(c.painted));
        const engine::TextureUpload u = field->pendingUpload();
        EXPECT_EQ(u.x, c.x);
        EXPECT_EQ(u.y, c.y);
        EXPECT_EQ(u.w, c.w);
        EXPECT_EQ(u.h, c.h);
    }
}

TEST_F(Paint, AnAreaWhollyBeyondAnEdgePaintsAndSendsNothing) {
    for (float offset : {-30.0f, 30.0f}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(Draw(At(2 + offset, 2), At(6 + offset, 2), At(2 + offset, 6)), 0);
        EXPECT_EQ(Draw(At(2, 2 + offset), At(6, 2 + offset), At(2, 6 + offset)), 0);
    }
    EXPECT_TRUE(Changed().empty());
    EXPECT_FALSE(field->pendingUpload().pending);
    EXPECT_FALSE(mask->pendingUpload().pending);
}

TEST_F(Paint, NothingToPaintWithoutItsPartsOrWithAMaskTooSmall) {
    EXPECT_EQ(
        MathUtil::DrawParallelogram(At(1, 1), At(5, 1), At(1, 5), nullptr, field.get(), mask.get(), red, 0),
        0);
    EXPECT_EQ(
        MathUtil::DrawParallelogram(At(1, 1), At(5, 1), At(1, 5), terrain, field.get(), nullptr, red, 0), 0);
    auto small = std::make_shared<engine::Texture2D>(N / 2, N / 2, engine::TextureFormat::RGBAFloat, false);
    EXPECT_EQ(
        MathUtil::DrawParallelogram(At(1, 1), At(5, 1), At(1, 5), terrain, field.get(), small.get(), red, 0),
        0)
        << "the block would be read past the mask's end";
    EXPECT_EQ(MathUtil::DrawParallelogram(static_cast<const engine::GameObject*>(nullptr), nullptr, nullptr,
                                          terrain, field.get(), mask.get(), red, 0),
              0);
    EXPECT_TRUE(Changed().empty());
}

TEST_F(Paint, TheCornerNodesWorldPositionsMarkTheArea) {
    engine::GameObject* implement = engine::GameObject::Create("implement");
    implement->SetPosition(At(4, 4));
    auto corner = [&](Vector3 local) {
        engine::GameObject* o = engine::GameObject::Create("corner");
        o->SetParent(implement, false);
        o->SetLocalPosition(local);
        return o;
    };
    engine::GameObject* a = corner({-1, -1, -1});
    engine::GameObject* b = corner({1, -1, -1});
    engine::GameObject* c = corner({-1, -1, 1});
    EXPECT_EQ(MathUtil::DrawParallelogram(a, b, c, terrain, field.get(), mask.get(), red, 0), 4);
    EXPECT_EQ(Changed(), (std::set<std::pair<int, int>>{{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
}

// ---- splat weights and normals ----

TEST_F(WorldToMap, CheckParallelogramIsTheShareOfTheBlockInsideAtFullWeight) {
    // The alphamap of 16: layer 1 at full weight over texels x 2 ... 5, z 2 ... 5, and at 0.9 on texel
    // (2, 2), which therefore does not count.
    engine::TerrainData& data = *terrain->terrainData();
    data.SetAlphamapResolution(16);
    std::vector<float> w(16 * 16 * 16, 0.0f);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            const bool layer1 = x >= 2 && x <= 5 && z >= 2 && z <= 5;
            w[(z * 16 + x) * 16 + (layer1 ? 1 : 0)] = 1.0f;
        }
    w[(2 * 16 + 2) * 16 + 1] = 0.9f;
    w[(2 * 16 + 2) * 16 + 0] = 0.1f;
    data.SetAlphamaps(0, 0, 16, 16, w);
    // Block (2, 2) of 4 x 4, a square of corners (2, 2), (5, 2), (2, 5): 16 cells inside, 15 at full weight.
    const float share =
        MathUtil::CheckParallelogram({2, 0, 2}, {5, 0, 2}, {2, 0, 5}, {4, 4}, {2, 2}, terrain, 1);
    EXPECT_FLOAT_EQ(share, 15.0f / 16.0f);
    EXPECT_FLOAT_EQ(MathUtil::CheckParallelogram({2, 0, 2}, {5, 0, 2}, {2, 0, 5}, {8, 4}, {2, 2}, terrain, 1),
                    15.0f / 32.0f)
        << "the share is of the whole block";
    EXPECT_EQ(MathUtil::CheckParallelogram({2, 0, 2}, {5, 0, 2}, {2, 0, 5}, {0, 4}, {2, 2}, terrain, 1), 0.0f)
        << "an empty block";
    EXPECT_EQ(MathUtil::CheckParallelogram({2, 0, 2}, {5, 0, 2}, {2, 0, 5}, {4, 4}, {2, 2}, terrain, 16),
              0.0f)
        << "no such layer";
    EXPECT_EQ(MathUtil::CheckParallelogram({2, 0, 2}, {5, 0, 2}, {2, 0, 5}, {4, 4}, {2, 2}, nullptr, 1),
              0.0f);
}

TEST(SplatMap, CheckLayerValuesFindsTheFirstLayerAtHalfWeightOrMore) {
    MathUtil::SplatMap map;
    map.rows = 2;
    map.columns = 3;
    map.layers = 4;
    map.weights.assign(2 * 3 * 4, 0.0f);
    auto set = [&](int row, int column, int layer, float v) {
        map.weights[(row * 3 + column) * 4 + layer] = v;
    };
    set(1, 2, 2, 0.5f);
    set(0, 1, 0, 0.49f);
    struct Case {
        int x, y, endIndex;
        bool clear;
    };
    const Case cases[] = {
        {1, 2, -1, true},                   // no layers asked about
        {1, 2, 1, true},  {1, 2, 2, false}, // exactly a half counts
        {1, 2, 9, false},                   // layers past the map's hold nothing more
        {0, 1, 3, true},                    // just under a half
        {5, 0, 3, true},  {0, -1, 3, true}, // off the map
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtil::CheckLayerValues(map, c.x, c.y, c.endIndex), c.clear)
            << c.x << ", " << c.y << " up to " << c.endIndex;
}

TEST_F(WorldToMap, TheNormalLeansAwayFromRisingGroundAndIsUpWithoutATerrain) {
    engine::TerrainData& data = *terrain->terrainData();
    const Vector3 flat = MathUtil::GetTerrainNormalAtPosition({10, 0, 10}, terrain);
    EXPECT_NEAR(flat.y, 1.0f, 1e-5f);
    // Heights rising along x: 10 m over the 80 m width.
    std::vector<float> h(17 * 17);
    for (int z = 0; z < 17; ++z)
        for (int x = 0; x < 17; ++x)
            h[z * 17 + x] = x / 16.0f;
    data.SetHeights(0, 0, 17, 17, h);
    const Vector3 n = MathUtil::GetTerrainNormalAtPosition({10, 0, 10}, terrain);
    EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    EXPECT_LT(n.x, -0.05f);
    EXPECT_NEAR(n.z, 0.0f, 1e-4f);
    EXPECT_NEAR(n.x / n.y, -10.0f / 80.0f, 1e-3f);
    const Vector3 none = MathUtil::GetTerrainNormalAtPosition({10, 0, 10}, nullptr);
    EXPECT_EQ(none, Vector3::up());
}

} // namespace
