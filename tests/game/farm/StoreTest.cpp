// The store: sorting the stock, browsing it on the stand, the panel following the shown template's
// variants, stepping them, buying (and being refused), the preview staying inert while the bought copy
// is a working vehicle, and closing.
#include "tests/game/farm/FarmFixture.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/farm/Spawnmanager.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <unistd.h>

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

// Only green has an alpha other than 1, so it is the colour that shows whether the swatch drops
// the alpha and the paint keeps it.
const Vector4 kRed{0.8f, 0.1f, 0.1f, 1}, kGreen{0.1f, 0.6f, 0.2f, 0.5f}, kBlue{0.1f, 0.2f, 0.9f, 1};

// Makes a child at a position relative to its parent. The position is set after the parenting, so
// it is read in the parent's space.
GameObject* Child(GameObject* parent, const char* name, Vector3 at = {0, 0, 0}) {
    GameObject* o = GameObject::Create(name);
    o->SetParent(parent, false);
    o->SetLocalPosition(at);
    return o;
}

// The body paint, its colours and two designs: a front weight shown in the second one only.
void AddLooks(GameObject* root) {
    // A new material for every object built, so painting the preview cannot change a bought copy.
    // It starts white, which is none of the three colours.
    auto paint = std::make_shared<engine::Material>();
    paint->SetVector("_Color", {1, 1, 1, 1});
    auto* bonnet = Child(root, "Bonnet")->AddComponent<engine::MeshRenderer>();
    bonnet->SetSharedMaterial(paint);
    auto* colours = root->AddComponent<BaseColorConfiguration>();
    colours->materials = {engine::Handle<engine::MeshRenderer>(bonnet)};
    colours->parameter = "_Color";
    colours->color = {kRed, kGreen, kBlue};
    // The weight is active when created, so the first design has to hide it actively; the second
    // shows it again.
    GameObject* weight = Child(root, "FrontWeight", {0, 0, 1});
    auto* designs = root->AddComponent<DesignConfigurations>();
    designs->designConfiguration = {{"text_DesignStandard", {{engine::Handle<GameObject>(weight), false}}},
                                    {"text_DesignFrontWeight", {{engine::Handle<GameObject>(weight), true}}}};
}

// A driven vehicle: a tagged box on a body, its motors, an engine sound that plays from the start.
GameObject* BuildStockTractor(const char* name, std::vector<MotorConfiguration> motors) {
    GameObject* root = GameObject::Create(name);
    root->SetTag("tractor");
    root->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 3});
    root->AddComponent<engine::Rigidbody>()->SetMass(1000);
    root->AddComponent<MotorConfigurations>()->motorConfiguration = std::move(motors);
    root->AddComponent<TractorController>()->exitPoint.Reset(Child(root, "ExitPoint", {-2, 0, 0}));
    auto* engineSound = Child(root, "Engine")->AddComponent<engine::AudioSource>();
    // Set to play by itself, so that silence on the preview means something stopped it.
    engineSound->playOnAwake = true;
    engineSound->SetLoop(true);
    AddLooks(root);
    return root;
}

// An implement: its body, its controller named by a string-table key, a tagged hitch point.
GameObject* BuildStockImplement(const char* name, const char* displayKey, bool withVariants) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2});
    root->AddComponent<engine::Rigidbody>()->SetMass(300);
    root->AddComponent<ImplementController>()->implementName = displayKey;
    // The tag sits two levels below the root. Whatever makes the preview unhitchable has to search
    // the children, not just the root.
    GameObject* hitch = Child(Child(root, "Hitch"), "InputAttacherJoint", {0, 0.5f, 1});
    hitch->SetTag("implement");
    hitch->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    // Without these components there is neither a design nor a colour to choose, which is the case
    // where both selectors stay hidden.
    if (withVariants) AddLooks(root);
    return root;
}

// Of the numbers, the panel shows the 55 as the power and turns the 1.5 into the top speed, 1.5 x
// 5.1. Two entries are the fewest that can be stepped.
const std::vector<MotorConfiguration> kTwoMotors = {{"Classic 55", {}, 55, 5500, 1.5f, -1, 3000},
                                                    {"Turbo 75", {}, 75, 7500, 0.5f, -1, 3500}};
