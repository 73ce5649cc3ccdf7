// The HUD's line on entering a field: what it says for each kind of ground (crops at their stages, bare
// ground by its paint), read from the field-state texture and the crop grid; and that it shows only when
// the driven vehicle's centre comes onto a field (from off-field ground or from another field), for a
// few seconds, and not where a vehicle stands when the player gets in or changes to it.
#include "game/farm/FieldEntryLine.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/LocalizeText.h"
#include "game/specializations/ObjectTags.h"
#include "platform/core/Driver.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

void UseLanguage(const char* lang) {
    LocalizeText::ResetForTesting();
    const auto text =
        FileSystem::ReadText(std::string(FARM_TEST_RESOURCES) + "/stringtable/lang-" + lang + ".ini");
    ASSERT_TRUE(text) << lang;
    LocalizeText::keyValuePairs = LocalizeText::ParseINI(*text);
}

// A field terrain of 16 x 16 m (0.5 m texels and cells, from the world origin) with its crop grid and
// field-state texture: every texel off-field until a test paints it.
struct FieldLineFixture : ::testing::Test {
    static constexpr int kTexels = 32;
    std::string folder;
    const std::string resources = ApplicationPaths::resourcesFolder();
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<ManualDriver> driver = std::make_unique<ManualDriver>(*world);
    std::array<Template, 5> templates;
    std::shared_ptr<Texture2D> state =
        std::make_shared<Texture2D>(kTexels, kTexels, TextureFormat::RGBA8, false);
    TerrainCropExpansion* crops = nullptr;

    FieldLineFixture() {
        char pattern[] = "/tmp/farm-fieldline-XXXXXX";
        folder = mkdtemp(pattern);
        ApplicationPaths::SetDataFolder(folder);
        ApplicationPaths::SetResourcesFolder(folder);
        for (CropType kind : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet})
            templates[static_cast<int>(kind)] =
                Template(std::string("Line") + std::string(CropTag(kind)), [kind] {
                    GameObject* root = GameObject::Create(CropTag(kind));
                    root->SetTag(CropTag(kind));
                    GameObject* plant = GameObject::Create("Plant");
                    plant->SetParent(root, false);
                    plant->AddComponent<MeshFilter>();
                    root->AddComponent<CropController>()->Crop = kind;
                    return root;
                });
        GameObject* ground = GameObject::Create("BaseTerrain");
        ground->SetActive(false);
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kTexels + 1);
        data->SetSize({kTexels * 0.5f, 1, kTexels * 0.5f});
        data->SetAlphamapResolution(kTexels);
        Terrain* terrain = ground->AddComponent<Terrain>();
        terrain->SetTerrainData(data);
        crops = ground->AddComponent<TerrainCropExpansion>();
        for (int k = 1; k <= 4; ++k)
            crops->crop[k] = &templates[k];
        crops->usesSavedField = false;
        ground->SetActive(true);
        TerrainDatas::terrain.Reset(terrain);
        TerrainDatas::detailMap1 = state;
        TerrainDatas::textureSize = kTexels;
        UseLanguage("en");
    }
    ~FieldLineFixture() override {
        TerrainDatas::terrain.Reset(nullptr);
        TerrainDatas::detailMap1.reset();
        TerrainDatas::textureSize = 0;
        LocalizeText::ResetForTesting();
        driver.reset();
        world.reset();
        ApplicationPaths::SetResourcesFolder(resources);
        std::filesystem::remove_all(folder);
    }

    // Paints texels x0 ... x1 - 1 of every row (world x from 0.5 x0 to 0.5 x1).
    void Paint(int x0, int x1, Color c) {
        for (int z = 0; z < kTexels; ++z)
            for (int x = x0; x < x1; ++x)
                state->SetPixel(x, z, c);
    }
    static Vector3 Cell(int x, int z) { return {0.5f * x, 0, 0.5f * z}; }
};

