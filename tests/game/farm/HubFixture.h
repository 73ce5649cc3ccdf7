#pragma once
// The scene controller without its scene: a "Canvas" with a GameController and only the UI objects a
// test adds, one stub vehicle in its vehicle list (the active one) and nothing else. The scene is built
// and never woken, so there is no player, no start-up and no frame: what a unit does to the scene
// controller's handles is all that happens.
#include "game/farm/GameController.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace farmtest {

class HubFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = world->CreateScene("Hub", 1, false);
        world->SetBuildTarget(scene);
        root = engine::UIFactory::CreateCanvas("Canvas")->gameObject();
        gc = root->AddComponent<GameController>();
        engine::GameObject* stub = engine::GameObject::Create("stubTractor");
        vehicle = stub->AddComponent<TractorController>();
        gc->tractorController.emplace_back(vehicle);
        gc->activeVehicleNumber = 0;
    }

    void TearDown() override { world->SetBuildTarget(nullptr); }

    engine::UIText* Label(const char* name) {
        return engine::UIFactory::CreateText(root, name, "", {0.5f, 0.5f}, {0, 0}, {200, 60});
    }
    engine::Image* Icon(const char* name) {
        return engine::UIFactory::CreateImage(root, name, {0.5f, 0.5f}, {0, 0}, {60, 60},
                                              engine::Color::white());
    }
    engine::GameObject* Button(const char* name) {
        return engine::UIFactory::CreateButton(root, name, name, {0.5f, 0.5f}, {0, 0}, {100, 60})
            ->gameObject();
    }
    // A hitch point for the stub vehicle's list, on an object of its own.
    engine::GameObject* HitchPoint(const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        engine::GameObject* point = engine::GameObject::Create("hitchPoint");
        point->SetParent(object, false);
        return point;
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::Scene* scene = nullptr;
    engine::GameObject* root = nullptr;
    GameController* gc = nullptr;
    TractorController* vehicle = nullptr;
};

} // namespace farmtest
