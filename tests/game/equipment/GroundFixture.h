#pragma once
// Field ground on the real engine, headless: a 16 x 16 m terrain at the origin ("BaseTerrain", tagged
// and layered "terrain", its top at y 0 as a box collider) with a 32 x 32 field-state texture (0.5 m a
// texel; float, so a texel holds exactly the 0.5 a test puts in it) registered in TerrainDatas, unworked to
// begin with. Frames are one physics step (0.02 s) long, so a frame's travel is a step's.
//
// Wheels hang from hand-moved mounts without a body: their RPM is whatever a single spin-up step gave
// them (a bodiless wheel keeps its spin), and their centres follow the mounts exactly.
#include "game/fields/TerrainDatas.h"
#include "game/specializations/ObjectTags.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace equipmenttest {

inline constexpr engine::Color kUnworked{0.4f, 0.4f, 0.4f, 1.0f};
inline constexpr engine::Color kPloughed{1, 0, 0, 1};
inline constexpr engine::Color kCultivated{0, 1, 0, 1};
inline constexpr engine::Color kSown{0, 0, 1, 1};
inline constexpr engine::Color kPlanted{0, 0, 0, 1};

class GroundFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;
    static constexpr float kSize = 16.0f;
    static constexpr int kTexels = 32;

    void SetUp() override { BuildTerrain(); }
    void TearDown() override {
        TerrainDatas::terrain.Reset(nullptr);
        TerrainDatas::detailMap1.reset();
        TerrainDatas::textureSize = 0;
    }

    void BuildTerrain() {
        using namespace engine;
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(33);
        data->SetSize({kSize, 10, kSize});
        terrainObject = GameObject::Create("BaseTerrain");
        terrainObject->SetTag(ObjectTags::terrain);
        terrainObject->SetLayer(Layers::Terrain);
        terrain = terrainObject->AddComponent<Terrain>();
        terrain->SetTerrainData(data);
        auto* box = terrainObject->AddComponent<BoxCollider>();
        box->SetSize({kSize, 1, kSize});
        box->SetCenter({kSize * 0.5f, -0.5f, kSize * 0.5f});
        map = std::make_shared<Texture2D>(kTexels, kTexels, TextureFormat::RGBAFloat, false);
        Paint(kUnworked);
        TerrainDatas::terrain.Reset(terrain);
        TerrainDatas::detailMap1 = map;
        TerrainDatas::textureSize = kTexels;
    }

    void Paint(engine::Color c) {
        for (int z = 0; z < kTexels; ++z)
            for (int x = 0; x < kTexels; ++x)
                map->SetPixel(x, z, c);
    }

    // A bodiless mount at (x, height, z) carrying a wheel. Below its smallest radius over the ground
    // (a few centimetres up), the wheel stands bottomed out: its centre is the mount's whatever its
    // radius, and its ground contact is what the sinking component reads. A bodiless wheel on the
    // ground keeps its spin.
    engine::WheelPhysics* FreeWheel(engine::GameObject* mount, float radius) {
        auto* wheel = mount->AddComponent<engine::WheelPhysics>();
        wheel->Radius = radius;
        wheel->suspensionDistance = 0.3f;
        wheel->MaxLoad = 20000.0f;
        return wheel;
    }

    // Turns a free wheel from rest to `rpm`: one step off the ground (no ground layers) with the torque
    // that does it, then no torque and a step back on the ground, where it keeps the spin and finds its
    // contact again.
    void SpinTo(engine::WheelPhysics* wheel, float rpm) {
        const float inertia = 0.5f * wheel->mass * wheel->Radius * wheel->Radius;
        const float radPerSecond = rpm * 2.0f * 3.14159265f / 60.0f;
        const uint32_t layers = wheel->groundLayers;
        wheel->groundLayers = 0;
        wheel->MotorTorque = radPerSecond * inertia / kDt;
        Frame();
        wheel->MotorTorque = 0.0f;
        wheel->groundLayers = layers;
        Frame();
    }

    void Frame(int n = 1) { driver.Step(n); }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*world);
    engine::ManualDriver driver{*world, kDt};
    engine::GameObject* terrainObject = nullptr;
    engine::Terrain* terrain = nullptr;
    std::shared_ptr<engine::Texture2D> map;
};

} // namespace equipmenttest
