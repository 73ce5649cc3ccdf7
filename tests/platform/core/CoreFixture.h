#pragma once
// A headless world stepped by hand at 60 frames a second, and a component that writes down every call.
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct CoreFixture : ::testing::Test {
    std::vector<std::string> log; // declared before the world: components still write to it while it goes
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
    void Step(int frames = 1) { driver.Step(frames); }
};

struct Recorder : engine::Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Note(const std::string& what) {
        if (log) log->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};
