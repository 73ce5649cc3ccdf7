#pragma once
// A small field terrain in a live "Farming" scene, for the crop and swath grids: "BaseTerrain" with an
// alphamap of `resolution` texels (0.5 m cells) and a heightmap of one sample more, sloping up along x,
// with its own data and resources folders. Crop templates carry distinct meshes and scales for every
// stage, so what a plant shows can be told apart by pointer; the template's own look is a mesh of its
// own. The swath template's first child has a height scale of 0.5, which no amount ever gives.
#include "game/fields/CropController.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/specializations/ObjectTags.h"
#include "platform/core/Driver.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fieldtest {

using namespace engine;

struct TestLook {
    std::shared_ptr<Mesh> own = std::make_shared<Mesh>("own");
    std::shared_ptr<CropLook> look = std::make_shared<CropLook>();
    TestLook(const std::string& kind) {
        auto mesh = [&](const char* stage) {
            auto m = Meshes::Box({0.1f, 0.5f, 0.1f});
            m->name = kind + stage;
            return m;
        };
        own = mesh("Own");
        look->crop1 = mesh("1");
        look->crop2 = mesh("2");
        look->crop3 = mesh("3");
        look->crop4 = mesh("4");
        look->crop5 = mesh("5");
        look->crop6_cut = mesh("Cut");
        look->growState1 = {1, 0.1f, 1};
        look->growState2 = {1, 0.2f, 1};
        look->growState3 = {1, 0.3f, 1};
        look->growState4 = {1, 0.4f, 1};
        look->growState5 = {1, 0.5f, 1};
    }
};

inline constexpr Vector3 kOwnScale{1, 0.05f, 1};
// The crop templates' yield a plant, by kind (the farm's: grain 1, maize 4, beet 3).
inline constexpr std::array<float, 5> kYield{0.0f, 1.0f, 1.0f, 4.0f, 3.0f};
inline constexpr Vector3 kStrawTemplateScale{0.8f, 0.5f, 1.0f};

