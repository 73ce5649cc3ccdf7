// A combine harvester's grain tank: the amount's clamping, the load shown inside the tank, the parts and
// load texture by crop, the restore at start-up and what the HUD is told.
#include "FakeHud.h"

#include "game/fillvolume/FillVolumeController.h"
#include "game/specializations/FillTypeTextures.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace engine;

namespace {

// With a capacity of 100 an amount is also a percentage: 30 fills the tank to fraction 0.3 and
// puts the load's top at 0.15.
constexpr float kCapacity = 100.0f;
// The load is a unit box centred on its object: its top is at 0.5, so a cut at fraction f tops at 0.5 f.
constexpr float kFullTop = 0.5f;

// Holds one world with a HUD and textures that live for the whole test, while Build can be called
// repeatedly and points the harvester members at the newest vehicle. Earlier harvesters are not
// destroyed by it. The heap pointers are set only when a load display is built, so LoadTop and
// LoadTexture need one. The world is declared before the driver because the driver is constructed
// from it.
struct TankTest : ::testing::Test {
    World world;
    ManualDriver driver{world};
    FakeHud* hud = nullptr;
    FillTypeTextures* textures = nullptr;
    GameObject* harvester = nullptr;
    TractorController* tc = nullptr;
    GameObject* heap = nullptr;
    MeshRenderer* heapRenderer = nullptr;
    GameObject* grainReel = nullptr;  // harvestParts[0]
    GameObject* cornPicker = nullptr; // harvestParts[1]

    // The canvas has to exist before any harvester, because the step inside Build already sends a
    // crop icon to the HUD and sets the load's texture. The two textures are separate objects, so
    // comparing pointers is enough to tell them apart.
    void SetUp() override {
        GameObject* canvas = GameObject::Create("Canvas");
        hud = canvas->AddComponent<FakeHud>();
        textures = canvas->AddComponent<FillTypeTextures>();
        textures->fillTypeTextures = {std::make_shared<Texture2D>(2, 2), std::make_shared<Texture2D>(2, 2)};
    }

    // Defaults describe an empty tank with two parts and a load display, so a test names only what
    // differs. Designated initialisers must follow the order of declaration here, so moving a
    // field can break the calls.
    struct Options {
        float capacity = kCapacity;
        float fillFromSave = 0.0f;
        CropType cropFromSave = CropType::noCrop;
        int parts = 2;
        bool loadDisplay = true;
    };
    // A harvester built as a template is: configured while inactive, then woken and started.
    void Build(Options o) {
        harvester = GameObject::Create("harvester");
        // Capacity, saved amount and saved crop must all be in place before the component starts,
        // since start-up restores the tank from them.
        harvester->SetActive(false);
        tc = harvester->AddComponent<TractorController>();
        tc->vehicleType = VehicleType::CombineHarvester;
        tc->tankCapacity = o.capacity;
        tc->fillUnitFromSave = o.fillFromSave;
        tc->cropTypeFromSave = o.cropFromSave;
        grainReel = Child("grainReel");
        cornPicker = Child("cornPicker");
        // Both part objects are created whatever the count; only the list handed to the controller
        // gets shorter. Tests can therefore still check that an unlisted part is left alone.
        if (o.parts >= 1) tc->harvestParts.emplace_back(grainReel);
        if (o.parts >= 2) tc->harvestParts.emplace_back(cornPicker);
        if (o.loadDisplay) {
            heap = Child("load");
            heap->AddComponent<MeshFilter>()->SetMesh(Meshes::Box({1, 1, 1}));
            heapRenderer = heap->AddComponent<MeshRenderer>();
            // Each build gets its own material, so a texture set in one table case cannot make the
            // next one pass.
            heapRenderer->SetSharedMaterial(std::make_shared<Material>());
            harvester->AddComponent<FillVolumeController>()->fillVolume.Reset(heap);
        }
        harvester->SetActive(true);
        // The saved amount and crop are restored by the end of this step, so tests may check them
        // as soon as Build returns.
        driver.Step();
    }
    GameObject* Child(const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(harvester, false);
        return o;
    }

