// What the renderer leaves out before a backend sees it: parts wholly behind an occluder box, shadow
// casters too small or too far for their shadow to show or whose shadow cannot reach the view.
#include "platform/render/Culling.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "tests/platform/render/RenderFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Bounds Box(Vector3 centre, Vector3 size) {
    return Bounds(centre, size);
}

// A wall 10 wide, 6 high, 2 deep, its near face at z 9, seen from the origin at eye height.
const Bounds kWall = Box({0, 3, 10}, {10, 6, 2});
const Vector3 kEye{0, 1.7f, 0};

struct OcclusionCase {
    const char* what;
    Bounds target;
    bool hidden;
};

TEST(Occlusion, OnlyWhatIsWhollyBehindTheBoxIsHidden) {
    const OcclusionCase cases[] = {
        {"small, straight behind", Box({0, 1, 20}, {1, 1, 1}), true},
        {"wide but within the wall's shadow", Box({0, 1, 14}, {6, 1.5f, 1}), true},
        {"one corner past the wall's side", Box({10.6f, 1, 20}, {1, 1, 1}), false},
        {"tall enough to show over the top", Box({0, 14, 30}, {1, 8, 1}), false},
        {"between the eye and the wall", Box({0, 1, 5}, {1, 1, 1}), false},
        {"reaching into the wall", Box({0, 1, 11}, {1, 1, 1}), false},
        {"beside the eye, not behind the wall at all", Box({20, 1, 0}, {1, 1, 1}), false},
    };
    for (const OcclusionCase& c : cases)
        EXPECT_EQ(Culling::Occludes(kWall, kEye, c.target), c.hidden) << c.what;
}

TEST(Occlusion, AnEyeLevelWithTheWallOnEveryAxisSeesPastIt) {
    // Standing inside the wall's footprint on x and z (on the roof, say), nothing is behind it.
    EXPECT_FALSE(Culling::Occludes(kWall, {0, 8, 10}, Box({0, 1, 20}, {1, 1, 1})));
    EXPECT_TRUE(
        Culling::HiddenBehindAny({Box({50, 0, 0}, {1, 1, 1}), kWall}, kEye, Box({0, 1, 20}, {1, 1, 1})));
    EXPECT_FALSE(Culling::HiddenBehindAny({}, kEye, Box({0, 1, 20}, {1, 1, 1})));
}

struct ShadowCase {
    const char* what;
    Bounds caster;
    float shadowDistance;
    bool casts;
};

TEST(ShadowCasterCulling, SmallCastersStopCastingSoonerThanBigOnesAndNoneCastPastTheShadowDistance) {
    CullingSettings::Reset();
    const ShadowCase cases[] = {
        {"a 1 m part at 20 m", Box({0, 0, 20}, {1, 1, 1}), 80, true},
        {"a 1 m part at 70 m", Box({0, 0, 70}, {1, 1, 1}), 80, true},
        {"a 0.1 m part at 20 m", Box({0, 0, 20}, {0.1f, 0.1f, 0.1f}), 80, false},
        {"a 0.1 m part at 4 m", Box({0, 0, 4}, {0.1f, 0.1f, 0.1f}), 80, true},
        {"a barn past the shadow distance", Box({0, 0, 100}, {14, 7, 22}), 80, false},
        {"the camera inside a caster", Box({0, 0, 0}, {0.01f, 0.01f, 0.01f}), 80, true},
    };
    for (const ShadowCase& c : cases)
        EXPECT_EQ(Culling::CastsShadow({0, 0, 0}, c.caster, c.shadowDistance), c.casts) << c.what;
    CullingSettings::shadowCasterCulling = false;
    EXPECT_TRUE(Culling::CastsShadow({0, 0, 0}, Box({0, 0, 100}, {0.1f, 0.1f, 0.1f}), 80));
    CullingSettings::Reset();
}

TEST(ShadowCasterCulling, ACasterCountsWhenItsShadowCanReachTheView) {
    CullingSettings::Reset();
    // Looking along +z from the origin; the sun shines along +x and downwards.
    const Matrix4x4 view = Matrix4x4::TRS({0, 1.7f, 0}, Quaternion::identity(), Vector3::one()).inverse();
    const Frustum f = Frustum::FromMatrix(Matrix4x4::Perspective(60, 1.6f, 0.1f, 100) * view);
    const Vector3 sun = Vector3{1, -0.5f, 0}.normalized();
    struct Case {
        const char* what;
        Bounds caster;
        bool counts;
    };
    const Case cases[] = {
        {"in view", Box({0, 1, 20}, {1, 2, 1}), true},
        {"off to the left, its shadow falling across the view", Box({-25, 2, 20}, {1, 4, 1}), true},
        {"off to the right, its shadow falling away", Box({25, 2, 20}, {1, 4, 1}), false},
        {"behind the camera", Box({0, 2, -20}, {1, 4, 1}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Culling::ShadowInView(f, c.caster, sun, Culling::ShadowReach(c.caster, sun, 80)), c.counts)
            << c.what;
}

TEST_F(RenderFixture, AnOccluderTurnedOffTheAxesHidesNothing) {
    GameObject* o = GameObject::Create("barn");
    auto* occluder = o->AddComponent<Occluder>();
    occluder->box = Bounds({0, 0, 0}, {2, 4, 6});
    o->SetPosition({10, 0, 0});
    Bounds b;
    o->SetRotation(Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(occluder->WorldBox(b));
    EXPECT_NEAR(b.size().x, 6, 1e-4f); // a quarter turn swaps the sides
    EXPECT_NEAR(b.size().z, 2, 1e-4f);
    o->SetRotation(Quaternion::Euler(0, 30, 0));
    EXPECT_FALSE(occluder->WorldBox(b));
}

// The camera looks along +z from the origin; a wall 8 m ahead hides a box 20 m ahead.
struct OccludedScene : RenderFixture {
    MeshRenderer* wall = nullptr;
    MeshRenderer* behind = nullptr;
    void SetUp() override {
        RenderFixture::SetUp();
        CullingSettings::Reset();
        auto m = Material::Create("Standard");
        wall = AddBox({0, 0, 8}, m);
        wall->transform()->SetLocalScale({6, 6, 1});
        wall->gameObject()->AddComponent<Occluder>()->box = Bounds({0, 0, 0}, {1, 1, 1});
        behind = AddBox({0, 0, 20}, m);
    }
    void TearDown() override {
        CullingSettings::Reset();
        RenderFixture::TearDown();
    }
};

TEST_F(OccludedScene, WhatStandsBehindAnOccluderIsNotDrawnTillTheCameraSeesPastIt) {
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 1) << "the wall alone";
    camera->transform()->SetPosition({6, 0, 0}); // from the side, past the wall's edge
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 2);
    camera->transform()->SetPosition({0, 0, 0});
    CullingSettings::occlusion = false;
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 2);
}

TEST_F(OccludedScene, CropChunksBehindAnOccluderAreNotSubmittedEither) {
    auto* chunk = GameObject::Create("chunk")->AddComponent<InstancedRenderer>();
    chunk->mesh = Meshes::CrossQuads(0.4f, 0.8f);
    chunk->material = Material::Create("Custom/InstancedCrop");
    for (int i = 0; i < 10; ++i)
        chunk->Add({i * 0.3f - 1.5f, 0, 25}, Quaternion::identity(), Vector3::one());
    Step();
    EXPECT_EQ(rs->stats().instances, 0);
    chunk->Add({12, 0, 25}, Quaternion::identity(), Vector3::one()); // the chunk now reaches past the wall
    Step();
    EXPECT_EQ(rs->stats().instances, 11);
}

} // namespace
