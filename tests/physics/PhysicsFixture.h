#pragma once
// A headless world with real Bullet physics, stepped one 0.02 s physics step at a time.
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <memory>

struct PhysicsFixture : ::testing::Test {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*world);
    engine::ManualDriver driver{*world, 0.02f};

    // Runs frames until n more physics steps have happened.
    void Steps(int n) {
        uint64_t target = physics->stepCount() + static_cast<uint64_t>(n);
        while (physics->stepCount() < target) driver.Step();
    }
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    // A static slab whose top face is the plane through origin with the given rotation.
    engine::GameObject* Ground(engine::Vector3 origin = {0, 0, 0}, engine::Quaternion rotation = {}, float size = 400) {
        engine::GameObject* g = engine::GameObject::Create("ground");
        g->SetPositionAndRotation(origin, rotation);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize({size, 1, size});
        box->SetCenter({0, -0.5f, 0});
        return g;
    }

    engine::Rigidbody* Box(engine::Vector3 position, engine::Vector3 size = {1, 1, 1}, float mass = 1) {
        engine::GameObject* o = engine::GameObject::Create("box");
        o->SetPosition(position);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
};
