// The terrain's heightfield collider matches what SampleHeight reports and follows height changes.
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace engine;

namespace {
struct GroundPoint {
    float x, z;
};
// GoogleTest finds this by argument lookup and uses it to name the failing point instead of
// dumping its bytes.
void PrintTo(const GroundPoint& p, std::ostream* os) {
    *os << "x" << p.x << " z" << p.z;
}

// The TEST_F cases share this fixture but have no parameter, so GetParam may be called only from
// TEST_P bodies, never from SetUp.
struct ColliderFixture : ::testing::TestWithParam<GroundPoint> {
    // Comes first so that the world outlives the physics world and the driver, which hold on to
    // it.
    std::unique_ptr<World> world = std::make_unique<World>();
    PhysicsWorld physics{*world};
    ManualDriver driver{*world, 1.0f / 50.0f};
    Terrain* terrain = nullptr;

    void SetUp() override {
        auto d = std::make_shared<TerrainData>();
        d->SetHeightmapResolution(33);
        d->SetSize({64, 20, 64});
        std::vector<float> h(33 * 33);
        // The values stay between 0.05 and 0.45, clear of clamping, which is 1 to 9 m at the 20 m
        // scale. The formula differs in x and z, so swapped axes would show.
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x)
                h[z * 33 + x] = 0.25f + 0.2f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
        d->SetHeights(0, 0, 33, 33, h);
        GameObject* o = GameObject::Create("BaseTerrain");
        // The offset is non-zero on all three axes, so a collider that ignored the object's
        // position would miss. The ground spans x -32 to 32 and z -10 to 54.
        o->SetPosition({-32, 3, -10});
        terrain = o->AddComponent<Terrain>();
        terrain->SetTerrainData(d);
        AttachTerrainCollider(*terrain);
    }

    // The ray runs from y 100 down to -100, past the whole possible ground range of 3 to 23, and
    // sees only the terrain layer. A miss returns NAN, which fails any later EXPECT_NEAR too.
    float GroundY(float x, float z) {
        RaycastHit hit;
        const bool ok = Physics::Raycast({x, 100, z}, {0, -1, 0}, 200, hit, 1u << Layers::Terrain);
        EXPECT_TRUE(ok);
        return ok ? hit.point.y : NAN;
    }
};
} // namespace

TEST_P(ColliderFixture, RaysFindTheSampledHeightOnTheTerrainLayer) {
    const auto [x, z] = GetParam();
    EXPECT_EQ(terrain->gameObject()->layer(), Layers::Terrain);
    ASSERT_NE(terrain->GetComponent<HeightfieldCollider>(), nullptr);
    EXPECT_NEAR(GroundY(x, z), 3 + terrain->SampleHeight({x, 0, z}), 2e-3f);
}

// The first point is the exact near corner of the terrain and the last lies 0.1 m inside the far
// one, so both ends of the grid are covered.
INSTANTIATE_TEST_SUITE_P(Points, ColliderFixture,
                         ::testing::Values(GroundPoint{-32, -10}, GroundPoint{0, 0},
                                           GroundPoint{0.5f, 1.5f}, // off-diagonal inside a cell
                                           GroundPoint{1.5f, 0.5f}, GroundPoint{17.3f, 40.9f},
                                           GroundPoint{31.9f, 53.9f}));

TEST_F(ColliderFixture, ColliderFollowsHeightChanges) {
    std::vector<float> flat(33 * 33, 0.5f);
    terrain->terrainData()->SetHeights(0, 0, 33, 33, flat);
    driver.Step(); // the terrain notices in its late update
    // Half of the 20 m height scale, on top of the object's base at 3.
    EXPECT_NEAR(GroundY(5, 5), 3 + 10, 2e-3f);
    EXPECT_EQ(terrain->gameObject()->GetComponents<HeightfieldCollider>().size(),
              1u); // refreshed, not added again
}

// A dug or raised patch: the collider takes the new samples in place (no new shape, same body) and
// rays find the new ground there and the old ground elsewhere.
TEST_F(ColliderFixture, AHeightEditUpdatesOnlyThatPartOfTheCollider) {
    auto* c = terrain->GetComponent<HeightfieldCollider>();
    ASSERT_NE(c, nullptr);
    // This point falls on sample (26, 25), well away from the patch edited below.
    const float farBefore = GroundY(20, 40);
    const int builds = c->shapeBuilds();
    // Samples (4 ... 6, 5 ... 7): world x -32 + 2 * 4 = -24 ... -20, z -10 + 2 * 5 = 0 ... 4.
    terrain->terrainData()->SetHeights(4, 5, 3, 3, std::vector<float>(9, 0.9f));
    driver.Step();
    // World (-22, 2) is sample (5, 6), the middle of the patch, where 0.9 of 20 m gives 18.
    EXPECT_NEAR(GroundY(-22, 2), 3 + 18, 2e-3f);
    EXPECT_NEAR(GroundY(-22, 2), 3 + terrain->SampleHeight({-22, 0, 2}), 2e-3f);
    EXPECT_NEAR(GroundY(20, 40), farBefore, 1e-5f);
    EXPECT_EQ(c->shapeBuilds(), builds);
    EXPECT_EQ(terrain->gameObject()->GetComponents<HeightfieldCollider>().size(), 1u);
    // Several edits in one frame, one of them to the lowest height.
    terrain->terrainData()->SetHeights(30, 30, 3, 3, std::vector<float>(9, 0.0f));
    terrain->terrainData()->SetHeights(10, 20, 2, 1, {0.6f, 0.6f});
    driver.Step();
    // Comparing the whole field also covers the second edit, which no ray below visits, and shows
    // that neither edit of the frame was dropped.
    EXPECT_EQ(c->heights(), terrain->terrainData()->GetHeightsMetres());
    // This is 31.75 samples along both axes, inside the zeroed patch that reaches the last sample,
    // 32, so the ground is at the base height.
    EXPECT_NEAR(GroundY(31.5f, 53.5f), 3, 2e-3f);
    EXPECT_EQ(c->shapeBuilds(), builds);
}

TEST_F(ColliderFixture, ANewResolutionSetsTheWholeField) {
    terrain->terrainData()->SetHeightmapResolution(17);
    driver.Step();
    // Fetched after the step, so the check holds whether the component was kept or replaced.
    auto* c = terrain->GetComponent<HeightfieldCollider>();
    EXPECT_EQ(c->samplesX(), 17);
    EXPECT_NEAR(GroundY(0, 0), 3, 2e-3f); // all zero now
}
