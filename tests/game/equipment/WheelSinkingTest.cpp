// Wheels sinking into worked ground and coming back out of it.
#include "GroundFixture.h"

#include "game/equipment/WheelColliderExtension.h"

#include <cmath>
#include <string>

namespace equipmenttest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::WheelPhysics;

class WheelSinking : public GroundFixture {
protected:
    // The base of the expected ratings: 20000 * 0.86 = 17200 at the plough target and 20000 /
    // 0.86, about 23256, at the cultivator target.
    static constexpr float kLoad = 20000.0f;

    // A free wheel over the middle of the terrain with the sinking component, woken with its scene
    // values set (the way a template wakes it), standing on the ground.
    WheelColliderExtension* SinkingWheel(float radius, bool support = true, Vector3 at = {8, 0.05f, 8}) {
        mount = GameObject::Create("Wheel");
        mount->SetActive(false);
        mount->SetPosition(at);
        wheel = FreeWheel(mount, radius);
        wheel->MaxLoad = kLoad;
        auto* sink = mount->AddComponent<WheelColliderExtension>();
        sink->supportWheelSink = support;
        mount->SetActive(true);
        // It comes down from full extension onto the ground in the first step; the second starts from
        // there, so a test's first step travels nothing.
        Frame(2);
        return sink;
    }

    // Moves the mount by d now; the sinking step sees that travel one step later.
    void Move(Vector3 d) { mount->SetPosition(mount->position() + d); }

    // Both pointers follow the latest wheel only. A further SinkingWheel call overwrites them
    // without destroying the earlier mount, so looping tests that need a clean scene destroy it
    // first.
    GameObject* mount = nullptr;
    WheelPhysics* wheel = nullptr;
};

TEST_F(WheelSinking, TargetsFollowTheFullRadius) {
    struct Case {
        float radius, plough, cultivator;
    };
    // Above 0.3 the plough takes 6 cm off, at or below it a fifth; above 0.25 the cultivator takes 4 cm
    // off, at or below it 16 %. Never deeper than the clearance of what a vehicle carries: a wheel sunk
    // deeper let a working tractor's plough drag its lifted legs through the soil.
    const Case cases[] = {
        {0.5f, 0.44f, 0.46f}, {0.3f, 0.24f, 0.26f},  {0.31f, 0.25f, 0.27f},
        {0.25f, 0.2f, 0.21f}, {0.95f, 0.89f, 0.91f}, {0.72f, 0.66f, 0.68f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        WheelColliderExtension* sink = SinkingWheel(c.radius);
        EXPECT_FLOAT_EQ(sink->radius, c.radius);
        EXPECT_FLOAT_EQ(sink->loadRating, kLoad);
        EXPECT_NEAR(sink->targetRadiusAcre, c.plough, 1e-6f);
        EXPECT_NEAR(sink->targetRadiusCultivator, c.cultivator, 1e-6f);
        EXPECT_EQ(sink->wheelCollider.get(), wheel);
    }
}

TEST_F(WheelSinking, RemovesItselfWithoutALiveTerrainOrWhenSwitchedOff) {
    struct Case {
        const char* what;
        bool registered, destroyTerrain, support, kept;
    };
    const Case cases[] = {
        {"terrain registered", true, false, true, true},
        {"switched off for this wheel", true, false, false, false},
        {"no terrain registered yet", false, false, true, false},
        {"registered terrain destroyed", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        BuildTerrain();
        if (!c.registered) TerrainDatas::terrain.Reset(nullptr);
        if (c.destroyTerrain) {
            engine::Destroy(terrainObject);
            Frame();
        }
        SinkingWheel(0.5f, c.support);
        Paint(kPloughed);
        SpinTo(wheel, 100);
        Frame(5);
        EXPECT_EQ(mount->GetComponent<WheelColliderExtension>() != nullptr, c.kept);
        // Once removed it stays removed, even with a terrain registered again.
        if (!c.kept) {
            EXPECT_FLOAT_EQ(wheel->Radius, 0.5f) << "a removed component never sinks its wheel";
            BuildTerrain(); // a live terrain, registered afresh
            Paint(kPloughed);
            Frame(5);
            EXPECT_EQ(mount->GetComponent<WheelColliderExtension>(), nullptr);
            EXPECT_FLOAT_EQ(wheel->Radius, 0.5f);
        }
    }
}

TEST_F(WheelSinking, SinksWithTheTurningPaceCappedAtAHundredRpm) {
    struct Case {
        float rpm;
        float perSecond;
    };
    const Case cases[] = {{100, 0.7f}, {150, 0.7f}, {-120, 0.7f}, {50, 0.35f}, {10, 0.07f}, {0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        SinkingWheel(0.5f);
        SpinTo(wheel, c.rpm); // on unworked ground the full-size wheel stays as it is
        EXPECT_FLOAT_EQ(wheel->Radius, 0.5f);
        Paint(kPloughed);
        Frame(4); // 0.08 s: not yet down to 0.44 even at the fastest
        EXPECT_NEAR(wheel->Radius, 0.5f - c.perSecond * 0.08f, 1e-4f);
        EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad) << "the load rating changes only at the target";
        Paint(kUnworked);
        engine::Destroy(mount);
        Frame();
    }
}

TEST_F(WheelSinking, StopsExactlyAtThePloughTargetWithTheSunkLoadRating) {
    SinkingWheel(0.5f);
    SpinTo(wheel, 100);
    Paint(kPloughed);
    Frame(4); // 0.056 off, not yet at the target
    EXPECT_NEAR(wheel->Radius, 0.444f, 1e-5f);
    EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad);
    Frame(); // 0.1 s would take 0.07 off: it lands on the target on the 5th step
    EXPECT_FLOAT_EQ(wheel->Radius, 0.44f);
    EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad * 0.86f);
    Frame(10);
    EXPECT_FLOAT_EQ(wheel->Radius, 0.44f);
    EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad * 0.86f);
}

