// What a wheel may stand on: a light body under a wheel is either ground (it takes the suspension's
// reaction) or, on a layer the wheel leaves out, nothing at all.
#include "PhysicsFixture.h"

#include "platform/physics/Layers.h"

#include <algorithm>
#include <iterator>

using namespace engine;

TEST_F(PhysicsFixture, WheelStandsOnlyOnItsGroundLayers) {
    struct Case {
        const char* what;
        int layer;             // of the light body under the wheel
        uint32_t groundLayers; // of every wheel
        bool pushed;
    };
    const uint32_t defaults = WheelPhysics{}.groundLayers;
    const Case cases[] = {
        {"a walking character, by default", Layers::Player, defaults, false},
        {"a crate on the default layer", Layers::Default, defaults, true},
        {"a crate on a layer the content leaves out", Layers::Implement, ~(1u << Layers::Implement), false},
    };
    // The three vehicles stand side by side on one ground.
    Ground();
    std::vector<TestVehicle> vehicles;
    for (size_t i = 0; i < std::size(cases); ++i) {
        vehicles.push_back(Vehicle({static_cast<float>(i) * 20.0f, 0.3f, 0}));
        for (WheelPhysics* w : vehicles.back().wheels)
            w->groundLayers = cases[i].groundLayers;
        vehicles.back().Drive(0, 1000);
    }
    Seconds(2);

    // A 1.5 kg box slipped under each vehicle's rear wheel, inside the reach of its ray.
    std::vector<Rigidbody*> boxes;
    std::vector<Vector3> placed;
    for (size_t i = 0; i < std::size(cases); ++i) {
        placed.push_back(vehicles[i].wheels[2]->groundPoint() + Vector3{0, 0.2f, 0});
        boxes.push_back(Box(placed.back(), {0.4f, 0.4f, 0.4f}, 1.5f));
        boxes.back()->gameObject()->SetLayer(cases[i].layer);
    }
    std::vector<float> fastest(std::size(cases), 0.0f);
    std::vector<bool> stoodOn(std::size(cases), false);
    for (int step = 0; step < 25; ++step) {
        Steps(1);
        for (size_t i = 0; i < boxes.size(); ++i) {
            fastest[i] = std::max(fastest[i], boxes[i]->velocity().magnitude());
            if (vehicles[i].wheels[2]->groundCollider() == boxes[i]->GetComponent<Collider>())
                stoodOn[i] = true;
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stoodOn[i], c.pushed);
        if (c.pushed) {
            EXPECT_GT(fastest[i], 3.0f);
        } else {
            EXPECT_LT(fastest[i], 0.5f);
            EXPECT_LT((boxes[i]->position() - placed[i]).magnitude(), 0.05f);
        }
    }
}
