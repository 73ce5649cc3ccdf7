// Copies of one mesh drawn alike go to the GPU as one instanced draw, and the frame's RenderStats
// count what the scene passes drew.
#include "platform/render/Culling.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "tests/platform/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// Sets up small scenes of boxes, runs a frame with Step and checks how many draws, instances and
// triangles were counted. Copy falls back to the one box mesh held here, so copies given the same
// material can share a draw, while Lit makes a new material object on each call. Sun adds a light
// with shadows; tests that skip it expect totals with no shadow draws in them. TearDown resets
// CullingSettings because the batching switch is static and would otherwise stay off for later
// tests.
struct BatchingFixture : RenderFixture {
    std::shared_ptr<Mesh> box = Meshes::Box({1, 1, 1});
    MeshRenderer* Copy(Vector3 at, std::shared_ptr<Material> m, std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* o = GameObject::Create("copy");
        o->SetPosition(at);
        o->AddComponent<MeshFilter>()->SetMesh(mesh ? std::move(mesh) : box);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    static std::shared_ptr<Material> Lit(Color c) {
        auto m = Material::Create("Standard");
        m->SetColor(c);
        return m;
    }
    void Sun() {
        GameObject* s = GameObject::Create("sun");
        s->SetRotation(Quaternion::Euler(50, 0, 0));
        s->AddComponent<Light>()->shadows = LightShadows::Hard;
    }
    void TearDown() override {
        CullingSettings::Reset();
        RenderFixture::TearDown();
    }
};

TEST_F(BatchingFixture, CopiesOfOneMeshThatLookAlikeDrawAsOneInstancedDraw) {
    auto red = Lit({1, 0, 0, 1});
    Copy({-2, 0, 10}, red);
    Copy({0, 0, 10}, red);
    MeshRenderer* third = Copy({2, 0, 10}, red);
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 1);
    EXPECT_EQ(rs->stats().instances, 3);
    // Triangles are counted for each instance, not each draw: a box has 12, so one draw of three
    // boxes gives 36.
    EXPECT_EQ(rs->stats().triangles, 3 * 12);
    // A copy of the material that nothing has changed still looks the same; a changed one does not.
    third->material();
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 1) << "an unchanged copy of the material";
    // Only third's own copy turns blue, so the two red boxes stay one instanced draw and the blue
    // one becomes a plain draw. Plain draws add nothing to instances, which is why that count
    // falls to 0 below once batching is switched off.
    third->material()->SetColor({0, 0, 1, 1});
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 2);
    EXPECT_EQ(rs->stats().instances, 2) << "the blue one is drawn on its own";
    CullingSettings::batchIdentical = false;
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 3);
    EXPECT_EQ(rs->stats().instances, 0);
}

TEST_F(BatchingFixture, TheInstancesAreWhereTheCopiesStandAndFollowThemEveryFrame) {
    auto red = Lit({1, 0, 0, 1});
    MeshRenderer* a = Copy({-2, 0, 10}, red);
    Copy({2, 0, 10}, red);
    a->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    a->transform()->SetLocalScale({1, 2, 1});
    Step();
    // The backend saw one instanced draw; its list holds both transforms, the rotated one first.
    ASSERT_EQ(rs->backend().lastInstanceUploads().size(), 1u);
    // The pointer is used again after the second Step, so the batch object has to outlive the
    // frame and keep the same copy in slot 0.
    const InstancedRenderer* batch = rs->backend().lastInstanceUploads()[0].renderer;
    ASSERT_EQ(batch->count(), 2);
    // Scale y of 2 takes (0, 1, 0) to (0, 2, 0), the turn about y leaves a point on that axis
    // where it is, and the position then gives (-2, 2, 10).
    EXPECT_TRUE(batch->GetMatrix(0).MultiplyPoint3x4({0, 1, 0}) == Vector3(-2, 2, 10));
    a->transform()->SetPosition({-3, 0, 10});
    Step();
    EXPECT_TRUE(batch->GetMatrix(0).GetPosition() == Vector3(-3, 0, 10));
}

TEST_F(BatchingFixture, ShadowsDrawEveryCopyOfAMeshTogetherWhateverItsMaterialAndEverySubmeshAtOnce) {
    Sun();
    Copy({-2, 0, 10}, Lit({1, 0, 0, 1}));
    Copy({0, 0, 10}, Lit({0, 1, 0, 1}));
    Copy({2, 0, 10}, Lit({0, 0, 1, 1}));
    auto twoParts = std::make_shared<Mesh>("tyre");
    twoParts->Append(*Meshes::Box({1, 1, 1}), Matrix4x4::identity(), true);
    twoParts->Append(*Meshes::Box({0.5f, 2, 0.5f}), Matrix4x4::identity(), true);
    MeshRenderer* tyre = Copy({0, 0, 14}, Lit({0.1f, 0.1f, 0.1f, 1}), twoParts);
    tyre->SetSharedMaterials({Lit({0.1f, 0.1f, 0.1f, 1}), Lit({0.8f, 0.8f, 0, 1})});
    Step();
    EXPECT_EQ(rs->stats().shadowDrawCalls, 2) << "the three boxes as one, the two-material part as one";
    // drawCalls includes the shadow draws, so the visible ones are the difference: 7 - 2 = 5.
    EXPECT_EQ(rs->stats().drawCalls - rs->stats().shadowDrawCalls, 5) << "seen: three colours, two submeshes";
}

TEST_F(BatchingFixture, AShadowOnlyRendererIsDrawnIntoTheShadowMapAndNowhereElse) {
    Sun();
    MeshRenderer* caster = Copy({0, 0, 10}, Lit({1, 1, 1, 1}));
    caster->shadowsOnly = true;
    Step();
    // The total equals the shadow count, so no draw is left over for the visible pass.
    EXPECT_EQ(rs->stats().drawCalls, 1);
    EXPECT_EQ(rs->stats().shadowDrawCalls, 1);
}

TEST_F(BatchingFixture, RenderStatsCountTheScenePassesAndLeaveTheOverlayOut) {
    Sun();
    Copy({0, 0, 10}, Lit({1, 1, 1, 1}), Meshes::Box({1, 1, 1}));
    Quad2D q;
    q.w = q.h = 10;
    Overlay2D::Get().Submit(q);
    Step();
    // The box is drawn once into the shadow map and once into the view: 2 draws and 2 * 12 = 24
    // triangles.
    EXPECT_EQ(rs->stats().drawCalls, 2);
    EXPECT_EQ(rs->stats().shadowDrawCalls, 1);
    EXPECT_EQ(rs->stats().triangles, 24);
    EXPECT_EQ(rs->stats().instances, 0);
    EXPECT_EQ(stats().drawCalls, 3) << "the backend's own count has the overlay quad too";
}

} // namespace
