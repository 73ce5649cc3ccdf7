// The game's save action keeps the field too: the crop map, the painted ground and the swaths, beside
// the clock; a field file that cannot be written makes the save a failure the player is told of.
#include "tests/game/farm/FarmFixture.h"

#include "game/farm/DayNightManager.h"
#include "game/fields/BulkData.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "platform/core/FileSystem.h"
#include "platform/device/Device.h"
#include "platform/render/MeshRenderer.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <unistd.h>

#include <fstream>

namespace {

using engine::GameObject;

// Sends the game's save output into a private folder and builds a small field with a clock, so a
// test can call SaveGame and look at the files, the preference keys and the toast it leaves. The
// crops and swaths pointers stay null until AddToScene runs, so a test has to call Build before it
// plants or lays anything.
class FieldSave : public farmtest::FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        // The process id in the name keeps test processes running side by side from sharing one
        // store.
        UseFreshPreferences("farm-fieldsave-" + std::to_string(::getpid()));
        LocalizeText::ResetForTesting();
        dataDir = preferencesDir / "data";
        std::filesystem::create_directories(dataDir);
        // Without this redirect the field files would not land in dataDir, where the tests look
        // for them.
        engine::ApplicationPaths::SetDataFolder(dataDir.string());
    }

    void AddToScene(GameObject* root) override {
        using namespace engine;
        GameObject* ground = GameObject::Create("BaseTerrain");
        auto data = std::make_shared<TerrainData>();
        // 17 samples span 16 steps, so over 8 m one step is 0.5 m, the same as one of the 16
        // alphamap texels.
        data->SetHeightmapResolution(17);
        data->SetSize({8, 1, 8});
        data->SetAlphamapResolution(16);
        ground->AddComponent<Terrain>()->SetTerrainData(data);
        crops = ground->AddComponent<TerrainCropExpansion>();
        crops->crop[1] = &wheat;
        swaths = ground->AddComponent<TerrainBulkExpansion>();
        swaths->bulks[0] = &swath;
        GameObject* pivot = GameObject::Create("SunPivot");
        GameObject* sun = GameObject::Create("SunLight");
        sun->SetParent(pivot, false);
        sun->AddComponent<Light>();
        // The save needs a clock in the scene: without one SaveGame returns false, as the pause
        // menu tests show.
        root->AddComponent<DayNightManager>();
    }

    // Gives the newest toast, or an empty string when there is none, since back() on an empty list
    // is undefined.
    std::string Toast() const {
        const auto& toasts = engine::Device::toasts();
        return toasts.empty() ? std::string() : toasts.back().text;
    }

    engine::Template wheat{"SaveWheat", [] {
                               GameObject* o = GameObject::Create("Wheat");
                               o->SetTag("wheat");
                               GameObject* plant = GameObject::Create("Plant");
                               plant->SetParent(o, false);
                               plant->AddComponent<engine::MeshFilter>();
                               // Added once the tagged root has its Plant child, so the controller
                               // joins a finished plant.
                               o->AddComponent<CropController>();
                               return o;
                           }};
    engine::Template swath{"SaveSwath", [] {
                               GameObject* o = GameObject::Create("Swath");
                               GameObject::Create("Straw")->SetParent(o, false);
                               return o;
                           }};
    std::filesystem::path dataDir;
    TerrainCropExpansion* crops = nullptr;
    TerrainBulkExpansion* swaths = nullptr;
};

TEST_F(FieldSave, SavingWritesTheFieldFilesBesideTheClock) {
    Build({TractorSpec{}});
    Frame();
    crops->CreateCropObject(3, 4, 7, CropType::wheat);
    BulkData mark;
    mark.added = true;
    swaths->SetBulk(2, 2, {{mark}}, 1, 1.0f, 0.0f);
    // Stops here on failure, as the checks below only mean something after a save that succeeded.
    ASSERT_TRUE(gc->SaveGame());
    EXPECT_TRUE(engine::FileSystem::Exists((dataDir / "FarmingBaseTerrain_Crops.png").string()));
    EXPECT_TRUE(engine::FileSystem::Exists((dataDir / "FarmingBaseTerrain.png").string()));
    EXPECT_TRUE(engine::FileSystem::Exists((dataDir / "FarmingBaseTerrain_Bulk.dat").string()));
    EXPECT_TRUE(engine::PreferenceStore::HasKey(DayNightManager::kMinutesKey));
    EXPECT_EQ(Toast(), TextKeys::gameSaved);
}

TEST_F(FieldSave, AFieldFileThatCannotBeWrittenFailsTheSave) {
    Build({TractorSpec{}});
    Frame();
    // The crop map's name is taken by a folder: that file cannot be replaced.
    std::filesystem::create_directories(dataDir / "FarmingBaseTerrain_Crops.png" / "inside");
    // The folder is not empty, so neither a rename onto it nor a plain remove can free the name.
    EXPECT_FALSE(gc->SaveGame());
    EXPECT_EQ(Toast(), TextKeys::saveFailed);
    // The other files and the clock were still saved.
    EXPECT_TRUE(engine::FileSystem::Exists((dataDir / "FarmingBaseTerrain.png").string()));
    EXPECT_TRUE(engine::PreferenceStore::HasKey(DayNightManager::kMinutesKey));
}

} // namespace