const std::vector<MotorConfiguration> kOneMotor = {{"Only 90", {}, 90, 9000, 2.0f, -1, 4000}};

// Where the stand and the spawn points are: far apart, and far from the player at the origin.
const Vector3 kStandAt{0, 0, -40};
// The two spawn points are 80 apart, so something bought at one cannot block the other.
const Vector3 kVehicleSpawnAt{40, 0, 0};
const Vector3 kEquipmentSpawnAt{-40, 0, 0};

// Builds the farm scene with a store on top: the stock, the panel and the spawn area. A test that
// wants another stock sets it before BuildStore, because AddToScene hands it to the manager while
// the scene is built.
class Store : public farmtest::FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        // The process id keeps test processes that run at the same time from sharing one set of
        // preferences.
        UseFreshPreferences("farm-store-" + std::to_string(::getpid()));
        // The tests compare labels with plain keys such as text_Select, so a language left over
        // from an earlier test must not translate them.
        LocalizeText::ResetForTesting();
        engine::AudioListener::SetVolume(1.0f);
        // Vehicles and equipment alternate, so an index within a kind differs from the place in
        // the stock: oneMotor is entry 2 here but vehicle 1.
        stock = {&twoMotors, &plough, &oneMotor, &cultivator};
    }

    void AddToScene(GameObject* root) override {
        using namespace engine;
        manager = root->AddComponent<Spawnmanager>();
        manager->templates = stock;

        // The panel by child position: 0 the title, 1 the kind choice, 2 browsing with its details.
        Child(storeMenu, "title");
        kinds = Child(storeMenu, "kinds");
        browsing = Child(storeMenu, "browsing");
        GameObject* details = Child(browsing, "details");
        GameObject* nameLine = Child(details, "nameLine");
        // The name label is kept by the fixture for checking and not assigned to the controller
        // here, unlike the motor and design texts below. Its place in the panel therefore matters.
        nameLabel = UIFactory::CreateText(nameLine, "nameLabel", "", {0.5f, 0.5f}, {0, 0}, {400, 60});
        motorSelector = Child(details, "motorSelector");
        gc->motorInfoText.Reset(
            UIFactory::CreateText(motorSelector, "motorInfoText", "", {0.5f, 0.5f}, {0, 0}, {300, 60}));
        designSelector = Child(details, "designSelector");
        gc->designInfoText.Reset(
            UIFactory::CreateText(designSelector, "designInfoText", "", {0.5f, 0.5f}, {0, 0}, {300, 60}));
        colourSelector = Child(details, "colourSelector");
        gc->colorConfigIcon.Reset(UIFactory::CreateImage(colourSelector, "colorConfigIcon", {0.5f, 0.5f},
                                                         {0, 0}, {60, 60}, Color::white()));
        motorData = Child(details, "motorData");
        // The three captions come first, which makes the power label child 3 and the top speed
        // child 4. Adding a caption would shift both.
        for (const char* caption : {"motorDataTitle", "powerCaption", "speedCaption"})
            Child(motorData, caption);
        powerLabel = UIFactory::CreateText(motorData, "power", "", {0.5f, 0.5f}, {0, 0}, {100, 60});
        speedLabel = UIFactory::CreateText(motorData, "topSpeed", "", {0.5f, 0.5f}, {0, 60}, {100, 60});
        gc->selectButtonText.Reset(
            UIFactory::CreateText(browsing, "selectButtonText", "", {0.5f, 0}, {0, 60}, {300, 60}));
        // The closed state of the panel: the kinds are visible, while browsing and the motor
        // selector are not. Closing the store has to lead back to it.
        browsing->SetActive(false);
        motorSelector->SetActive(false);

        // The spawn area, hidden until a kind is chosen: the stand with its preview point, then the
        // vehicles' and the equipment's spawn points.
        area = GameObject::Create("vehicleSpawnArea");
        stand = Child(area, "stand", kStandAt);
        // The stand is turned by 30 degrees and the vehicles' spawn point by 90, so a preview or a
        // copy that took the wrong rotation, or none, is noticed.
        stand->SetLocalEulerAngles({0, 30, 0});
        previewPoint = Child(stand, "previewPoint", {0, 0.5f, 0});
        Child(area, "vehicleSpawn", kVehicleSpawnAt)->SetLocalEulerAngles({0, 90, 0});
        Child(area, "equipmentSpawn", kEquipmentSpawnAt);
        // Children 0, 1 and 2 are the stand, the vehicles' and the equipment's spawn point. The
        // children keep their own active flags, so showing the area again brings them all back.
        area->SetActive(false);
        gc->vehicleSpawnArea.Reset(area);
    }

    // The scene starts without vehicles, so whatever turns up in the controller's list was bought.
    // The frame lets start-up run before the store is used.
    void BuildStore() {
        Build({});
        Frame();
    }

    GameObject* Preview() const { return gc->previewObject.get(); }
    // Null when there is no preview as well as when the preview lacks the component, so a test
    // must check the result before using it.
    template <class T> T* OnPreview() const { return Preview() ? Preview()->GetComponent<T>() : nullptr; }
    // Reads the object's own flag only. An object under a hidden parent still counts as shown
    // here.
    bool Shown(const GameObject* o) const { return o->activeSelf(); }
    GameObject* PlayerEye() const { return Player()->_camera->gameObject(); }

    // A template is a name and a function that builds a fresh object on each call. The stock holds
    // the addresses of these members, so they must live as long as the scene uses them, which
    // being fixture members ensures.
    engine::Template twoMotors{"TwoMotorTractor",
                               [] { return BuildStockTractor("TwoMotorTractor", kTwoMotors); }};
    engine::Template oneMotor{"OneMotorTractor",
                              [] { return BuildStockTractor("OneMotorTractor", kOneMotor); }};
    engine::Template plough{"StockPlough",
                            [] { return BuildStockImplement("StockPlough", "text_Plow", true); }};
    engine::Template cultivator{
        "StockCultivator", [] { return BuildStockImplement("StockCultivator", "text_Cultivator", false); }};
    std::vector<const engine::Template*> stock;

    // Pointers into the scene, set by AddToScene each time one is built. After a Reset they must
    // not be used until BuildStore has run again.
    Spawnmanager* manager = nullptr;
    GameObject* kinds = nullptr;
    GameObject* browsing = nullptr;
    engine::UIText* nameLabel = nullptr;
    GameObject* motorSelector = nullptr;
    GameObject* designSelector = nullptr;
    GameObject* colourSelector = nullptr;
    GameObject* motorData = nullptr;
    engine::UIText* powerLabel = nullptr;
    engine::UIText* speedLabel = nullptr;
    GameObject* area = nullptr;
    GameObject* stand = nullptr;
    GameObject* previewPoint = nullptr;
};

