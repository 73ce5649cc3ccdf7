#pragma once
// A headless world with real Bullet physics, stepped one 0.02 s physics step at a time.
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A 5 t, 4 m body on four wheels of radius 0.6 m (mounts 1 m above the body's origin), or a 2 t
// trailer on two wheels behind its middle.
struct TestVehicle {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    std::vector<engine::WheelPhysics*> wheels;

    void Drive(float motor, float brake, float steer = 0) {
        for (engine::WheelPhysics* w : wheels) {
            w->MotorTorque = motor;
            w->BrakeTorque = brake;
            w->SteerAngle = w->transform()->localPosition().z > 0 ? steer : 0;
        }
    }
};

struct PhysicsFixture : ::testing::Test {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*world);
    engine::ManualDriver driver{*world, 0.02f};

    // Runs frames until n more physics steps have happened.
    void Steps(int n) {
        uint64_t target = physics->stepCount() + static_cast<uint64_t>(n);
        while (physics->stepCount() < target)
            driver.Step();
    }
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    // A static slab whose top face is the plane through origin with the given rotation.
    engine::GameObject* Ground(engine::Vector3 origin = {0, 0, 0}, engine::Quaternion rotation = {},
                               float size = 400) {
        engine::GameObject* g = engine::GameObject::Create("ground");
        g->SetPositionAndRotation(origin, rotation);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize({size, 1, size});
        box->SetCenter({0, -0.5f, 0});
        return g;
    }

    TestVehicle Vehicle(engine::Vector3 position, engine::Quaternion rotation = {}, bool trailer = false) {
        using namespace engine;
        TestVehicle v;
        v.root = GameObject::Create(trailer ? "trailer" : "vehicle");
        v.root->SetPositionAndRotation(position, rotation);
        auto* box = v.root->AddComponent<BoxCollider>();
        box->SetSize({2.2f, 1.0f, 4.0f});
        box->SetCenter({0, 1.2f, 0});
        v.body = v.root->AddComponent<Rigidbody>();
        v.body->SetMass(trailer ? 2000.0f : 5000.0f);
        v.body->SetCenterOfMass({0, 0.8f, 0});
        v.body->SetSolverIterations(20);
        for (int i = 0; i < (trailer ? 2 : 4); ++i) {
            GameObject* w = GameObject::Create("wheel");
            w->SetParent(v.root, false);
            float z = trailer ? -0.5f : (i < 2 ? 1.5f : -1.5f);
            w->SetLocalPosition({i % 2 ? 1.1f : -1.1f, 1.0f, z});
            auto* wp = w->AddComponent<WheelPhysics>();
            wp->Radius = 0.6f;
            wp->suspensionDistance = 0.3f;
            wp->suspensionSpring = 150000;
            wp->suspensionDamper = 15000;
            v.wheels.push_back(wp);
        }
        return v;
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
