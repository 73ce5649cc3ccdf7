// The safety net under the farm's border: what falls through the ground or off the edge comes back on
// the ground at the nearest point inside, standing still.
#include "FarmFixture.h"

#include "game/farm/WorldBounds.h"
#include "platform/physics/Layers.h"

using namespace farmtest;
using engine::Quaternion;
using engine::Vector3;

namespace {

class WorldBoundsFixture : public FarmFixture {
protected:
    WorldBounds* bounds = nullptr;
    void BuildWithBounds(const std::vector<TractorSpec>& specs) {
        Build(specs);
        bounds = gc->gameObject()->AddComponent<WorldBounds>();
        engine::GameObject::Find("Ground")->SetLayer(engine::Layers::Terrain);
        bounds->areaMin = {-50, 0, -50};
        bounds->areaMax = {50, 0, 50};
        Frame();
    }
};

TEST_F(WorldBoundsFixture, WhatFallsThroughComesBackOnTheGroundInside) {
    struct Case {
        const char* what;
        Vector3 placed;
        Vector3 expected; // where it should be just after the next physics step; y: on the ground
        bool moved;
    };
    const Case cases[] = {
        {"under the ground inside the area", {10, -5, 20}, {10, 0.5f, 20}, true},
        {"beyond the edge, fallen below the ground", {80, -30, -70}, {50, 0.5f, -50}, true},
        {"just under the surface, within the tolerance", {10, -1, 20}, {10, -1, 20}, false},
        {"above the ground beyond the edge: not yet fallen", {80, 3, 0}, {80, 3, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        BuildWithBounds({});
        engine::Rigidbody* body = Player()->GetComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        Player()->transform()->SetPosition(c.placed);
        body->SetVelocity({3, -20, 1});
        EXPECT_EQ(bounds->Catch(Player()->gameObject()), c.moved);
        const Vector3 p = Player()->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
        if (c.moved) {
            EXPECT_EQ(body->velocity(), Vector3::zero());
        }
    }
}

// Every physics step it watches the walking player and every vehicle in the list, parked or driven;
// a tumbling vehicle comes back upright on its heading.
TEST_F(WorldBoundsFixture, WatchesThePlayerAndEveryVehicle) {
    BuildWithBounds({TractorSpec{{0, 1, 10}}, TractorSpec{{5, 1, 10}}});
    auto* body = tractors[1]->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    tractors[1]->transform()->SetPositionAndRotation({5, -10, 10}, Quaternion::Euler(70, 30, 20));
    body->SetAngularVelocity({1, 2, 3});
    Player()->transform()->SetPosition({0, -10, 0});
    Frame();
    EXPECT_GT(Player()->transform()->position().y, 0.0f);
    const engine::Transform* t = tractors[1]->transform();
    EXPECT_NEAR(t->position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(t->up(), Vector3::up()), 0.0f, 0.01f);
    EXPECT_NEAR(t->eulerAngles().y, 30.0f, 0.01f);
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());

    // Driving: the character is gone and the driven vehicle is watched.
    DriveVehicle(0);
    tractors[0]->transform()->SetPosition({0, -10, 10});
    Frame();
    EXPECT_NEAR(tractors[0]->transform()->position().y, 0.5f, 1e-3f);
}

} // namespace
