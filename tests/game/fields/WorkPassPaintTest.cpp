// The work pass painting the real field textures: an implement on the engine, headless, over a ground
// box that is the terrain's collider (tag and layer "terrain"), and a field terrain of 16 m from
// (-8, 0, -8) whose field-state texture has one texel a metre. Its field mask covers the west half
// (texel x < 8); the implement's work area is the 4 m square round the world origin (texels 6 ... 9),
// so each paint covers texels x 6, 7 and spares 8, 9.
#include "game/fields/ImplementController.h"
#include "game/fields/TerrainDatas.h"

#include "game/vehicles/TractorController.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

constexpr int N = 16;
// Differs from kUnworked in alpha alone, so a texel outside the mask can be told from an unworked
// one even though both are the same grey.
const Color kUnworked{0.4f, 0.4f, 0.4f, 1.0f};
const Color kOffField{0.4f, 0.4f, 0.4f, 0.0f};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Scene shared by the tests below. SetUp builds ground, terrain, tower and implement; a test calls
// Work to hitch and start, Seconds to let the pass run, then reads texels through field and mask.
// The world is declared first because physics and driver are built on it and must be destroyed
// before it.
struct FieldWork : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 1.0f / 60.0f};
    TractorController* tower = nullptr;
    GameObject* towerObject = nullptr;
    GameObject* root = nullptr;
    GameObject* groundNode = nullptr;
    ImplementController* implement = nullptr;
    Texture2D* field = nullptr;
    Texture2D* mask = nullptr;

    static GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        o->SetLocalPosition(local);
        return o;
    }

    void SetUp() override {
        GameObject* ground = GameObject::Create("ground");
        ground->SetTag("terrain");
        ground->SetLayer(Layers::Terrain);
        auto* box = ground->AddComponent<BoxCollider>();
        // One metre thick and centred half a metre down, so the top face lies at y = 0.
        box->SetSize({100, 1, 100});
        box->SetCenter({0, -0.5f, 0});

        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(17);
        data->SetSize({16, 10, 16});
        data->SetAlphamapResolution(N);
        // The tests read this texture back as TerrainDatas::detailMap1. Texel x covers world x - 8
        // to x - 7, so x < 8 is the half west of the origin.
        const std::shared_ptr<Texture2D>& state = data->alphamapTexture(3);
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
                state->SetPixel(x, z, x < 8 ? kUnworked : kOffField);
        // A float format, because the mask stores headings in degrees, such as -157.5, which a 0
        // to 1 channel could not hold.
        auto rotation = std::make_shared<Texture2D>(N, N, TextureFormat::RGBAFloat, false);
        auto material = Material::Create("Custom/Terrain");
        material->SetTexture("_RotationMask", rotation);
        GameObject* terrainObject = GameObject::Create("BaseTerrain");
        terrainObject->SetPosition({-8, 0, -8});
        auto* terrain = terrainObject->AddComponent<Terrain>();
        terrain->SetTerrainData(data);
        terrain->SetMaterialTemplate(material);
        // Takes no arguments, so the terrain needs its data and material before this call. The two
        // pointers fetched after it are borrowed.
        TerrainDatas::LoadData();
        field = TerrainDatas::detailMap1.get();
        mask = TerrainDatas::rotMask.get();

        towerObject = GameObject::Create("tower");
        tower = towerObject->AddComponent<TractorController>();
        root = GameObject::Create("implement");
        root->SetPosition({0, 1, 0});
        // Kept inactive while it is put together, so the controller wakes with its joint,
        // reference node and work area already set.
        root->SetActive(false);
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        implement = root->AddComponent<ImplementController>();
        implement->inputAttacherJoint.Reset(Child(root, "hitch", {0, 0, 2.5f}));
        groundNode = Child(root, "groundReference", {0, -0.8f, 0});
        implement->groundReferenceNode.Reset(groundNode);
        // Three corners span the work area: start, then 4 m along x to width and 4 m along z to
        // height. With the root at y = 1 they lie on the ground, from -2 to 2 in the world, which
        // is texels 6 to 9.
        implement->start.Reset(Child(root, "start", {-2, -1, -2}));
        implement->width.Reset(Child(root, "width", {2, -1, -2}));
        implement->height.Reset(Child(root, "height", {-2, -1, 2}));
        root->SetActive(true);
    }

    // TerrainDatas is static and outlives the fixture, so its references to this world's terrain
    // must go before the next test.
    void TearDown() override {
        world->SetTimeScale(1.0f);
        // Forget this scene's field.
        TerrainDatas::detailMap1.reset();
        TerrainDatas::rotMask.reset();
        TerrainDatas::terrainMat.reset();
        TerrainDatas::terrain.Reset(nullptr);
        TerrainDatas::textureSize = TerrainDatas::textureSize2 = 0;
    }

    // Hitched to the tower the player drives, working.
    void Work(TerrainPaintType paint = TerrainPaintType::Plow) {
        implement->terrainLayerIndex = paint;
        // A second call in one test finds the implement hitched, so it only changes the layer and
        // starts work again.
        if (!implement->IsAttached()) {
            implement->SetAttachedJoint(towerObject);
            implement->MoveSupport();
        }
        tower->isEntered = true;
        implement->StartWork();
    }
    // Clears earlier paint so that Painted reports new paint only. Texels from x = 8 on are left
    // alone, as the pass does not change them.
    void Unworked() {
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < 8; ++x)
                field->SetPixel(x, z, kUnworked);
    }
    void Seconds(float s) { driver.Run(s); }
    // Whether any field texel of the work area has been painted.
    bool Painted() const {
        // Stops at x = 7: texels 8 and 9 are in the work area but off the field, and would differ
        // from kUnworked even when untouched.
        for (int z = 6; z <= 9; ++z)
            for (int x = 6; x <= 7; ++x)
                if (field->GetPixel(x, z) != kUnworked) return true;
        return false;
    }
};