TEST_F(WheelSinking, FromPloughedOntoCultivatedGroundItRisesToTheCultivatorTarget) {
    SinkingWheel(0.5f);
    SpinTo(wheel, 100);
    Paint(kPloughed);
    Frame(20);
    ASSERT_FLOAT_EQ(wheel->Radius, 0.44f);
    Paint(kCultivated);
    Frame();
    EXPECT_NEAR(wheel->Radius, 0.44f + 0.014f, 1e-5f) << "rises at the turning pace too";
    EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad * 0.86f);
    Frame();
    EXPECT_FLOAT_EQ(wheel->Radius, 0.46f);
    EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad / 0.86f);
}

TEST_F(WheelSinking, AStandingWheelKeepsItsRadius) {
    struct Case {
        const char* what;
        Color ground;
        float radius;
    };
    const Case cases[] = {
        {"full size on ploughed ground", kPloughed, 0.5f},
        {"sunk on unworked ground", kUnworked, 0.29f},
        {"sunk on cultivated ground", kCultivated, 0.29f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SinkingWheel(0.5f);
        Paint(c.ground);
        // Set after waking, so the component still holds 0.5 as the full radius and sees this
        // wheel as sunk.
        wheel->Radius = c.radius;
        Frame(25);
        EXPECT_FLOAT_EQ(wheel->Radius, c.radius);
        engine::Destroy(mount);
        Frame();
    }
}

TEST_F(WheelSinking, RecoversByTheDistanceTravelledCappedAtSeventyASecond) {
    struct Case {
        float perStep; // metres the wheel travels in one step
        float growth;  // radius gained in that step
    };
    const Case cases[] = {{0.05f, 15 * 0.05f * 0.02f}, {0.2f, 15 * 0.2f * 0.02f}, {6.0f, 70 * 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perStep);
        SinkingWheel(0.5f, true, {1, 0.05f, 8});
        Frame();
        wheel->Radius = 0.29f;
        wheel->MaxLoad = kLoad * 0.86f;
        Move({c.perStep, 0, 0});
        Frame();
        const float before = wheel->Radius;
        Frame();
        EXPECT_NEAR(wheel->Radius - before, c.growth, 1e-5f);
        engine::Destroy(mount);
        Frame();
    }
}

TEST_F(WheelSinking, PassesTheFullRadiusThenSnapsBackWithTheFullLoadRating) {
    SinkingWheel(0.5f, true, {1, 0.05f, 8});
    Frame();
    wheel->Radius = 0.49f;
    wheel->MaxLoad = kLoad * 0.86f;
    Move({0.1f, 0, 0});
    Frame(2);
    EXPECT_NEAR(wheel->Radius, 0.49f + 0.03f, 1e-5f) << "no clamp on the way up";
    EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad * 0.86f);
    Frame();
    EXPECT_FLOAT_EQ(wheel->Radius, 0.5f);
    EXPECT_FLOAT_EQ(wheel->MaxLoad, kLoad);
}

