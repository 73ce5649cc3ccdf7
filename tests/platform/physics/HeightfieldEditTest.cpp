// Editing a heightfield's samples in place: rays see the new heights where they changed and the old
// ones elsewhere, and the shape is built again only when a height leaves its range.
#include "PhysicsFixture.h"

#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {
// 65 x 65 samples, one metre apart, flat at 1 m: Bullet's ray accelerator groups them in chunks of
// 16 cells, so an edit must refresh the right chunks' height ranges or rays skip it.
struct HeightfieldEdit : PhysicsFixture {
    static constexpr int kSamples = 65;
    HeightfieldCollider* field = nullptr;

    void SetUp() override {
        GameObject* t = GameObject::Create("terrain");
        t->SetLayer(Layers::Terrain);
        field = t->AddComponent<HeightfieldCollider>();
        field->SetHeightRange(0, 20);
        field->SetHeights(kSamples, kSamples, std::vector<float>(kSamples * kSamples, 1.0f), {64, 0, 64});
        EXPECT_NEAR(GroundAt(30, 30), 1.0f, 2e-3f); // built
    }
    // Straight down, and along a slant that crosses many cells towards the same point: Bullet walks a
    // long ray through the accelerator's chunks (a vertical one looks at its cell only), so the slant
    // must stop where the surface, walked in small steps, first rises above it.
    float GroundAt(float x, float z) const {
        RaycastHit down, slant;
        if (!Physics::Raycast({x, 100, z}, Vector3::down(), 200, down)) return NAN;
        // Aimed a little below the surface, so it crosses it rather than grazing it.
        const Vector3 from{x - 40, down.point.y + 60, z - 25};
        const Vector3 dir = (Vector3{x, down.point.y - 0.3f, z} - from).normalized();
        float expected = NAN;
        for (float t = 0; t < 120; t += 0.005f) {
            const Vector3 p = from + dir * t;
            if (p.x >= 0 && p.z >= 0 && p.x <= 64 && p.z <= 64 && p.y <= field->HeightAt(p.x, p.z)) {
                expected = t;
                break;
            }
        }
        const bool hit = Physics::Raycast(from, dir, 120, slant);
        EXPECT_TRUE(hit) << "slanted ray towards " << x << ", " << z;
        if (hit) {
            EXPECT_NEAR(slant.distance, expected, 0.02f) << "slanted ray towards " << x << ", " << z;
        }
        return down.point.y;
    }
};
} // namespace

// Each case raises a block of samples to 9 m and looks at a point on or beside the raised block (the
// CPU copy of the surface gives the height there) and one beyond its reach. Samples on the
// accelerator's chunk frontiers (16, 32, 48) belong to two chunks: a point in the cell left of a
// raised sample 16 lies in the chunk before it.
TEST_F(HeightfieldEdit, RaysSeeTheEditedSamplesAndTheOldHeightsElsewhere) {
    struct Case {
        const char* what;
        int x, z, w, h;
        float onX, onZ, offX, offZ;
    };
    const Case cases[] = {
        {"inside one chunk", 4, 4, 3, 3, 5, 5, 20, 20},
        {"a frontier sample, seen from the chunk before", 16, 16, 2, 2, 15.8f, 16.5f, 19, 16},
        {"a frontier sample, seen from the chunk after", 32, 8, 1, 1, 32.3f, 8.2f, 30, 8},
        {"across a frontier", 30, 40, 5, 2, 33.7f, 40.5f, 30, 50},
        {"the far corner", 62, 62, 3, 3, 63.5f, 63.5f, 60, 60},
        {"partly off the field", 60, -2, 10, 4, 62, 0.5f, 63, 5},
    };
    const int builds = field->shapeBuilds();
    for (const Case& c : cases) {
        field->SetHeights(kSamples, kSamples, std::vector<float>(kSamples * kSamples, 1.0f), {64, 0, 64});
        ASSERT_NEAR(GroundAt(c.onX, c.onZ), 1.0f, 2e-3f) << c.what;
        const int before = field->shapeBuilds();
        field->SetHeightsRegion(c.x, c.z, c.w, c.h, std::vector<float>(size_t(c.w) * c.h, 9.0f));
        const float raised = field->HeightAt(c.onX, c.onZ);
        EXPECT_GT(raised, 5.0f) << c.what;
        EXPECT_NEAR(GroundAt(c.onX, c.onZ), raised, 2e-3f) << c.what;
        EXPECT_NEAR(GroundAt(c.offX, c.offZ), 1.0f, 2e-3f) << c.what;
        EXPECT_EQ(field->shapeBuilds(), before) << c.what << ": edited in place";
    }
    EXPECT_GT(field->shapeBuilds(), builds); // the whole-field resets did build
}

TEST_F(HeightfieldEdit, ABlockBeyondTheRangeBuildsTheShapeWithAWiderRange) {
    const int before = field->shapeBuilds();
    field->SetHeightsRegion(10, 10, 2, 2, {30, 30, 30, 30});
    EXPECT_NEAR(GroundAt(10.5f, 10.5f), 30.0f, 2e-3f);
    EXPECT_NEAR(GroundAt(40, 40), 1.0f, 2e-3f);
    EXPECT_EQ(field->shapeBuilds(), before + 1);
    EXPECT_GE(field->maxHeight(), 30.0f);
    field->SetHeightsRegion(50, 50, 1, 1, {-4});
    EXPECT_NEAR(GroundAt(50, 50), -4.0f, 2e-3f);
    EXPECT_NEAR(GroundAt(10.5f, 10.5f), 30.0f, 2e-3f);
}

TEST_F(HeightfieldEdit, BadRegionsLeaveTheFieldAsItWas) {
    const std::vector<float> before = field->heights();
    field->SetHeightsRegion(100, 100, 2, 2, {5, 5, 5, 5}); // wholly off the field
    field->SetHeightsRegion(3, 3, 0, 2, {});               // empty
    EXPECT_EQ(field->heights(), before);
    field->SetHeightsRegion(3, 3, 1, 1, {NAN}); // read as 0, not passed to Bullet
    EXPECT_NEAR(GroundAt(3, 3), 0.0f, 2e-3f);
    // Too few values, or a field with no heights yet, are a caller's mistake:
    // tests/platform/EngineMisuseTest.cpp.
}