struct FieldFixture : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<ManualDriver> driver = std::make_unique<ManualDriver>(*world, 1.0f / 60.0f);
    std::string folder;
    std::array<std::unique_ptr<TestLook>, 5> looks;
    std::array<Template, 5> templates;
    Template swath;
    GameObject* field = nullptr;
    TerrainCropExpansion* crops = nullptr;
    TerrainBulkExpansion* swaths = nullptr;
    std::shared_ptr<Texture2D> rotationMask;
    std::vector<LogEntry> warnings;
    int listener = 0;
    float slope = 0.1f;                               // normalised height gained across the terrain along x
    TextureFormat maskFormat = TextureFormat::RFloat; // the rotation mask's, as the farm makes it

    FieldFixture() {
        char pattern[] = "/tmp/farm-fields-XXXXXX";
        folder = mkdtemp(pattern);
        ApplicationPaths::SetDataFolder(folder + "/data");
        ApplicationPaths::SetResourcesFolder(folder + "/resources");
        FileSystem::CreateDirectories(folder + "/data");
        FileSystem::CreateDirectories(folder + "/resources");
        for (CropType kind : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet}) {
            const int k = static_cast<int>(kind);
            looks[k] = std::make_unique<TestLook>(std::string(CropTag(kind)));
            const TestLook* l = looks[k].get();
            templates[k] = Template(std::string("Test") + std::string(CropTag(kind)), [l, kind] {
                GameObject* root = GameObject::Create(CropTag(kind));
                root->SetTag(CropTag(kind));
                GameObject* plant = GameObject::Create("Plant");
                plant->SetParent(root, false);
                plant->AddComponent<MeshFilter>()->mesh = l->own;
                plant->SetLocalScale(kOwnScale);
                auto* c = root->AddComponent<CropController>();
                c->Crop = kind;
                c->look = l->look;
                c->amount = kYield[static_cast<size_t>(kind)];
                return root;
            });
        }
        swath = Template("TestSwath", [] {
            GameObject* root = GameObject::Create("Swath");
            GameObject* straw = GameObject::Create("Straw");
            straw->SetParent(root, false);
            straw->SetLocalScale(kStrawTemplateScale);
            return root;
        });
        listener = Log::AddListener([this](const LogEntry& e) {
            if (e.level >= LogLevel::Warning) warnings.push_back(e);
        });
    }
    ~FieldFixture() override {
        FileSystem::TakeKeptAside(); // told of or not, nothing carries over to the next test
        Log::RemoveListener(listener);
        driver.reset();
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string DataPath(const std::string& name) const { return folder + "/data/" + name; }

    // The live "Farming" scene with the field terrain, its grids woken last (they load their files).
    void Build(int resolution = 32, bool withGrids = true) {
        Random::InitState(7);
        Scene* scene = world->CreateScene("Farming", 3, true);
        world->SetActiveScene(scene);
        field = GameObject::Create("BaseTerrain");
        field->SetActive(false);
        field->SetPosition({-8, 1, -8});
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(resolution + 1);
        data->SetSize({resolution * 0.5f, 10, resolution * 0.5f});
        std::vector<float> h(static_cast<size_t>(resolution + 1) * (resolution + 1));
        for (int j = 0; j <= resolution; ++j)
            for (int i = 0; i <= resolution; ++i)
                h[j * (resolution + 1) + i] = slope * i / resolution;
        data->SetHeights(0, 0, resolution + 1, resolution + 1, h);
        data->SetAlphamapResolution(resolution);
        Terrain* terrain = field->AddComponent<Terrain>();
        terrain->SetTerrainData(data);
        // The heading each texel was worked in, as the farm's terrain material holds it.
        auto material = Material::Create("Custom/Terrain");
        rotationMask = std::make_shared<Texture2D>(resolution, resolution, maskFormat, false);
        material->SetTexture("_RotationMask", rotationMask);
        terrain->SetMaterialTemplate(material);
        if (withGrids) {
            crops = field->AddComponent<TerrainCropExpansion>();
            for (int k = 1; k <= 4; ++k)
                crops->crop[k] = &templates[k];
            crops->cropMaterial = Material::Create("Custom/InstancedCrop");
            crops->chunkCells = 8;
            swaths = field->AddComponent<TerrainBulkExpansion>();
            swaths->bulks[0] = &swath;
        }
        field->SetActive(true);
    }

    // A second start of the game on the same folders: a new world that loads the saved files.
    void Restart(int resolution = 32) {
        crops = nullptr;
        swaths = nullptr;
        driver.reset();
        world.reset();
        world = std::make_unique<World>();
        driver = std::make_unique<ManualDriver>(*world, 1.0f / 60.0f);
        Build(resolution);
    }

    void Step(int frames = 1) { driver->Step(frames); }

    static MeshFilter* Filter(const GameObject* crop) {
        return crop ? crop->FirstChildObject()->GetComponent<MeshFilter>() : nullptr;
    }
    static Vector3 StageScale(const GameObject* crop) { return crop->FirstChildObject()->localScale(); }
    const CropLook& Look(CropType kind) const { return *looks[static_cast<int>(kind)]->look; }
    const Mesh* Own(CropType kind) const { return looks[static_cast<int>(kind)]->own.get(); }

    // A block of one value.
    static std::vector<std::vector<float>> Block(int rows, int columns, float value) {
        return std::vector<std::vector<float>>(rows, std::vector<float>(columns, value));
    }
    int64_t CropTotal() const { return crops->CropCounts().total; }

    // Warnings naming a file.
    int WarningsNaming(const std::string& path) const {
        int n = 0;
        for (const LogEntry& e : warnings)
            if (e.message.find(path) != std::string::npos) ++n;
        return n;
    }
};

} // namespace fieldtest
