// Dirt and wear: grown by the distance a vehicle drives, 2000 times faster on worked field ground, and
// written to the paint of the renderers that were active at start.
#include "GroundFixture.h"

#include "game/equipment/DirtAndWearController.h"

#include "platform/math/Vector4.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <string>

namespace equipmenttest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;
using engine::Vector4;

// Floats a vehicle over the fixture's field, drives it by setting its velocity, and compares the
// controller's dirt and wear totals with the RDT vector in the renderers' materials. A test paints
// the ground, calls BuildVehicle, adds its parts and only then lets frames run, because the
// renderers to be dirtied are settled at start. The two ground multiplier tests need no vehicle:
// they query the terrain and texture registered in TerrainDatas directly.
class DirtAndWear : public GroundFixture {
protected:
    static constexpr float kSpeed = 10.0f;

    // A vehicle root with the controller; its body on its first child, or on the root itself as the farm
    // builds its vehicles. The body floats (no gravity, no drag) high above the ground.
    void BuildVehicle(bool bodyOnRoot = false) {
        root = GameObject::Create("Vehicle");
        root->SetPosition({3, 5, 8});
        GameObject* first = GameObject::Create("Chassis");
        first->SetParent(root, false);
        // The chassis child exists in both layouts, so with the body on the root the controller
        // has to cope with a first child that has none.
        GameObject* carrier = bodyOnRoot ? root : first;
        body = carrier->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0);
        body->SetAngularDrag(0);
        carrier->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        dirt = root->AddComponent<DirtAndWearController>();
    }

    // Call this after BuildVehicle, which makes the root, and before the first frame; a part added
    // later would miss the start.
    MeshRenderer* Part(const std::string& name, std::vector<std::shared_ptr<Material>> materials) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(root, false);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterials(std::move(materials));
        return r;
    }

    // Drives back and forth along x at kSpeed, turning every second, for `metres`.
    void DriveFor(float metres) {
        // The cast truncates, so the added half rounds to the nearest frame: 1000 m / 10 m/s /
        // 0.02 s gives 5000 frames of 0.2 m each.
        const int frames = static_cast<int>(metres / kSpeed / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // Fifty frames make a 10 m leg, so from x = 3 the body swings between 3 and 13 and
            // stays over the 16 m terrain however long the drive.
            const bool out = (i / 50) % 2 == 0;
            body->SetVelocity({out ? kSpeed : -kSpeed, 0, 0});
            Frame();
        }
    }

    GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    DirtAndWearController* dirt = nullptr;
};

