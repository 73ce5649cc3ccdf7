/*
 * Gives render tests a ready scene and lets them count what a frame drew, with no window. SetUp
 * makes the render system, joins it to the world and adds the camera; a test then adds boxes,
 * calls Step and reads stats, which describe the latest frame. The settings and the overlay
 * outlive a test, so the settings are reset at both ends and TearDown empties the overlay.
 */
#pragma once
// A headless world with the render system (null backend) and a camera at the origin looking along +Z.
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <memory>

struct RenderFixture : ::testing::Test {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::RenderSystem> rs;
    // Declared after world and rs, so it is destroyed before them and the registration ends while
    // both still exist.
    engine::SystemRegistration rsJoined;
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::RenderOptions o;
        o.headless = true;
        o.width = 320;
        o.height = 200;
        rs = engine::RenderSystem::Create(o);
        ASSERT_NE(rs, nullptr);
        rsJoined = engine::SystemRegistration(*world, *rs);
        engine::QualitySettings::Reset();
        engine::RenderSettings::Reset();
        camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->farClipPlane = 100.0f;
    }
    void TearDown() override {
        engine::Overlay2D::Get().Clear();
        engine::RenderSettings::Reset();
        engine::QualitySettings::Reset();
    }
    void Step(int frames = 1) { driver.Step(frames); }
    const engine::FrameStats& stats() const { return rs->lastFrameStats(); }

    // The unit box is centred on its position: at z = 10 it spans 9.5 to 10.5.
    engine::MeshRenderer* AddBox(engine::Vector3 at, std::shared_ptr<engine::Material> m) {
        engine::GameObject* o = engine::GameObject::Create("box");
        o->SetPosition(at);
        o->AddComponent<engine::MeshFilter>()->SetMesh(engine::Meshes::Box({1, 1, 1}));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
};