TEST_F(FieldWork, APloughTurnsTheFieldRedAndACultivatorThenTurnsItGreen) {
    ASSERT_NE(field, nullptr);
    ASSERT_NE(mask, nullptr);
    Work(TerrainPaintType::Plow);
    Seconds(0.2f);
    for (int z = 6; z <= 9; ++z)
        for (int x = 6; x <= 9; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
            EXPECT_EQ(field->GetPixel(x, z), x < 8 ? kRed : kOffField)
                << "off the field mask nothing changes";
        }
    EXPECT_EQ(field->GetPixel(5, 7), kUnworked) << "beside the work area";
    // Texel (7, 10) is on the field, so only the edge of the work area at world z = 2 spares it.
    EXPECT_EQ(field->GetPixel(7, 10), kUnworked) << "beyond its far edge";

    implement->StopWork();
    Seconds(0.2f);
    Work(TerrainPaintType::Cultivator);
    Seconds(0.2f);
    for (int z = 6; z <= 9; ++z)
        for (int x = 6; x <= 9; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
            EXPECT_EQ(field->GetPixel(x, z), x < 8 ? kGreen : kOffField);
        }
}

TEST_F(FieldWork, TurningInPlaceLeavesTheLastHeadingSnappedInTheRotationMask) {
    Work();
    struct Case {
        float yaw, stored;
    };
    // World yaw 0 ... 360, folded into -180 ... 180 and snapped to the 11.25 degree table.
    for (Case c : {Case{30, 33.75f}, Case{200, -157.5f}, Case{95, 90.0f}, Case{348, -11.25f}}) {
        SCOPED_TRACE(c.yaw);
        root->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        Seconds(0.2f);
        EXPECT_EQ(mask->GetPixel(7, 7), (Color{c.stored, 0, 0, 1}));
        EXPECT_EQ(field->GetPixel(7, 7), kRed);
        // The centre of texel (9, 7) is about 1.6 m from the pivot, inside the 4 m square at every
        // yaw, so the zero comes from the field mask and not from the area turning away.
        EXPECT_EQ(mask->GetPixel(9, 7).r, 0.0f) << "off the field no heading is stored";
    }
}

TEST_F(FieldWork, NothingIsPaintedWhileRaisedLeftOrPausedAndPaintingResumesAfter) {
    struct Case {
        const char* what;
        // Plain function pointers take only lambdas without captures, so the fixture is passed in.
        void (*stop)(FieldWork&);
        void (*resume)(FieldWork&);
    };
    const Case cases[] = {
        {"raised: the ground more than 0.5 below the reference node",
         [](FieldWork& f) {
             // Puts the node at world y 0.6, more than 0.5 above the ground; the resume step
             // returns it to 0.2.
             f.groundNode->SetLocalPosition({0, -0.4f, 0});
         },
         [](FieldWork& f) {
             f.groundNode->SetLocalPosition({0, -0.8f, 0});
         }},
        {"the player has left the tractor", [](FieldWork& f) { f.tower->isEntered = false; },
         [](FieldWork& f) { f.tower->isEntered = true; }},
        {"paused", [](FieldWork& f) { f.world->SetTimeScale(0.0f); },
         [](FieldWork& f) { f.world->SetTimeScale(1.0f); }},
    };
    Work();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.stop(*this);
        // Work or the previous case's resume may have left paint, so the field is cleared before
        // any time runs in the stopped state.
        Unworked();
        Seconds(0.5f);
        EXPECT_FALSE(Painted());
        // Work stays active through the stop, which is why resume only undoes the condition and
        // never calls StartWork.
        EXPECT_TRUE(implement->isActive) << "work goes on";
        c.resume(*this);
        Seconds(0.2f);
        EXPECT_TRUE(Painted());
    }
}

TEST_F(FieldWork, WithoutTheFieldTexturesOrWithAnUnknownLayerTheWorkPassPaintsNothing) {
    // Only the rotation mask is dropped; the field texture is still there, yet nothing may be
    // painted.
    TerrainDatas::rotMask.reset();
    Work();
    Seconds(0.3f);
    EXPECT_FALSE(Painted());
    TerrainDatas::LoadData();
    implement->terrainLayerIndex = static_cast<TerrainPaintType>(7);
    Seconds(0.3f);
    EXPECT_FALSE(Painted()) << "a layer without a colour";
    // Work was started once, before the mask came back. Blue appearing now shows the pass was
    // running all along and that the missing mask and the unknown layer held the paint back.
    implement->terrainLayerIndex = TerrainPaintType::Sow;
    Seconds(0.3f);
    EXPECT_EQ(field->GetPixel(7, 7), (Color{0, 0, 1, 1}));
}

} // namespace
