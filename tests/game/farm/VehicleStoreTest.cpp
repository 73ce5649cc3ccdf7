// VehicleStore with a small store: a panel with its name line, selectors and motor data, the stand and
// the spawn points, and a stock of one tractor (three motors, designs and colours) and one bare
// implement. The six variant buttons as one step each, the name line, and the spawn check and the
// stand's resting turn from the settings.
#include "tests/game/farm/FarmFixture.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/farm/Spawnmanager.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/LocalizeText.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <unistd.h>

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

// Variants 0, 1 and 2 of the stock tractor, in that order in colours->color, so the expected
// swatches below follow from the index. Alpha is 1 because the swatch is compared with a colour of
// alpha 1.
const Vector4 kRed{0.8f, 0.1f, 0.1f, 1}, kGreen{0.1f, 0.6f, 0.2f, 1}, kBlue{0.1f, 0.2f, 0.9f, 1};
// Set as a local position under an area that is never moved, then reused by the crate test as a
// world position. Moving the area would part the two.
const Vector3 kVehicleSpawnAt{40, 0, 0};

// Parents first and places afterwards, so the position counts in the parent's space.
GameObject* Child(GameObject* parent, const char* name, Vector3 at = {0, 0, 0}) {
    GameObject* o = GameObject::Create(name);
    o->SetParent(parent, false);
    o->SetLocalPosition(at);
    return o;
}

// Builds a new stock tractor on each call. Motor names and power figures differ in all three
// entries, so the panel's text alone shows which motor is chosen.
GameObject* BuildTractor() {
    GameObject* root = GameObject::Create("StockTractor");
    root->SetTag("tractor");
    root->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 3});
    root->AddComponent<engine::Rigidbody>()->SetMass(1000);
    root->AddComponent<MotorConfigurations>()->motorConfiguration = {
        {"Classic 55", {}, 55, 5500, 1.5f, -1, 3000},
        {"Turbo 75", {}, 75, 7500, 0.5f, -1, 3500},
        {"Heavy 90", {}, 90, 9000, 2.0f, -1, 4000}};
    root->AddComponent<TractorController>()->exitPoint.Reset(Child(root, "ExitPoint", {-2, 0, 0}));
    // One material shared with the bonnet's renderer, the only renderer the colour variants are
    // given to paint.
    auto paint = std::make_shared<engine::Material>();
    auto* bonnet = Child(root, "Bonnet")->AddComponent<engine::MeshRenderer>();
    bonnet->SetSharedMaterial(paint);
    auto* colours = root->AddComponent<BaseColorConfiguration>();
    colours->materials = {engine::Handle<engine::MeshRenderer>(bonnet)};
    colours->parameter = "_Color";
    colours->color = {kRed, kGreen, kBlue};
    GameObject* weight = Child(root, "FrontWeight");
    // The first and third designs give the weight the same flag, so only their index and name tell
    // them apart.
    root->AddComponent<DesignConfigurations>()->designConfiguration = {
        {"text_DesignStandard", {{engine::Handle<GameObject>(weight), false}}},
        {"text_DesignFrontWeight", {{engine::Handle<GameObject>(weight), true}}},
        {"text_DesignWide", {{engine::Handle<GameObject>(weight), false}}}};
    return root;
}

// Carries none of the three variant components, so OnPreview gives null for each of them while the
// implement controller is still found.
GameObject* BuildBareImplement() {
    GameObject* root = GameObject::Create("BareImplement");
    root->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2});
    root->AddComponent<engine::Rigidbody>()->SetMass(300);
    root->AddComponent<ImplementController>()->implementName = "text_Plow";
    return root;
}

// Fixture for the store tests. AddToScene puts the stock, panel and spawn area into the scene,
// BrowseTractors brings a preview up, and OnPreview reads the variant components the tests compare
// with the panel.
class VehicleStoreTest : public farmtest::FarmFixture {
protected:
    // String table and listener volume are static state that outlives a test, so both are put back
    // here. The process id in the preferences name keeps test processes running side by side from
    // sharing stored values.
    void SetUp() override {
        FarmFixture::SetUp();
        UseFreshPreferences("farm-vehiclestore-" + std::to_string(::getpid()));
        LocalizeText::ResetForTesting();
        engine::AudioListener::SetVolume(1.0f);
    }

