// World positions onto the texels of a map laid over the terrain: counted from the terrain's corner at
// its world position, scaled per axis by the terrain's size, halves to the even neighbour, no clamping.
#include "game/fields/MathUtil.h"
#include "game/fields/TerrainDatas.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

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

} // namespace