// ---- The stock.

TEST_F(Store, SortsTheStockIntoVehiclesAndEquipmentInStoreOrderLeavingMissingEntriesOut) {
    // The missing entry lies in the middle, so the entries behind it must still be sorted, each
    // kind in the order of the stock.
    stock = {&plough, &twoMotors, nullptr, &cultivator, &oneMotor};
    BuildStore();
    EXPECT_EQ(manager->tractors, (std::vector<const engine::Template*>{&twoMotors, &oneMotor}));
    EXPECT_EQ(manager->equipments, (std::vector<const engine::Template*>{&plough, &cultivator}));
    // Sorting only inspects the templates: nothing of them stands in the scene.
    EXPECT_EQ(GameObject::Find("TwoMotorTractor"), nullptr);
    EXPECT_TRUE(gc->tractorController.empty());
}

TEST_F(Store, TheStockIsFoundAsTheLoadTexturesOfTheCanvas) {
    BuildStore();
    // The lookup uses the base type and must return this very manager, so no other load-texture
    // component may sit on the canvas ahead of it.
    EXPECT_EQ(canvas->gameObject()->GetComponent<FillTypeTextures>(), manager);
}

// ---- Opening and choosing a kind.

TEST_F(Store, OpeningHidesTheWalkingControlsAndSilencesTheGame) {
    BuildStore();
    gc->OpenStore();
    EXPECT_FALSE(Shown(walkPanel));
    EXPECT_TRUE(Shown(storeMenu));
    // Start-up set the volume from the sound level, 0.5 with nothing stored, so 0 can only come
    // from opening the store.
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // The game runs on behind the panel.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Store, ChoosingAKindShowsTheStandThroughTheStoresViewAndTheFirstTemplateOnIt) {
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    EXPECT_TRUE(gc->isTractorSelected);
    EXPECT_EQ(gc->currentSelectedIndex, 0);
    EXPECT_EQ(gc->templatesToInstantiate, manager->tractors);
    EXPECT_FALSE(Shown(kinds));
    EXPECT_TRUE(Shown(browsing));
    EXPECT_TRUE(Shown(area));
    EXPECT_FALSE(Shown(PlayerEye()));
    EXPECT_EQ(gc->selectButtonText->text(), "text_Select");
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Preview()->name(), "TwoMotorTractor");
    // The preview hangs on the stand and takes its rotation, while its position comes from the
    // preview point. Being a child, it turns with the stand.
    EXPECT_EQ(Preview()->transform()->parent(), stand->transform());
    EXPECT_TRUE(Vector3::Distance(Preview()->position(), previewPoint->position()) < 1e-4f);
    EXPECT_TRUE(engine::Quaternion::Angle(Preview()->rotation(), stand->rotation()) < 0.01f);

    // Changing the kind works without closing the store first; the list is swapped and the index
    // starts at 0.
    gc->TypeSelectorButton(false);
    EXPECT_EQ(gc->templatesToInstantiate, manager->equipments);
    EXPECT_EQ(gc->currentSelectedIndex, 0);
}