TEST_F(DirtAndWear, GrowsWithTheDistanceDrivenMuchFasterOnWorkedGround) {
    struct Case {
        const char* what;
        Color ground;
        bool bodyOnRoot;
        float dirt, wear; // after 1000 m
    };
    const Case cases[] = {
        {"ploughed", kPloughed, false, 0.8f, 0.08f},
        {"ploughed, the body on the root", kPloughed, true, 0.8f, 0.08f},
        {"unworked", kUnworked, false, 0.0004f, 0.00004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(c.ground);
        BuildVehicle(c.bodyOnRoot);
        auto paint = Material::Create("Custom/VehicleShader");
        MeshRenderer* hood = Part("Hood", {paint});
        DriveFor(1000);
        // The tolerance scales with the expected value: a fixed 0.001 would let the unworked case
        // pass with no dirt at all, since it expects only 0.0004.
        EXPECT_NEAR(dirt->dirtState, c.dirt, c.dirt * 1e-3f);
        EXPECT_NEAR(dirt->wearState, c.wear, c.wear * 1e-3f);
        const Vector4 rdt = hood->material()->GetVector("RDT");
        EXPECT_FLOAT_EQ(rdt.x, dirt->wearState);
        EXPECT_FLOAT_EQ(rdt.y, dirt->dirtState);
        EXPECT_EQ(rdt.z, 0.0f);
        EXPECT_EQ(rdt.w, 0.0f);
        // Every case builds at the same spot, so the old vehicle and its collider must be gone
        // before the next one appears.
        engine::Destroy(root);
        Frame();
    }
}

// A parked vehicle's paint keeps its values, so its materials are left alone: a changed material is
// sent to the GPU again, and a farm of parked machines would resend every one of them every frame.
TEST_F(DirtAndWear, AStandingVehiclesPaintIsNotRewritten) {
    Paint(kPloughed);
    BuildVehicle();
    MeshRenderer* hood = Part("Hood", {Material::Create("Custom/VehicleShader")});
    DriveFor(20);
    body->SetVelocity({0, 0, 0});
    // The version is sampled after two frames at rest, so a write belonging to the last stretch
    // driven is not mistaken for one made while standing.
    Frame(2);
    const uint32_t version = hood->material()->version();
    const Vector4 rdt = hood->material()->GetVector("RDT");
    Frame(30);
    EXPECT_EQ(hood->material()->version(), version);
    EXPECT_EQ(hood->material()->GetVector("RDT").y, rdt.y);
    EXPECT_GT(rdt.y, 0.0f);
    DriveFor(1);
    EXPECT_NE(hood->material()->version(), version) << "moving on, it gets dirtier again";
    EXPECT_GT(hood->material()->GetVector("RDT").y, rdt.y);
}

TEST_F(DirtAndWear, NeverGoesBeyondFullyDirtyAndNothingGrowsWhileStanding) {
    Paint(kPloughed);
    BuildVehicle();
    Frame(100);
    EXPECT_EQ(dirt->dirtState, 0.0f);
    EXPECT_EQ(dirt->wearState, 0.0f);
    // At 0.0008 a metre dirt is full after 1250 m; the last 250 m test the cap, while wear,
    // growing a tenth as fast, carries on to 0.12.
    DriveFor(1500); // dirt would reach 1.2
    EXPECT_EQ(dirt->dirtState, 1.0f);
    EXPECT_NEAR(dirt->wearState, 0.12f, 1e-3f);
}

TEST_F(DirtAndWear, TheGroundMultiplierReadsTheFieldStateTexel) {
    struct Case {
        const char* what;
        Color texel;
        float k;
    };
    // The cases pin the threshold as strictly above 0.75: red counts only if alpha is above it
    // too, while green and blue count even at alpha 0. The float texture holds 0.75 exactly, so
    // the boundary cases really sit on the boundary.
    const Case cases[] = {
        {"ploughed", kPloughed, 0.8f},
        {"cultivated", kCultivated, 0.8f},
        {"sown", kSown, 0.8f},
        {"planted rows", kPlanted, 0.0004f},
        {"unworked field", kUnworked, 0.0004f},
        {"red at alpha 0.75", {1, 0, 0, 0.75f}, 0.0004f},
        {"red at 0.75", {0.75f, 0, 0, 1}, 0.0004f},
        {"green on no field (alpha 0)", {0, 1, 0, 0}, 0.8f},
        {"blue just above 0.75", {0, 0, 0.76f, 0}, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(c.texel);
        EXPECT_FLOAT_EQ(DirtAndWearController::GroundMultiplier({8, 0, 8}), c.k);
    }
}

TEST_F(DirtAndWear, OffTheFieldTerrainOrWithoutItsTextureTheGroundIsUnworked) {
    Paint(kPloughed);
    EXPECT_FLOAT_EQ(DirtAndWearController::GroundMultiplier({8, 0, 8}), 0.8f);
    // The whole map is ploughed, so a lookup clamped or wrapped to the edge would return 0.8 here.
    // The last point is just half a metre, one texel, past the 16 m side.
    for (Vector3 off : {Vector3{-3, 0, 8}, Vector3{8, 0, 40}, Vector3{16.5f, 0, 8}})
        EXPECT_FLOAT_EQ(DirtAndWearController::GroundMultiplier(off), 0.0004f) << off.x << " " << off.z;
    // Only the registered reference is dropped, with the terrain still set, so the missing texture
    // is tested by itself before the terrain goes as well.
    TerrainDatas::detailMap1.reset();
    EXPECT_FLOAT_EQ(DirtAndWearController::GroundMultiplier({8, 0, 8}), 0.0004f);
    TerrainDatas::terrain.Reset(nullptr);
    EXPECT_FLOAT_EQ(DirtAndWearController::GroundMultiplier({8, 0, 8}), 0.0004f);
}

TEST_F(DirtAndWear, OnlyVehiclePaintOnRenderersActiveAtStartGetsDirty) {
    Paint(kPloughed);
    BuildVehicle();
    auto paint = Material::Create("Custom/VehicleShader");
    auto tread = Material::Create("Custom/CrawlerShader");
    auto glass = Material::Create("Standard");
    MeshRenderer* hood = Part("Hood", {paint});
    MeshRenderer* track = Part("Track", {tread});
    MeshRenderer* window = Part("Window", {glass});
    MeshRenderer* tyre = Part("Tyre", {glass, paint}); // rubber and a painted rim
    MeshRenderer* hiddenCab = Part("OtherCab", {paint});
    // Both this and the disabled renderer below must be switched off before the first DriveFor,
    // whose first frame is the start.
    hiddenCab->gameObject()->SetActive(false);
    MeshRenderer* switchedOff = Part("SwitchedOff", {paint});
    switchedOff->SetEnabled(false);
    DriveFor(100);
    // Shown later, the other cab still keeps its clean paint.
    hiddenCab->gameObject()->SetActive(true);
    switchedOff->SetEnabled(true);
    DriveFor(100);

    const float d = dirt->dirtState;
    // 200 m on ploughed ground gives about 0.16, whereas one 100 m drive gives 0.08, so passing
    // 0.1 shows that dirt kept growing after the hidden parts were shown.
    ASSERT_GT(d, 0.1f);
    EXPECT_FLOAT_EQ(hood->material()->GetVector("RDT").y, d);
    EXPECT_FLOAT_EQ(track->material()->GetVector("RDT").y, d);
    EXPECT_FLOAT_EQ(tyre->materials()[1]->GetVector("RDT").y, d);
    EXPECT_FALSE(tyre->materials()[0]->HasProperty("RDT"));
    // Asked before anything calls material() on the window, since that call could itself create
    // the instance being ruled out.
    EXPECT_FALSE(window->hasInstancedMaterials()) << "a renderer without vehicle paint keeps sharing";
    EXPECT_FALSE(window->sharedMaterial()->HasProperty("RDT"));
    EXPECT_FALSE(hiddenCab->material()->HasProperty("RDT"));
    EXPECT_FALSE(switchedOff->material()->HasProperty("RDT"));
    EXPECT_FALSE(paint->HasProperty("RDT")) << "the template's material stays clean";
    // One entry per painted material, not per slot: the hood, the track and the tyre's rim,
    // without the tyre's rubber.
    EXPECT_EQ(dirt->materials.size(), 3u);
}

} // namespace
} // namespace equipmenttest
