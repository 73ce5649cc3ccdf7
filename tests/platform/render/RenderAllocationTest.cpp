// A steady frame of the render system allocates nothing, with its own instance lists for copies drawn
// alike, an occluder and the sun's shadow pass at work, while the copies move every frame.
#include "platform/render/Culling.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/CountingHeap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

TEST_F(RenderFixture, ASteadyFrameWithBatchedCopiesOccludersAndShadowsAllocatesNothing) {
    GameObject* s = GameObject::Create("sun");
    s->SetRotation(Quaternion::Euler(50, 0, 0));
    s->AddComponent<Light>()->shadows = LightShadows::Hard;
    auto mesh = Meshes::Box({1, 1, 1});
    auto lit = Material::Create("Standard");
    std::vector<Transform*> copies;
    for (int i = 0; i < 12; ++i) {
        GameObject* o = GameObject::Create("copy");
        o->SetPosition({i * 1.5f - 8, 0, 12 + (i % 3) * 6.0f});
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(i % 4 ? lit : Material::Create("Standard"));
        copies.push_back(o->transform());
    }
    GameObject* wall = GameObject::Create("wall");
    wall->SetPosition({0, 0, 16});
    wall->AddComponent<Occluder>()->box = Bounds({0, 0, 0}, {4, 4, 1});
    Step(5);
    const uint64_t allocations = countingheap::AllocationsDuring([&] {
        for (int f = 0; f < 60; ++f) {
            for (Transform* t : copies)
                t->SetPosition(t->position() + Vector3{0, 0, f % 2 ? 0.01f : -0.01f});
            Step();
        }
    });
    EXPECT_GT(rs->stats().instances, 0) << "the copies went as instanced draws";
    EXPECT_EQ(allocations, 0u);
}

} // namespace
