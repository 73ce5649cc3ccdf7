#pragma once
// A small drivable vehicle on the real engine, headless: a 5 t box body on four wheels (front pair
// steering) on a flat box ground, with one motor variant, two cameras, sounds, lamps and gauges.
// Frames run at 1/60 s; physics steps at 0.02 s. Built in VehicleFixture.cpp.
#include "game/vehicles/TractorController.h"
#include "game/configurations/MotorConfigurations.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct VehicleFixture : ::testing::Test {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*world);
    engine::ManualDriver driver{*world, 1.0f / 60.0f};

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    TractorController* tc = nullptr;
    MotorConfigurations* motor = nullptr;
    std::vector<engine::WheelPhysics*> wheelPhysics; // front left, front right, rear left, rear right
    engine::GameObject* outdoorCam = nullptr;
    engine::GameObject* indoorCam = nullptr;
    engine::GameObject* cameraTarget = nullptr;
    // The outdoor camera's rest offset from its target, in the target's frame.
    const engine::Vector3 cameraRest{0, 2, -8};
    engine::GameObject* exhaust = nullptr;
    engine::GameObject* lamp = nullptr;
    engine::MeshRenderer* lampGlass = nullptr;
    engine::MeshRenderer* brakeLamp = nullptr;
    engine::GameObject* steeringWheelNode = nullptr;
    engine::GameObject* flap = nullptr;
    engine::GameObject* needle = nullptr;
    engine::AudioSource* startSound = nullptr;
    engine::AudioSource* stopSound = nullptr;
    engine::AudioSource* idleSound = nullptr;
    engine::AudioSource* loadSound = nullptr;

    void Step(int frames = 1) { driver.Step(frames); }
    void Seconds(float s) { driver.Run(s); }

    engine::GameObject* Ground();
    static std::shared_ptr<engine::AudioClip> Clip(float seconds);
    engine::GameObject* Child(engine::GameObject* parent, const char* name,
                              engine::Vector3 local = {0, 0, 0});
    // The fixture's one motor variant. The default minMagnitude is negative: the reverse cap times the
    // (negative) throttle comes out positive.
    static MotorConfiguration Motor(int hp = 100, float accelerateSpeed = 5000.0f, float maxMagnitude = 4.0f,
                                    float minMagnitude = -2.0f, float brakeTorque = 3000.0f) {
        return {"test", {}, hp, accelerateSpeed, maxMagnitude, minMagnitude, brakeTorque};
    }
    // Called by Build after the vehicle is configured and before its start-up runs, for fixtures that
    // add parts of their own the start-up must see.
    virtual void BeforeStartUp() {}
    // Builds the vehicle and lets its start-up run. driven[i] says whether wheel i gets torque.
    void Build(MotorConfiguration m = Motor(), SteeringType layout = SteeringType::FourWheelDrive,
               std::vector<bool> driven = {true, true, true, true}, engine::Vector3 position = {0, 0.3f, 0});
    // Takes the vehicle off the ground and out of gravity, so a velocity set on it stays as it is.
    void Float();

    float CameraRestDistance() const { return cameraRest.magnitude(); }
    float ForwardSpeed() const { return engine::Vector3::Dot(body->velocity(), root->forward()); }
};