TEST_F(WheelSinking, WithoutTerrainUnderItTheWheelKeepsWhateverRadiusItHad) {
    struct Case {
        const char* what;
        Vector3 at;
        bool road;
    };
    const Case cases[] = {
        {"in the air", {8, 3.0f, 8}, false},
        {"beyond the terrain's edge", {20, 0.5f, 8}, false},
        {"on a road on the terrain layer", {8, 0.5f, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* road = nullptr;
        if (c.road) {
            road = GameObject::Create("Road");
            road->SetLayer(engine::Layers::Terrain);
            // The box is 0.2 high, so its top lies at 0.2, above the terrain's 0. The layer
            // matches, yet the surface under the wheel is not the terrain.
            road->SetPosition({8, 0.1f, 8});
            road->AddComponent<engine::BoxCollider>()->SetSize({4, 0.2f, 4});
        }
        SinkingWheel(0.5f, true, c.at);
        Paint(kPloughed);
        SpinTo(wheel, 100);
        // Between the plough target of 0.29 and the full 0.5, so a change either way would show.
        wheel->Radius = 0.4f;
        Frame(10);
        EXPECT_FLOAT_EQ(wheel->Radius, 0.4f);
        engine::Destroy(mount);
        if (road) engine::Destroy(road);
        Frame();
    }
}

TEST_F(WheelSinking, WithoutAFieldStateTextureTheGroundCannotBeReadAndNothingChanges) {
    SinkingWheel(0.5f);
    SpinTo(wheel, 100);
    // Only the texture goes; the terrain stays registered, so the component remains and has to
    // step without a map.
    TerrainDatas::detailMap1.reset();
    Frame(10);
    EXPECT_FLOAT_EQ(wheel->Radius, 0.5f);
}

TEST_F(WheelSinking, OnlyFieldTexelsAboveHalfAlphaCountAsWorked) {
    struct Case {
        const char* what;
        Color texel;
        float after; // radius after 0.04 s at 100 rpm from full size
    };
    const Case cases[] = {
        {"ploughed", kPloughed, 0.472f},
        {"red at alpha 0.5", {1, 0, 0, 0.5f}, 0.5f},
        {"red just above alpha 0.5", {1, 0, 0, 0.51f}, 0.472f},
        {"green at alpha 0.5", {0, 1, 0, 0.5f}, 0.5f},
        {"cultivated", kCultivated, 0.472f},
        {"red at 0.5 only", {0.5f, 0, 0, 1}, 0.5f},
        {"sown", kSown, 0.5f},
        {"planted rows", kPlanted, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SinkingWheel(0.5f);
        SpinTo(wheel, 100);
        Paint(c.texel);
        Frame(2);
        EXPECT_NEAR(wheel->Radius, c.after, 1e-4f);
        Paint(kUnworked);
        engine::Destroy(mount);
        Frame();
    }
}

} // namespace
} // namespace equipmenttest