// ---- Browsing.

TEST_F(Store, BrowsingWrapsBothWaysAndReplacesThePreview) {
    struct Case {
        int from, step, expected;
    };
    // Two equipment templates.
    const Case cases[] = {{0, +1, 1}, {1, +1, 0}, {0, -1, 1}, {1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " step " << c.step);
        Reset();
        BuildStore();
        gc->OpenStore();
        gc->TypeSelectorButton(false);
        if (c.from == 1) gc->NextSelect();
        ASSERT_EQ(gc->currentSelectedIndex, c.from);
        // A handle, so the test can tell the moment the old preview is hidden from the moment it
        // is destroyed.
        engine::Handle<GameObject> old(Preview());
        c.step > 0 ? gc->NextSelect() : gc->PreviousSelect();
        EXPECT_EQ(gc->currentSelectedIndex, c.expected);
        // The old preview is gone from the stand before the new one is there, and destroyed by the end of
        // the frame.
        ASSERT_TRUE(old);
        EXPECT_FALSE(old->activeInHierarchy());
        ASSERT_NE(Preview(), nullptr);
        EXPECT_NE(Preview(), old.get());
        EXPECT_EQ(Preview()->name(), c.expected == 0 ? "StockPlough" : "StockCultivator");
        Frame();
        EXPECT_FALSE(old);
        EXPECT_EQ(stand->transform()->childCount(), 2); // the preview point and the one preview
    }
}

TEST_F(Store, AnEmptyKindShowsNothingAndBrowsingItStaysAtTheStart) {
    stock = {&twoMotors};
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(false);
    EXPECT_EQ(Preview(), nullptr);
    // The list is empty, so wrapping by its size would be a division by zero. The index has to
    // stay at 0 in both directions.
    gc->NextSelect();
    EXPECT_EQ(gc->currentSelectedIndex, 0);
    gc->PreviousSelect();
    EXPECT_EQ(gc->currentSelectedIndex, 0);
    // With nothing selected there is nothing to copy, and the caller gets null even though the
    // spawn point is free.
    EXPECT_EQ(gc->SpawnObjectOnMap(kEquipmentSpawnAt, engine::Quaternion::identity(), false), nullptr);
    EXPECT_EQ(nameLabel->text(), "");
}

// ---- The panel follows the shown template.