const Color kUnworked{0.4f, 0.4f, 0.4f, 1};

TEST_F(FieldLineFixture, SaysTheCropAndStageOrTheBareGroundsState) {
    Paint(0, kTexels, kUnworked);
    Paint(10, 11, {1, 0, 0, 1});
    Paint(12, 13, {0, 1, 0, 1});
    Paint(14, 15, {0, 0, 1, 1});
    Paint(16, 17, {0, 0, 0, 1});
    Paint(30, 32, {0.4f, 0.4f, 0.4f, 0}); // past the field's edge
    crops->CreateCropObject(2, 4, 9, CropType::wheat);
    crops->CreateCropObject(2, 8, 4, CropType::barley);
    crops->CreateCropObject(2, 12, 1, CropType::barley);
    crops->CreateCropObject(3, 15, 10, CropType::maize); // a lattice cell (3 mod 3, 15 mod 3 are 0)
    crops->CreateCropObject(2, 20, -1, CropType::sugarBeet);
    crops->CreateCropObject(2, 24, 0, CropType::wheat);
    crops->CreateCropObject(20, 4, 9, CropType::wheat); // on the sown band
    crops->CreateCropObject(31, 4, 9, CropType::wheat); // off the field
    const struct {
        Vector3 at;
        const char* en;
        const char* tr;
    } cases[] = {
        {Cell(6, 4), "Bare ground - unworked", "Çıplak toprak - işlenmemiş"},
        {Cell(10, 4), "Bare ground - ploughed", "Çıplak toprak - sürülmüş"},
        {Cell(12, 28), "Bare ground - cultivated", "Çıplak toprak - kültivatör çekilmiş"},
        {Cell(14, 28), "Bare ground - sown", "Çıplak toprak - ekilmiş"},
        {Cell(16, 28), "Bare ground - sown", "Çıplak toprak - ekilmiş"}, // planted rows
        {Cell(2, 4), "Wheat - ripe", "Buğday - olgun"},
        {Cell(2, 8) + Vector3{0.2f, 0, 0.2f}, "Barley - growing (stage 4 of 9)",
         "Arpa - büyüyor (evre 4 / 9)"},
        {Cell(2, 12), "Barley - growing (stage 1 of 9)", "Arpa - büyüyor (evre 1 / 9)"},
        // Between maize plants: the nearest within a metre.
        {Cell(5, 16), "Maize - stubble", "Mısır - anız"},
        {Cell(2, 20), "Sugar Beet - sown", "Şeker Pancarı - ekilmiş"},
        {Cell(2, 24), "Wheat - sown", "Buğday - ekilmiş"}, // stage 0: nothing shows yet
        {Cell(20, 4), "Wheat - ripe", "Buğday - olgun"},
    };
    for (const char* lang : {"en", "tr"}) {
        UseLanguage(lang);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lang) + " " + c.en);
            const FieldGround g = FieldEntryLine::GroundAt(c.at);
            EXPECT_TRUE(g.field);
            EXPECT_EQ(FieldEntryLine::Text(g), lang[0] == 'e' ? c.en : c.tr);
        }
    }
    EXPECT_FALSE(FieldEntryLine::GroundAt(Cell(31, 4)).field) << "past the field mask";
    EXPECT_FALSE(FieldEntryLine::GroundAt({-3, 0, 4}).field) << "off the terrain";
    EXPECT_EQ(crops->cropObjectCount(), 0) << "a look at the ground makes no crop objects";
}

// A vehicle drives about two fields side by side (field 1 from x = 2 m to 6 m, field 2 from 6 m to
// 10 m): the line shows each time its centre comes onto a field, and only then.
struct FieldLineEntries : FieldLineFixture {
    FieldEntryLine* line = nullptr;
    GameObject* box = nullptr;
    TextLabel* label = nullptr;
    Transform* driven = nullptr;
    GameObject* vehicles[2] = {};