    void AddToScene(GameObject* root) override {
        using namespace engine;
        // The list takes the addresses of this fixture's own two templates, so they have to stay
        // alive as long as the scene uses them.
        root->AddComponent<Spawnmanager>()->templates = {&tractor, &implement};
        Child(storeMenu, "title");
        Child(storeMenu, "kinds");
        GameObject* browsing = Child(storeMenu, "browsing");
        GameObject* details = Child(browsing, "details");
        nameLabel = UIFactory::CreateText(Child(details, "nameLine"), "nameLabel", "", {0.5f, 0.5f}, {0, 0},
                                          {400, 60});
        gc->motorInfoText.Reset(UIFactory::CreateText(Child(details, "motorSelector"), "motorInfoText", "",
                                                      {0.5f, 0.5f}, {0, 0}, {300, 60}));
        gc->designInfoText.Reset(UIFactory::CreateText(Child(details, "designSelector"), "designInfoText", "",
                                                       {0.5f, 0.5f}, {0, 0}, {300, 60}));
        gc->colorConfigIcon.Reset(UIFactory::CreateImage(Child(details, "colourSelector"), "colorConfigIcon",
                                                         {0.5f, 0.5f}, {0, 0}, {60, 60}, Color::white()));
        GameObject* motorData = Child(details, "motorData");
        for (const char* caption : {"motorDataTitle", "powerCaption", "speedCaption"})
            Child(motorData, caption);
        power = UIFactory::CreateText(motorData, "power", "", {0.5f, 0.5f}, {0, 0}, {100, 60});
        UIFactory::CreateText(motorData, "topSpeed", "", {0.5f, 0.5f}, {0, 60}, {100, 60});
        browsing->SetActive(false);

        GameObject* area = GameObject::Create("vehicleSpawnArea");
        // Stand and spawn points lie 40 m from the area's origin in different directions. The
        // stand is about 57 m from the vehicle spawn (40 along x, 40 along z), so a preview
        // standing there is far outside the 6 m spawn check.
        stand = Child(area, "stand", {0, 0, -40});
        Child(stand, "previewPoint", {0, 0.5f, 0});
        Child(area, "vehicleSpawn", kVehicleSpawnAt);
        Child(area, "equipmentSpawn", {-40, 0, 0});
        area->SetActive(false);
        gc->vehicleSpawnArea.Reset(area);
    }

    // The store open on the tractors, its preview on the stand at its first variants.
    void BrowseTractors() {
        // The store has to be open before a kind is chosen. True picks the tractors; the bare
        // implement's test passes false.
        gc->OpenStore();
        gc->TypeSelectorButton(true);
    }

    // Looks up the preview afresh on each call, so no test keeps a component pointer across a step
    // or a close. Null means either no preview or a root without that component.
    template <class T> T* OnPreview() const {
        GameObject* preview = gc->previewObject.get();
        return preview ? preview->GetComponent<T>() : nullptr;
    }

    engine::Template tractor{"StockTractor", [] { return BuildTractor(); }};
    engine::Template implement{"BareImplement", [] { return BuildBareImplement(); }};
    // These three are plain pointers into the scene that AddToScene filled last; they own nothing,
    // and a rebuilt scene sets them again.
    engine::UIText* nameLabel = nullptr;
    engine::UIText* power = nullptr;
    GameObject* stand = nullptr;
};

// Each of the six buttons is one step of its own variant, from the first, and the panel shows the
// variant it stepped to; the other two variants stay.
TEST_F(VehicleStoreTest, EachVariantButtonIsOneStepOfItsVariant) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // controller as their argument.
        void (*press)(GameController&);
        int32_t motor, design, colour;
        const char* motorName;
        const char* designName;
        Vector4 swatch;
    };
    // With three variants each, a step back from 0 wraps round to 2, which is why the "previous"
    // rows expect the last entry.
    const Case cases[] = {
        {"motor next", [](GameController& g) { g.TractorMotorNext(); }, 1, 0, 0, "Turbo 75",
         "text_DesignStandard", kRed},
        {"motor previous", [](GameController& g) { g.TractorMotorPrevious(); }, 2, 0, 0, "Heavy 90",
         "text_DesignStandard", kRed},
        {"design next", [](GameController& g) { g.DesignNext(); }, 0, 1, 0, "Classic 55",
         "text_DesignFrontWeight", kRed},
        {"design previous", [](GameController& g) { g.DesignPrevious(); }, 0, 2, 0, "Classic 55",
         "text_DesignWide", kRed},
        {"colour next", [](GameController& g) { g.ColorNext(); }, 0, 0, 1, "Classic 55",
         "text_DesignStandard", kGreen},
        {"colour previous", [](GameController& g) { g.ColorPrevious(); }, 0, 0, 2, "Classic 55",
         "text_DesignStandard", kBlue},
    };
    Build({});
    Frame();
    // All six cases share one scene, so each counts on a reopened store starting at variants 0, 0,
    // 0. If the motor step of the first case survived the close, "motor previous" would land on 0
    // instead of 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrowseTractors();
        c.press(*gc);
        EXPECT_EQ(OnPreview<MotorConfigurations>()->CurrentMotorConfigurationIndex(), c.motor);
        EXPECT_EQ(OnPreview<DesignConfigurations>()->CurrentDesignConfigurationIndex(), c.design);
        EXPECT_EQ(OnPreview<BaseColorConfiguration>()->CurrentColorConfigurationIndex(), c.colour);
        EXPECT_EQ(nameLabel->text(), c.motorName);
        EXPECT_EQ(gc->motorInfoText->text(), c.motorName);
        // The power line follows the motor index: 0 reads 55, 1 reads 75 and 2 reads 90.
        EXPECT_EQ(power->text(), c.motor == 0 ? "55" : c.motor == 1 ? "75" : "90");
        EXPECT_EQ(gc->designInfoText->text(), c.designName);
        EXPECT_EQ(gc->colorConfigIcon->color(), (engine::Color{c.swatch.x, c.swatch.y, c.swatch.z, 1}));
        gc->CloseStore();
    }
}