TEST_F(Store, TheSelectorsFollowTheVariantsOfTheShownTemplate) {
    struct Case {
        const char* name;
        bool vehicles;
        int index;
        bool motorSelector, motorData, design, colour;
        const char* nameLine;
    };
    // The selector needs at least two motors, the motor data only one. The name line shows the
    // current motor's name for a vehicle and the implement's own name key otherwise.
    const Case cases[] = {
        {"two motors", true, 0, true, true, true, true, "Classic 55"},
        // A single motor: nothing to step, but its data still shows.
        {"one motor", true, 1, false, true, true, true, "Only 90"},
        {"implement with variants", false, 0, false, false, true, true, "text_Plow"},
        {"implement without variants", false, 1, false, false, false, false, "text_Cultivator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BuildStore();
        gc->OpenStore();
        gc->TypeSelectorButton(c.vehicles);
        for (int i = 0; i < c.index; ++i)
            gc->NextSelect();
        EXPECT_EQ(Shown(motorSelector), c.motorSelector);
        EXPECT_EQ(Shown(motorData), c.motorData);
        EXPECT_EQ(Shown(designSelector), c.design);
        EXPECT_EQ(Shown(colourSelector), c.colour);
        EXPECT_EQ(nameLabel->text(), c.nameLine);
        EXPECT_EQ(nameLabel->color(), gc->store().settings.nameLineBrowsing);
    }
}

TEST_F(Store, MotorDataShowsPowerAndTopSpeedAtTheSpeedReadOutsScale) {
    // The single-motor vehicle comes first here, so one step on also covers the change from one
    // set of motor data to another.
    stock = {&oneMotor, &twoMotors};
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    EXPECT_EQ(gc->motorInfoText->text(), "Only 90");
    EXPECT_EQ(powerLabel->text(), "90");
    EXPECT_EQ(speedLabel->text(), "10"); // 2.0 x 5.1 = 10.2
    gc->NextSelect();
    EXPECT_EQ(powerLabel->text(), "55");
    EXPECT_EQ(speedLabel->text(), "08"); // 1.5 x 5.1 = 7.65: rounded, two digits
    // Only the motor changes and the preview stays, yet the motor line, the name line and both
    // numbers must follow.
    gc->TractorMotorNext();
    EXPECT_EQ(gc->motorInfoText->text(), "Turbo 75");
    EXPECT_EQ(nameLabel->text(), "Turbo 75");
    EXPECT_EQ(powerLabel->text(), "75");
    EXPECT_EQ(speedLabel->text(), "03"); // 0.5 x 5.1 = 2.55
}

TEST_F(Store, VariantStepsWrapAndShowOnThePreviewAtOnce) {
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    // Fetched once and used to the end, which works only because stepping a variant changes the
    // preview in place and does not build a new one.
    auto* motors = OnPreview<MotorConfigurations>();
    auto* designs = OnPreview<DesignConfigurations>();
    auto* colours = OnPreview<BaseColorConfiguration>();
    ASSERT_TRUE(motors && designs && colours);

    // Stepping back from 0 wraps to 1, the last of two, and the next step forward wraps to 0
    // again.
    gc->TractorMotorPrevious();
    EXPECT_EQ(motors->CurrentMotorConfigurationIndex(), 1);
    gc->TractorMotorNext();
    EXPECT_EQ(motors->CurrentMotorConfigurationIndex(), 0);
    EXPECT_EQ(nameLabel->text(), "Classic 55");

    GameObject* weight = Preview()->transform()->Find("FrontWeight")->gameObject();
    EXPECT_EQ(gc->designInfoText->text(), "text_DesignStandard");
    gc->DesignNext();
    EXPECT_EQ(designs->CurrentDesignConfigurationIndex(), 1);
    EXPECT_TRUE(weight->activeSelf());
    EXPECT_EQ(gc->designInfoText->text(), "text_DesignFrontWeight");
    gc->DesignNext();
    EXPECT_EQ(designs->CurrentDesignConfigurationIndex(), 0);
    EXPECT_FALSE(weight->activeSelf());
    gc->DesignPrevious();
    EXPECT_EQ(designs->CurrentDesignConfigurationIndex(), 1);

    // The swatch takes the colour without its alpha.
    EXPECT_EQ(gc->colorConfigIcon->color(), (engine::Color{kRed.x, kRed.y, kRed.z, 1}));
    // Of three colours, the step back from 0 leads to 2; the two steps forward then pass 0 and end
    // at 1.
    gc->ColorPrevious();
    EXPECT_EQ(colours->CurrentColorConfigurationIndex(), 2);
    EXPECT_EQ(gc->colorConfigIcon->color(), (engine::Color{kBlue.x, kBlue.y, kBlue.z, 1}));
    gc->ColorNext();
    gc->ColorNext();
    EXPECT_EQ(colours->CurrentColorConfigurationIndex(), 1);
    EXPECT_EQ(gc->colorConfigIcon->color(), (engine::Color{kGreen.x, kGreen.y, kGreen.z, 1}));
    auto* bonnet = Preview()->transform()->Find("Bonnet")->gameObject()->GetComponent<engine::MeshRenderer>();
    // Unlike the swatch, the paint gets the whole vector, including green's alpha of 0.5.
    EXPECT_EQ(bonnet->material()->GetVector("_Color"), kGreen);
}

// ---- The preview is for looking at only.

TEST_F(Store, ThePreviewNeitherFallsNorDrivesNorCanBeEnteredOrHitched) {
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    GameObject* preview = Preview();
    const Vector3 at = preview->position();
    // One second, in which a free body would fall several units from its place above the stand.
    Frame(60);
    EXPECT_TRUE(Vector3::Distance(preview->position(), at) < 1e-3f);
    EXPECT_TRUE(preview->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(preview->GetComponent<TractorController>()->enabled());
    EXPECT_FALSE(
        preview->transform()->Find("Engine")->gameObject()->GetComponent<engine::AudioSource>()->isPlaying());
    // The search for the nearest vehicle looks only at colliders tagged "tractor", so without the
    // tag the preview is never offered for entering.
    EXPECT_FALSE(preview->CompareTag("tractor"));
    EXPECT_TRUE(gc->tractorController.empty());

    gc->TypeSelectorButton(false);
    GameObject* implement = Preview();
    EXPECT_FALSE(implement->GetComponent<ImplementController>()->enabled());
    EXPECT_FALSE(implement->transform()
                     ->Find("Hitch")
                     ->Find("InputAttacherJoint")
                     ->gameObject()
                     ->CompareTag("implement"));
}

// ---- Buying.

TEST_F(Store, ABoughtVehicleTakesThePreviewsVariantsJoinsTheVehiclesAndCanBeDriven) {
    BuildStore();
    EXPECT_FALSE(Shown(changeButton));
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    // Motor, design and colour all leave index 0, ending at 1, 1 and 2. A copy built with the
    // defaults would fail each of the three checks below.
    gc->TractorMotorNext();
    gc->DesignNext();
    gc->ColorPrevious();
    gc->SelectButton();

    ASSERT_EQ(gc->tractorController.size(), 1u);
    TractorController* bought = gc->tractorController[0].get();
    ASSERT_NE(bought, nullptr);
    GameObject* copy = bought->gameObject();
    EXPECT_NE(copy, Preview());
    // The copy has no parent. Under the spawn area it would vanish when closing hides that area.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_TRUE(Vector3::Distance(copy->position(), kVehicleSpawnAt) < 1e-4f);
    EXPECT_TRUE(engine::Quaternion::Angle(copy->rotation(), engine::Quaternion::Euler(0, 90, 0)) < 0.01f);
    EXPECT_EQ(copy->GetComponent<MotorConfigurations>()->CurrentMotorConfigurationIndex(), 1);
    EXPECT_EQ(copy->GetComponent<DesignConfigurations>()->CurrentDesignConfigurationIndex(), 1);
    EXPECT_EQ(copy->GetComponent<BaseColorConfiguration>()->CurrentColorConfigurationIndex(), 2);
    // The index alone is not enough: the drive itself has to run with the second motor's 75.
    EXPECT_EQ(bought->drive().Hp(), 75);
    EXPECT_TRUE(Shown(changeButton));
    EXPECT_TRUE(Shown(secondChangeButton));
    EXPECT_EQ(nameLabel->text(), "text_purchaseSuccesfull");
    EXPECT_EQ(nameLabel->color(), gc->store().settings.nameLineBought);
    // The store stays open with its preview.
    EXPECT_TRUE(Shown(storeMenu));
    EXPECT_NE(Preview(), nullptr);

    // None of the preview's stillness came with it: a live body, a controller that runs, its tag.
    Frame();
    EXPECT_FALSE(copy->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(bought->enabled());
    EXPECT_TRUE(copy->CompareTag("tractor"));
    gc->CloseStore();
    // From walking, a change enters the first vehicle in the list, which is the bought one, as the
    // scene had no others.
    gc->ChangeTractor();
    Frame();
    EXPECT_FALSE(gc->isWalking);
    EXPECT_TRUE(bought->isEntered);
}

TEST_F(Store, BuyingAgainWhereTheFirstStillStandsIsRefusedInRed) {
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    gc->SelectButton();
    Frame();
    ASSERT_EQ(gc->tractorController.size(), 1u);
    gc->SelectButton();
    EXPECT_EQ(gc->tractorController.size(), 1u);
    EXPECT_EQ(nameLabel->text(), "text_purchaseFailure");
    EXPECT_EQ(nameLabel->color(), gc->store().settings.nameLineRefused);
    Frame();
    int standing = 0;
    // The preview has the same name but lost its tag, so it is not counted. A refused copy left
    // standing would make this 2.
    for (GameObject* o : GameObject::FindGameObjectsWithTag("tractor"))
        standing += o->name() == "TwoMotorTractor";
    EXPECT_EQ(standing, 1);

    // Browsing on turns the line white again.
    gc->NextSelect();
    EXPECT_EQ(nameLabel->color(), gc->store().settings.nameLineBrowsing);
}

// A name line with a result label of its own (the farm's): the result goes there and the name of what
// was bought stays; browsing on, or closing, clears the result.
TEST_F(Store, AResultLineOfItsOwnKeepsTheNameInView) {
    BuildStore();
    // Placed beside the name label under the same parent, and before the store opens, so the store
    // can find it there.
    engine::TextGraphic* result = engine::UIFactory::CreateText(
        nameLabel->transform()->parent()->gameObject(), "resultLabel", "", {0.5f, 0.5f}, {0, -60}, {400, 60});
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    const std::string name = nameLabel->text();
    ASSERT_FALSE(name.empty());
    gc->SelectButton();
    Frame();
    EXPECT_EQ(nameLabel->text(), name);
    EXPECT_EQ(nameLabel->color(), gc->store().settings.nameLineBrowsing);
    EXPECT_EQ(result->text(), "text_purchaseSuccesfull");
    EXPECT_EQ(result->color(), gc->store().settings.nameLineBought);
    gc->SelectButton();
    EXPECT_EQ(nameLabel->text(), name) << "refused: the name stays too";
    EXPECT_EQ(result->text(), "text_purchaseFailure");
    EXPECT_EQ(result->color(), gc->store().settings.nameLineRefused);

    gc->NextSelect();
    EXPECT_EQ(result->text(), "");
    // The second vehicle goes to the same spawn point, where the first purchase still stands.
    // Either result would do here; the test only needs a text that the motor step can clear.
    gc->SelectButton();
    ASSERT_FALSE(result->text().empty());
    gc->TractorMotorNext();
    EXPECT_EQ(result->text(), "") << "another motor is another choice";
    gc->SelectButton();
    // The purchase just before fills the label again, so its being empty afterwards is the work of
    // closing.
    gc->CloseStore();
    EXPECT_EQ(result->text(), "");
}

TEST_F(Store, EquipmentGoesToItsOwnSpawnPointAndNotIntoTheVehicleList) {
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(false);
    gc->ColorNext();
    gc->SelectButton();
    EXPECT_TRUE(gc->tractorController.empty());
    GameObject* bought = nullptr;
    // The preview is also called StockPlough, but it hangs on the stand; only the bought copy has
    // no parent.
    scene->ForEachObject([&](GameObject* o) {
        if (o->name() == "StockPlough" && !o->transform()->parent()) bought = o;
    });
    ASSERT_NE(bought, nullptr);
    EXPECT_TRUE(Vector3::Distance(bought->position(), kEquipmentSpawnAt) < 1e-4f);
    EXPECT_EQ(bought->GetComponent<BaseColorConfiguration>()->CurrentColorConfigurationIndex(), 1);
    // The copy is built from the template with its tag in place, so it can be hitched although the
    // preview cannot.
    EXPECT_TRUE(bought->transform()
                    ->Find("Hitch")
                    ->Find("InputAttacherJoint")
                    ->gameObject()
                    ->CompareTag("implement"));
    // The change buttons count vehicles only, so buying an implement must not show them.
    EXPECT_FALSE(Shown(changeButton));
}

TEST_F(Store, OnlyTheGroundMayTouchTheSpawnSphereTriggersLeftOut) {
    struct Case {
        const char* name;
        bool trigger;
        Vector3 offset;
        bool bought;
    };
    // The crate is 1 wide, so its near side lies half a unit closer than its centre: 5.0 from the
    // spawn point for the offset 5.5, and 6.3 for 6.8. The sphere's reach must fall between the
    // two. The trigger is well inside and still does not block.
    const Case cases[] = {
        {"a trigger volume on the spot", true, {0, 1, 0}, true},
        {"a crate just inside the sphere", false, {5.5f, 0.5f, 0}, false},
        {"a crate just outside it", false, {6.8f, 0.5f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BuildStore();
        GameObject* crate = GameObject::Create("crate");
        crate->SetPosition(kVehicleSpawnAt + c.offset);
        auto* box = crate->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetIsTrigger(c.trigger);
        // Lets the crate settle into the scene before the purchase looks for obstacles.
        Frame();
        gc->OpenStore();
        gc->TypeSelectorButton(true);
        gc->SelectButton();
        EXPECT_EQ(gc->tractorController.size(), c.bought ? 1u : 0u);
    }
}

// ---- Closing.

TEST_F(Store, ClosingResetsThePanelTurnsTheStandBackAndRemovesThePreview) {
    // Stored before the scene is built. Opening mutes the game, so the 0.7 found after closing
    // shows that the volume was set again from this level.
    engine::PreferenceStore::SetInt("soundLevel", 7);
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(true);
    // Turned away from its starting 30 degrees. Closing does not return to that angle but to a
    // fixed -140, so both earlier angles would fail the check.
    stand->SetLocalEulerAngles({0, 75, 0});
    engine::Handle<GameObject> preview(Preview());
    gc->SelectButton();
    gc->SelectButton(); // refused: the name line is red
    gc->CloseStore();

    EXPECT_TRUE(Shown(walkPanel));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_FALSE(Shown(storeMenu));
    EXPECT_TRUE(Shown(kinds));
    EXPECT_FALSE(Shown(browsing));
    EXPECT_TRUE(Shown(PlayerEye()));
    EXPECT_FALSE(Shown(area));
    EXPECT_EQ(nameLabel->color(), gc->store().settings.nameLineBrowsing);
    EXPECT_FALSE(Shown(motorSelector));
    EXPECT_TRUE(engine::Quaternion::Angle(stand->transform()->localRotation(),
                                          engine::Quaternion::Euler(0, -140, 0)) < 0.01f);
    // The controller forgets the preview at once, but the object itself is only gone after the
    // next frame, hence the two separate checks.
    EXPECT_EQ(Preview(), nullptr);
    Frame();
    EXPECT_FALSE(preview);
    // The kind and the place in it are kept until the next kind is chosen.
    EXPECT_TRUE(gc->isTractorSelected);
}

TEST_F(Store, TheBackKeyClosesTheStoreInsteadOfPausing) {
    BuildStore();
    gc->OpenStore();
    gc->TypeSelectorButton(false);
    // One key press must do one thing only: the store closes, the pause menu stays away and time
    // keeps running at 1.
    PressKey("Escape");
    EXPECT_FALSE(Shown(storeMenu));
    EXPECT_FALSE(Shown(pauseMenu));
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