    FieldLineEntries() {
        Paint(4, 12, kUnworked);
        Paint(12, 20, {1, 0, 0, 1});
        crops->CreateCropObject(6, 20, 9, CropType::wheat);
        for (GameObject*& v : vehicles)
            v = GameObject::Create("Vehicle");
        GameObject* panel = GameObject::Create("Panel");
        box = GameObject::Create("Box");
        box->SetParent(panel, false);
        label = box->AddComponent<TextLabel>();
        line = panel->AddComponent<FieldEntryLine>();
        line->box.Reset(box);
        line->text.Reset(label);
        line->driven = [this] { return driven; };
        line->fieldAt = [](float x, float) { return x < 6.0f ? 1 : 2; };
    }
    void DriveTo(GameObject* vehicle, float x, float z) {
        vehicle->transform()->SetPosition({x, 0, z});
        driven = vehicle->transform();
        driver->Step();
    }
    std::string Shown() const { return box->activeSelf() ? label->text() : std::string(); }
};

TEST_F(FieldLineEntries, ShowsOnlyOnEnteringAFieldForAFewSeconds) {
    GameObject* a = vehicles[0];
    GameObject* b = vehicles[1];
    const struct {
        GameObject* vehicle; // null: walking
        float x, z;
        const char* line; // "" hidden
        const char* why;
    } steps[] = {
        {a, 3, 3, "", "got in on field 1: no entry"},
        {a, 4, 3, "", "driving about field 1"},
        {a, 1, 3, "", "off the field"},
        {a, 1.5f, 3, "", "still off"},
        {a, 2.5f, 3, "Bare ground - unworked", "onto field 1"},
        {a, 3, 3, "Bare ground - unworked", "it stays while driving on"},
        {a, 7, 3, "Bare ground - ploughed", "onto field 2, beside it"},
        {a, 3, 3.1f, "Bare ground - unworked", "and back"},
        {a, 11, 3, "Bare ground - unworked", "off again: the last line stays its seconds"},
        {a, 3, 3, "Bare ground - unworked", "onto field 1 again"},
        {b, 8, 3, "", "changed to a vehicle on field 2: no entry"},
        {b, 3, 3, "Bare ground - unworked", "that vehicle onto field 1"},
        {nullptr, 0, 0, "Bare ground - unworked", "walking (the panel would be hidden)"},
        {b, 3, 3.2f, "Bare ground - unworked", "got back in where it stood: no new entry"},
        {b, 7, 3, "Bare ground - ploughed", "onto field 2"},
        {b, 1, 10, "Bare ground - ploughed", "round the end of field 1"},
        {b, 3, 10, "Wheat - ripe", "onto field 1 where the wheat stands"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.why);
        if (s.vehicle)
            DriveTo(s.vehicle, s.x, s.z);
        else {
            driven = nullptr;
            driver->Step();
        }
        EXPECT_EQ(Shown(), s.line);
        EXPECT_EQ(line->CurrentText(), s.line);
    }
    // A few seconds of game time, then it goes.
    driver->Step(static_cast<int>(FieldEntryLine::kShowSeconds * 60) - 10);
    EXPECT_EQ(Shown(), "Wheat - ripe");
    driver->Step(20);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(line->CurrentText(), "");
    DriveTo(b, 3.2f, 10);
    EXPECT_EQ(Shown(), "") << "driving on within the field";
}

// Getting out hides the line with the panel; getting in again starts with none.
TEST_F(FieldLineEntries, HiddenWithItsPanel) {
    DriveTo(vehicles[0], 1, 3);
    DriveTo(vehicles[0], 3, 3);
    ASSERT_EQ(Shown(), "Bare ground - unworked");
    line->gameObject()->SetActive(false);
    EXPECT_FALSE(box->activeSelf());
    line->gameObject()->SetActive(true);
    DriveTo(vehicles[0], 3, 3);
    EXPECT_EQ(Shown(), "");
}

} // namespace