// A template without variants hides their selectors; should a step still arrive (a key, a script), it
// finds nothing to step and leaves the panel as it was.
TEST_F(VehicleStoreTest, AStepOnAPreviewWithoutThatVariantChangesNothing) {
    Build({});
    Frame();
    gc->OpenStore();
    gc->TypeSelectorButton(false);
    // Makes sure a preview is really there; with none, the steps below would change nothing either
    // and the test would prove nothing.
    ASSERT_NE(OnPreview<ImplementController>(), nullptr);
    // Marker values the store would not write itself, so any write to the selectors shows up in
    // the comparison.
    gc->designInfoText->SetText("design before");
    gc->motorInfoText->SetText("motor before");
    gc->colorConfigIcon->SetColor({0.3f, 0.3f, 0.3f, 1});
    const std::string name = nameLabel->text();
    // Calls the store directly for three variants in both directions, six steps in all, and
    // compares the panel once after the last.
    for (StoreVariant variant : {StoreVariant::motor, StoreVariant::design, StoreVariant::color})
        for (int32_t step : {+1, -1})
            gc->store().StepVariant(variant, step);
    EXPECT_EQ(nameLabel->text(), name);
    EXPECT_EQ(gc->designInfoText->text(), "design before");
    EXPECT_EQ(gc->motorInfoText->text(), "motor before");
    EXPECT_EQ(gc->colorConfigIcon->color(), (engine::Color{0.3f, 0.3f, 0.3f, 1}));
}

TEST_F(VehicleStoreTest, TheNameLineTakesTextAndColourInOneCall) {
    Build({});
    Frame();
    const engine::Color amber{1, 0.7f, 0, 1};
    gc->store().SetNameLine("Sold out", amber);
    EXPECT_EQ(nameLabel->text(), "Sold out");
    EXPECT_EQ(nameLabel->color(), amber);
    // A panel without its name line has nothing to tell.
    gc->storeMenu.Reset(GameObject::Create("emptyStoreMenu"));
    EXPECT_EQ(gc->store().StoreNameLine(), nullptr);
    gc->store().SetNameLine("Sold out again", amber);
    // The label of the replaced panel still holds the first text, so the second call wrote
    // nowhere.
    EXPECT_EQ(nameLabel->text(), "Sold out");
}

// A crate 4 m from the vehicles' spawn point stands in the way of the default 6 m check, not of a
// 3 m one.
TEST_F(VehicleStoreTest, TheSpawnCheckSearchesAsFarAsItsSetting) {
    // The crate is 0.5 m wide, so its near face is 3.75 m from the spawn point along x: inside 6
    // m, outside 3 m.
    struct Case {
        float radius;
        bool bought;
    };
    for (Case c : {Case{6.0f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.radius);
        // Each case gets a new scene, since a tractor bought in one would spoil the count in the
        // next.
        Reset();
        Build({});
        GameObject* crate = GameObject::Create("crate");
        crate->SetPosition(kVehicleSpawnAt + Vector3{4, 0.5f, 0});
        crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        Frame();
        gc->store().settings.spawnCheckRadius = c.radius;
        BrowseTractors();
        gc->SelectButton();
        // The scene is built without tractors, so the list's size is the number bought. The name
        // line's colour has to agree with it.
        EXPECT_EQ(gc->tractorController.size(), c.bought ? 1u : 0u);
        EXPECT_EQ(nameLabel->color(),
                  c.bought ? gc->store().settings.nameLineBought : gc->store().settings.nameLineRefused);
    }
}

TEST_F(VehicleStoreTest, ClosingRestsTheStandAtItsSettingsTurn) {
    Build({});
    Frame();
    // Two angles, so a fixed resting turn could not pass both.
    for (float yaw : {-140.0f, -90.0f}) {
        gc->store().settings.standRestYaw = yaw;
        BrowseTractors();
        // Turns the stand away from both resting angles first, so the close has to turn it back
        // itself.
        stand->SetLocalEulerAngles({0, 10, 0});
        gc->CloseStore();
        // Compares rotations rather than Euler angles, because a yaw of -140 may read back as 220.
        EXPECT_TRUE(engine::Quaternion::Angle(stand->transform()->localRotation(),
                                              engine::Quaternion::Euler(0, yaw, 0)) < 0.01f)
            << yaw;
    }
}

} // namespace
