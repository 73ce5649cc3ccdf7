#pragma once
// A headless world with a physics world, stepped by hand at 60 frames a second, and helpers that build
// small vehicles the way a template does: fields set first, then the objects wake.
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct VariantsFixture : ::testing::Test {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*world);
    engine::ManualDriver driver{*world, 1.0f / 60.0f};

    void Step(int frames = 1) { driver.Step(frames); }

    // A child object of parent (or a root when parent is null), active unless asked otherwise.
    static engine::GameObject* Node(const std::string& name, engine::GameObject* parent, bool active = true) {
        engine::GameObject* o = engine::GameObject::Create(name);
        if (parent) o->SetParent(parent, false);
        o->SetActive(active);
        return o;
    }
};
