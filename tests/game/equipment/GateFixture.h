#pragma once
// A gate on the real engine, headless: a trigger box 6 m long (x), 8 m wide and 4 m high around the
// origin carrying the GateController, and its leaves as children of a gate node, each sliding 4 m
// along z. Movers are kinematic boxes moved by hand, so what the trigger sees is exactly where a test
// puts them. Frames run at 1/60 s; physics steps at 0.02 s.
#include "game/equipment/GateController.h"
#include "tests/support/StandInImplement.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gatetest {

// The gates only look for an implement controller's presence.
using TestImplement = farmtest::StandInImplement;

class GateFixture : public ::testing::Test {
protected:
    static constexpr engine::Vector3 kClosed{0, 1, 0};
    static constexpr engine::Vector3 kOpen{0, 1, 4};
    // Well outside the trigger: where movers wait and where they go to leave.
    static constexpr engine::Vector3 kOutside{20, 1, 0};

    // A gate with one leaf per travel time, every leaf from kClosed to kOpen.
    void BuildGate(std::vector<float> times) {
        using namespace engine;
        GameObject* gateNode = GameObject::Create("Gate");
        GameObject* volume = GameObject::Create("GateTrigger");
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize({6, 4, 8});
        box->SetCenter({0, 2, 0});
        box->SetIsTrigger(true);
        gc = volume->AddComponent<GateController>();
        for (size_t i = 0; i < times.size(); ++i) {
            GameObject* leaf = GameObject::Create("Leaf" + std::to_string(i));
            leaf->SetParent(gateNode, false);
            leaf->SetLocalPosition(kClosed);
            leaves.push_back(leaf);
            gc->gates.emplace_back(leaf, kClosed, kOpen, Vector3{0, 0, 0}, Vector3{0, 90, 0}, times[i]);
        }
    }

    // A kinematic 1 m box with this tag, waiting outside.
    engine::GameObject* Mover(const std::string& name, std::string_view tag = {}) {
        using namespace engine;
        GameObject* o = GameObject::Create(name);
        if (!tag.empty()) o->SetTag(tag);
        o->SetPosition(kOutside);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        o->AddComponent<BoxCollider>();
        return o;
    }

    // An implement as the content builds one: its controller on the root, its colliders on children.
    engine::GameObject* Implement(const std::string& name) {
        using namespace engine;
        GameObject* root = GameObject::Create(name);
        root->SetPosition(kOutside);
        auto* body = root->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        root->AddComponent<TestImplement>();
        for (float z : {-1.0f, 1.0f}) {
            GameObject* part = GameObject::Create(name + "Part");
            part->SetParent(root, false);
            part->SetLocalPosition({0, 0, z});
            part->AddComponent<BoxCollider>();
        }
        return root;
    }

    void Frame(int n = 1) { driver.Step(n); }
    void Seconds(float s) { driver.Run(s); }

    // How far leaf i is from closed (0) to open (1) along its travel.
    float Open(size_t i) const { return (leaves[i]->localPosition().z - kClosed.z) / (kOpen.z - kClosed.z); }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*world);
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
    GateController* gc = nullptr;
    std::vector<engine::GameObject*> leaves;
};

} // namespace gatetest