    // Finds the highest vertex in the load's own space, which shows where the mesh was really cut.
    // Starting from minus infinity makes a mesh without vertices fail the comparisons instead of
    // passing as a load with its top at 0.
    float LoadTop() const {
        const auto& v = heap->GetComponent<MeshFilter>()->mesh->vertices();
        float top = -std::numeric_limits<float>::infinity();
        for (const Vector3& p : v)
            top = std::max(top, p.y);
        return top;
    }
    Texture2D* LoadTexture() const { return heapRenderer->material()->GetTexture("_MainTex"); }
    Texture2D* Grain() const { return textures->fillTypeTextures[0].get(); }
    Texture2D* Maize() const { return textures->fillTypeTextures[1].get(); }
};

TEST_F(TankTest, AmountsOutsideTheTankAreClampedAndAnEmptyTankForgetsItsCrop) {
    struct Case {
        const char* name;
        float set;
        float stored;
        bool loadShown;
        CropType crop;
    };
    // An amount of 110 is stored as 100 and keeps the wheat, while -5 and NaN both become 0 and
    // reset the crop. NaN needs its own row because every ordered comparison with it is false, so
    // a plain range check can let it through.
    const Case cases[] = {
        {"below empty", -5.0f, 0.0f, false, CropType::noCrop},
        {"above full", kCapacity + 10.0f, kCapacity, true, CropType::wheat},
        {"not a number", std::nanf(""), 0.0f, false, CropType::noCrop},
    };
    Build({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from 30 units of wheat, since the case before may have emptied
        // the tank and reset the crop. The assertion on the load's top confirms that start.
        tc->SetCurrentCrop(CropType::wheat);
        tc->SetCurrentFillUnit(30.0f);
        ASSERT_NEAR(LoadTop(), 0.3f * kFullTop, 1e-4f);
        tc->SetCurrentFillUnit(c.set);
        // Exact comparison is intended: the clamped values are the limits themselves, and a stored
        // NaN would fail because it equals nothing.
        EXPECT_EQ(tc->CurrentFillUnit(), c.stored);
        EXPECT_EQ(heap->activeSelf(), c.loadShown);
        EXPECT_EQ(tc->CurrentCrop(), c.crop);
        if (c.loadShown) {
            EXPECT_NEAR(LoadTop(), kFullTop, 1e-4f); // cut at fraction 1
        }
        // An empty tank shows the parts for no crop, as a harvester without a crop has them.
        if (c.crop == CropType::noCrop) {
            // Wheat had hidden the picker, so seeing it again proves that emptying the tank also
            // switched the parts.
            EXPECT_TRUE(cornPicker->activeSelf());
        }
    }
}

TEST_F(TankTest, PartsFollowTheCrop) {
    struct Case {
        int parts;
        CropType crop;
        bool reel, picker; // expected, starting from both shown
    };
    // With two parts, wheat and barley show the first and hide the second; maize and no crop do
    // the reverse. Sugar beet and silage change neither. With one part, wheat hides that single
    // part and maize shows it, while the unlisted picker stays visible throughout.
    const Case cases[] = {
        {2, CropType::wheat, true, false},    {2, CropType::barley, true, false},
        {2, CropType::maize, false, true},    {2, CropType::noCrop, false, true},
        {2, CropType::sugarBeet, true, true}, {2, CropType::silage, true, true},
        {1, CropType::wheat, false, true},    {1, CropType::maize, true, true},
        {1, CropType::sugarBeet, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts, crop " << static_cast<int>(c.crop));
        Build({.parts = c.parts});
        // Start-up has already arranged the parts for the saved crop. Showing both again gives a
        // known start, without which "left unchanged" could not be told from "switched on".
        grainReel->SetActive(true);
        cornPicker->SetActive(true);
        tc->SetCurrentCrop(c.crop);
        EXPECT_EQ(grainReel->activeSelf(), c.reel);
        EXPECT_EQ(cornPicker->activeSelf(), c.picker);
        EXPECT_EQ(tc->CurrentFillUnit(), 0.0f); // a crop never changes the amount
    }
}

TEST_F(TankTest, LoadTextureIsGrainOrMaizeAndOtherCropsKeepIt) {
    Build({});
    tc->SetCurrentCrop(CropType::maize);
    EXPECT_EQ(LoadTexture(), Maize());
    tc->SetCurrentCrop(CropType::barley);
    EXPECT_EQ(LoadTexture(), Grain());
    // Going back to maize first makes the next check meaningful, because barley had already left
    // the grain texture in place.
    tc->SetCurrentCrop(CropType::maize);
    tc->SetCurrentCrop(CropType::wheat);
    EXPECT_EQ(LoadTexture(), Grain());

    // Sugar beet touches only the icon: parts and texture stay as wheat left them.
    hud->Clear();
    tc->SetCurrentCrop(CropType::sugarBeet);
    EXPECT_EQ(LoadTexture(), Grain());
    EXPECT_TRUE(grainReel->activeSelf());
    EXPECT_FALSE(cornPicker->activeSelf());
    // Comparing the whole list also demands that exactly one icon was sent since the HUD was
    // cleared.
    EXPECT_EQ(hud->cropIcons, std::vector<CropType>{CropType::sugarBeet});
}

// The order matters for an empty save: with the crop set first, storing the amount 0 afterwards
// would reset wheat to no crop.
TEST_F(TankTest, RestoreAtStartUpSetsTheAmountBeforeTheCrop) {
    struct Case {
        const char* name;
        float fromSave;
        CropType crop;
        float stored;
        bool loadShown;
    };
    const Case cases[] = {
        // The empty amount resets the crop first; the saved crop then stands in an empty tank.
        {"empty with wheat", 0.0f, CropType::wheat, 0.0f, false},
        {"maize", 40.0f, CropType::maize, 40.0f, true},
        {"more than fits", 150.0f, CropType::barley, kCapacity, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The HUD is shared by all cases, so its record is cleared before Build to keep only what
        // this start-up sends.
        hud->Clear();
        Build({.fillFromSave = c.fromSave, .cropFromSave = c.crop});
        EXPECT_EQ(tc->CurrentCrop(), c.crop);
        EXPECT_EQ(tc->CurrentFillUnit(), c.stored);
        EXPECT_EQ(heap->activeSelf(), c.loadShown);
        if (c.loadShown) {
            // The expected top uses the stored amount, not the saved one: 150 is cut to 100 and
            // gives 0.5, while 40 gives 0.4 * 0.5 = 0.2.
            EXPECT_NEAR(LoadTop(), c.stored / kCapacity * kFullTop, 1e-4f);
        }
        EXPECT_EQ(LoadTexture(), c.crop == CropType::maize ? Maize() : Grain());
        ASSERT_FALSE(hud->cropIcons.empty());
        // Only the last icon counts, as restoring an empty amount may report a change of its own
        // before the saved crop is set.
        EXPECT_EQ(hud->cropIcons.back(), c.crop);
        EXPECT_TRUE(hud->fills.empty()); // parked: the HUD bar is not this vehicle's
    }
}

TEST_F(TankTest, WithoutATankCropChangesShowNothing) {
    Build({.capacity = 0.0f, .cropFromSave = CropType::maize});
    hud->Clear();
    // Parts and texture are recorded after start-up and compared later, so the test depends on
    // nothing changing and not on how a tankless vehicle first looks.
    const bool reel = grainReel->activeSelf(), picker = cornPicker->activeSelf();
    Texture2D* texture = LoadTexture();
    for (CropType crop : {CropType::wheat, CropType::maize, CropType::noCrop})
        tc->SetCurrentCrop(crop);
    EXPECT_TRUE(hud->cropIcons.empty());
    EXPECT_EQ(grainReel->activeSelf(), reel);
    EXPECT_EQ(cornPicker->activeSelf(), picker);
    EXPECT_EQ(LoadTexture(), texture);
    // With capacity 0 the upper and lower limits meet, so any amount is stored as 0 and the load
    // stays hidden.
    tc->SetCurrentFillUnit(10.0f);
    EXPECT_EQ(tc->CurrentFillUnit(), 0.0f);
    EXPECT_FALSE(heap->activeSelf());
}

TEST_F(TankTest, HudFollowsTheTankOnlyWhileEnteredTheLoadAlways) {
    Build({});
    hud->Clear();
    tc->SetCurrentCrop(CropType::wheat);
    tc->SetCurrentFillUnit(30.0f);
    EXPECT_TRUE(hud->fills.empty());
    EXPECT_TRUE(heap->activeSelf());
    EXPECT_NEAR(LoadTop(), 0.3f * kFullTop, 1e-4f);

    // Entering shows the tank as it is: level, crop and the bar.
    tc->EnterTractor();
    // Stops the test if nothing was reported, because calling back() on an empty vector is
    // undefined behaviour.
    ASSERT_FALSE(hud->fills.empty());
    EXPECT_EQ(hud->fills.back().volume, 30.0f);
    EXPECT_EQ(hud->fills.back().capacity, kCapacity);
    EXPECT_EQ(hud->cropIcons.back(), CropType::wheat);
    ASSERT_FALSE(hud->barShown.empty());
    EXPECT_TRUE(hud->barShown.back());

    hud->Clear();
    tc->SetCurrentFillUnit(60.0f);
    // One change of the amount must send exactly one update to the bar.
    ASSERT_EQ(hud->fills.size(), 1u);
    EXPECT_EQ(hud->fills[0].volume, 60.0f);
    EXPECT_NEAR(LoadTop(), 0.6f * kFullTop, 1e-4f);

    tc->ExitTractor();
    // Cleared after leaving, so anything the exit itself sends is not mistaken for an update
    // caused by the new amount.
    hud->Clear();
    tc->SetCurrentFillUnit(20.0f);
    EXPECT_TRUE(hud->fills.empty());
    EXPECT_NEAR(LoadTop(), 0.2f * kFullTop, 1e-4f);
}

TEST_F(TankTest, EnteringAnotherVehicleTypeLeavesTheTankOffTheHud) {
    Build({.fillFromSave = 30.0f, .cropFromSave = CropType::wheat});
    // The type changes only after Build, so the tank was restored with 30 units of wheat. The
    // vehicle type is then the only thing that keeps it off the HUD.
    tc->vehicleType = VehicleType::Tractor;
    hud->Clear();
    tc->EnterTractor();
    EXPECT_TRUE(hud->fills.empty());
    EXPECT_TRUE(hud->cropIcons.empty());
}

// Neither the restore nor the reset of the crop may depend on a load object being there to draw.
// The heap pointers stay null in this test, so its checks use only the controller and the parts.
TEST_F(TankTest, TankWithoutLoadDisplayKeepsItsContent) {
    Build({.fillFromSave = 50.0f, .cropFromSave = CropType::wheat, .loadDisplay = false});
    EXPECT_EQ(tc->CurrentFillUnit(), 50.0f);
    EXPECT_EQ(tc->CurrentCrop(), CropType::wheat);
    EXPECT_TRUE(grainReel->activeSelf());
    tc->SetCurrentFillUnit(0.0f);
    EXPECT_EQ(tc->CurrentCrop(), CropType::noCrop);
}

TEST_F(TankTest, WindrowIsNeverNegativeNorInfinite) {
    Build({});
    struct Case {
        float set, stored;
    };
    // Infinity is stored as the largest finite float, and both NaN and negative values become 0,
    // so sums built on the stored value start from a finite number.
    const Case cases[] = {{-3.0f, 0.0f},
                          {12.5f, 12.5f},
                          {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()},
                          {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        tc->SetTempWindrow(c.set);
        EXPECT_EQ(tc->TempWindrow(), c.stored) << c.set;
    }
}

// Uses no fixture: there is no HUD, texture set, part or load display, and no step is run. The
// setters must therefore keep their rules on a bare component that has not been started.
TEST(VehicleTankProperties, FillUnitClampsAndAnEmptyTankForgetsItsCrop) {
    World world;
    TractorController* tc = GameObject::Create("harvester")->AddComponent<TractorController>();
    tc->tankCapacity = 100.0f;
    tc->SetCurrentCrop(CropType::wheat);
    tc->SetCurrentFillUnit(110.0f);
    EXPECT_FLOAT_EQ(tc->CurrentFillUnit(), 100.0f);
    EXPECT_EQ(tc->CurrentCrop(), CropType::wheat);
    tc->SetCurrentFillUnit(-5.0f);
    EXPECT_FLOAT_EQ(tc->CurrentFillUnit(), 0.0f);
    EXPECT_EQ(tc->CurrentCrop(), CropType::noCrop);
    tc->SetTempWindrow(-3.0f);
    EXPECT_FLOAT_EQ(tc->TempWindrow(), 0.0f);
}

} // namespace
