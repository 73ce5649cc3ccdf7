#pragma once
// A small farm scene, headless: a ground slab, the "Canvas" with the GameController and the controls it
// drives, a walking-player template and any number of minimal tractors (a tagged box with a
// TractorController and an exit point). Frames run at 1/60 s with real physics, input and UI.
#include "game/farm/BackKeyRouter.h"
#include "game/farm/GameController.h"
#include "game/farm/PlayerController.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace farmtest {

// The walking character: a 2 m capsule whose lowest point is 1 below the object's origin, the ground
// ray 5 cm above the feet, a camera 0.7 m up and a flashlight that starts switched off.
inline engine::GameObject* BuildPlayer() {
    using namespace engine;
    GameObject* root = GameObject::Create("Player");
    root->SetTag("Player");
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2.0f);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.0f);
    // Physics may move the capsule but not tip it over; without this an upright capsule would
    // topple at the first push.
    body->SetFreezeRotation(true);
    auto* controller = root->AddComponent<PlayerController>();

    GameObject* cameraNode = GameObject::Create("PlayerCamera");
    cameraNode->SetParent(root, false);
    cameraNode->SetLocalPosition({0, 0.7f, 0});
    cameraNode->AddComponent<Camera>();
    controller->_camera.Reset(cameraNode);

    GameObject* ray = GameObject::Create("GroundRay");
    ray->SetParent(root, false);
    ray->SetLocalPosition({0, -0.95f, 0});
    controller->rayCastTransform.Reset(ray);

    GameObject* lamp = GameObject::Create("Flashlight");
    // The lamp hangs on the camera and not on the body, so its beam follows the view when the
    // camera turns.
    lamp->SetParent(cameraNode, false);
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Spot;
    light->SetEnabled(false);
    controller->Flashlight.Reset(light);
    return root;
}

// The far clip of the character's camera, and whether its flashlight shines.
inline float CameraFarClip(const PlayerController* player) {
    // The player and its _camera must be set. A node without a Camera component gives -1, a value
    // no working far clip has, so a comparison in a test fails visibly.
    const engine::Camera* camera = player->_camera->gameObject()->GetComponent<engine::Camera>();
    return camera ? camera->farClipPlane : -1.0f;
}

// A missing light and one switched off both give false, so a false result alone does not prove
// that a flashlight exists.
inline bool FlashlightOn(const PlayerController* player) {
    const engine::Light* light = player->Flashlight.get();
    return light && light->enabled();
}

class FarmFixture : public ::testing::Test {
protected:
    // With the defaults the box spans y 0.5 to 1.5, half a unit clear of the ground. Two specs
    // left at the default position would overlap, so give each tractor its own place.
    struct TractorSpec {
        engine::Vector3 position{0, 1, 10};
        engine::Vector3 boxSize{1, 1, 1};
        engine::Vector3 exitEuler{0, 0, 0};
    };

    void SetUp() override {
        // Input, key bindings and the overlay are shared by the whole process, so what an earlier
        // test left there would otherwise leak into this one.
        engine::Input::Reset();
        engine::KeyBindings::Clear();
        engine::Overlay2D::Get().SetScreenSize(1920, 1080);
        // The template holds the recipe and not a finished player. SetUp runs before any scene
        // exists, so BuildPlayer must wait until a player is wanted.
        playerTemplate = engine::Template("player", [] { return BuildPlayer(); });
    }

    void TearDown() override {
        engine::Input::Reset();
        engine::Overlay2D::Get().Clear();
        // The order matters: the store is emptied while still open, then closed, and only then is
        // its folder removed. The folder check keeps a test that never called UseFreshPreferences
        // from emptying a store it did not set up.
        if (!preferencesDir.empty()) engine::PreferenceStore::DeleteAll();
        engine::PreferenceStore::Close();
        if (!preferencesDir.empty()) std::filesystem::remove_all(preferencesDir);
    }

    // An empty preference store of this test's own, emptied and removed again at the end.
    void UseFreshPreferences(const std::string& folderName) {
        // The name must be unique among test processes running at once, for instance by adding the
        // process id; two sharing a folder would empty each other's store.
        preferencesDir = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(preferencesDir);
        engine::PreferenceStore::Open((preferencesDir / "prefs.txt").string());
        // The folder may be left from a run that ended before TearDown, so old values are cleared
        // after opening.
        engine::PreferenceStore::DeleteAll();
    }

    // Builds the scene aside and wakes it, as a scene load does. The tractors are created after the
    // Canvas, so the controller's creation call must still see them.
    void Build(const std::vector<TractorSpec>& specs, const std::string& sceneName = "Farming") {
        using namespace engine;
        scene = world->CreateScene(sceneName, 1, false);
        world->SetBuildTarget(scene);

        GameObject* ground = GameObject::Create("Ground");
        auto* slab = ground->AddComponent<BoxCollider>();
        slab->SetSize({200, 1, 200});
        slab->SetCenter({0, -0.5f, 0});

        spawnPoint = GameObject::Create("PlayerSpawnPoint");
        spawnPoint->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 30, 0));

        canvas = UIFactory::CreateCanvas("Canvas");
        GameObject* root = canvas->gameObject();
        gc = root->AddComponent<GameController>();
        backKey = root->AddComponent<BackKeyRouter>();
        gc->player = &playerTemplate;
        gc->playerSpawnPoint.Reset(spawnPoint);

        vehiclePanel = UIFactory::CreateRect(root, "vehicleControlPanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080})
                           ->gameObject();
        vehiclePanel->SetActive(false);
        walkPanel = UIFactory::CreateRect(root, "playerControlPanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080})
                        ->gameObject();
        gc->vehicleControlPanel.Reset(vehiclePanel);
        gc->playerControlPanel.Reset(walkPanel);

        accelerate = UIFactory::CreateSlider(vehiclePanel, "accelerateSlider", {1, 0}, {-150, 300}, {80, 400},
                                             -0.2f, 1.0f, 0.0f, true);
        steering = UIFactory::CreateSlider(vehiclePanel, "steeringSlider", {0, 0}, {350, 150}, {500, 80},
                                           -1.0f, 1.0f, 0.0f, false);
        GameController* g = gc;
        accelerate->onValueChanged.AddListener([g](float) { g->AccelerateSlider(); });
        steering->onValueChanged.AddListener([g](float) { g->SteerSlider(); });
        gc->accelerateSlider.Reset(accelerate);
        gc->steeringSlider.Reset(steering);
        gc->kphText.Reset(
            UIFactory::CreateText(vehiclePanel, "kphText", "00", {0.5f, 1}, {0, -60}, {200, 80}));
        gc->activeImplementIndexText.Reset(UIFactory::CreateText(vehiclePanel, "activeImplementIndexText", "",
                                                                 {0.5f, 1}, {0, -140}, {200, 80}));
        exitButton = UIFactory::CreateButton(vehiclePanel, "exitTractorButton", "Exit", {1, 1}, {-100, -100},
                                             {150, 100})
                         ->gameObject();
        gc->exitTractorButton.Reset(exitButton);
        changeButton =
            UIFactory::CreateButton(root, "changeTractorButton", "Tab", {1, 1}, {-100, -250}, {150, 100})
                ->gameObject();
        secondChangeButton =
            UIFactory::CreateButton(root, "tractorChangeButton", "Tab", {1, 1}, {-100, -400}, {150, 100})
                ->gameObject();
        gc->changeTractorButton.Reset(changeButton);
        gc->tractorChangeButton.Reset(secondChangeButton);

        joystick = UIFactory::CreateJoystick(walkPanel, "playerMoveJoyStick", {0, 0}, {250, 250}, 300);
        gc->playerMoveJoyStick.Reset(joystick);
        jumpButton =
            UIFactory::CreateButton(walkPanel, "PlayerJump", "Jump", {1, 0}, {-150, 150}, {200, 200});
        enterButton = UIFactory::CreateButton(walkPanel, "enterTractorButton", "Enter", {1, 1}, {-100, -100},
                                              {150, 100})
                          ->gameObject();
        gc->enterTractorButton.Reset(enterButton);

        fillGroup =
            UIFactory::CreateRect(vehiclePanel, "fillVolumeBar", {0, 1}, {200, -60}, {300, 40})->gameObject();
        gc->fillVolumeBar.Reset(fillGroup);
        gc->volumePercentageBar.Reset(
            UIFactory::CreateRect(fillGroup, "volumePercentageBar", {0, 0.5f}, {0, 0}, {300, 40}));
        gc->volumePercentageText.Reset(
            UIFactory::CreateText(fillGroup, "volumePercentageText", "%0", {0.5f, 0.5f}, {0, 0}, {300, 40}));
        gc->cropIcon.Reset(
            UIFactory::CreateImage(vehiclePanel, "cropIcon", {0, 1}, {400, -60}, {60, 60}, Color::white()));
        gc->seedIcon.Reset(
            UIFactory::CreateImage(vehiclePanel, "seedIcon", {0, 1}, {470, -60}, {60, 60}, Color::white()));
        gc->workIcon.Reset(
            UIFactory::CreateImage(vehiclePanel, "workIcon", {0, 1}, {540, -60}, {60, 60}, Color::white()));

        pauseMenu = UIFactory::CreatePanel(root, "pauseMenu", {0, 0, 0, 0.6f})->gameObject();
        pauseMenu->SetActive(false);
        storeMenu = UIFactory::CreatePanel(root, "storeMenu", {0, 0, 0, 0.6f})->gameObject();
        storeMenu->SetActive(false);
        gc->pauseMenu.Reset(pauseMenu);
        gc->storeMenu.Reset(storeMenu);

        for (size_t i = 0; i < specs.size(); ++i) {
            GameObject* t = GameObject::Create("tractor" + std::to_string(i));
            t->SetTag("tractor");
            t->SetPosition(specs[i].position);
            auto* box = t->AddComponent<BoxCollider>();
            box->SetSize(specs[i].boxSize);
            auto* controller = t->AddComponent<TractorController>();
            GameObject* exit = GameObject::Create("exitPoint");
            exit->SetParent(t, false);
            exit->SetLocalPosition({-1.5f, 0, 0});
            exit->SetLocalRotation(Quaternion::Euler(specs[i].exitEuler));
            controller->exitPoint.Reset(exit);
            tractors.push_back(controller);
        }

        AddToScene(root);
        world->SetBuildTarget(nullptr);
        world->SetActiveScene(scene);
        world->ActivateScene(scene);
    }

    // More of the scene, built with it (the Canvas root given): for fixtures that need more than controls.
    virtual void AddToScene(engine::GameObject* canvasRoot) { (void)canvasRoot; }

    // Throws the built scene away so a table case can build its own.
    void Reset() {
        // Build appends to tractors, so without the clear index 0 would still be a tractor of the
        // unloaded scene. The control pointers keep their old addresses until the next Build.
        // Stored preferences are left alone, so a rebuilt scene can read what was saved before.
        if (scene) world->UnloadScene(scene);
        scene = nullptr;
        gc = nullptr;
        tractors.clear();
        engine::Input::Reset();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Clearing before each step leaves the overlay with the drawing of the last frame
            // only, however many frames are run.
            engine::Overlay2D::Get().Clear();
            driver.Step();
        }
    }

    // A key press seen by the game in the next frame, released in the one after.
    void PressKey(const char* name) {
        engine::Input::InjectKey(name, true);
        Frame();
        engine::Input::InjectKey(name, false);
        Frame();
    }

    // The centre comes from the laid-out rectangle in screen coordinates, not from the anchored
    // offset given at creation.
    static engine::Vector2 Centre(engine::GameObject* o) {
        return engine::RectTransform::LayoutOf(o).ScreenRect().center();
    }

    // Needs a built scene, since gc is null before Build and after Reset. The result is null while
    // the controller holds no player.
    PlayerController* Player() const { return gc->playerController.get(); }

    // Enters vehicle `index` from walking by stepping through the vehicle change.
    void DriveVehicle(int index) {
        gc->ChangeTractor();
        for (int i = 0; i < index; ++i)
            gc->ChangeTractor();
        Frame();
    }

    // The driving controls as the last vehicle left them: both sliders off centre, an accelerate reset
    // pending and an attach under way.
    void LeaveDrivingControlsSet(float accelerateValue, float steeringValue) {
        accelerate->SetValue(accelerateValue);
        steering->SetValue(steeringValue);
        // The flags are set after the sliders, so a slider listener calling into the controller
        // cannot undo them.
        gc->resetAccelerate = true;
        // The method chosen here is only a filler that makes the delegate non-empty; the matching
        // check asks just whether it is empty again.
        gc->attachDelegate = MethodDelegate(gc, &GameController::SteerSlider);
    }

    // A vehicle just taken starts from clean controls and shows its first implement of none.
    void ExpectDrivingControlsCleared() {
        EXPECT_FALSE(gc->attachDelegate);
        EXPECT_FALSE(gc->resetAccelerate);
        EXPECT_EQ(accelerate->value(), 0.0f);
        EXPECT_EQ(steering->value(), 0.0f);
        EXPECT_EQ(gc->activeImplementIndexText->text(), "1/0");
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::PhysicsWorld physics{*world};
    engine::InputSystem input;
    engine::UISystem ui;
    engine::SystemRegistration inputJoined{*world, input};
    engine::SystemRegistration uiJoined{*world, ui};
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
    engine::Template playerTemplate;
    std::filesystem::path preferencesDir; // set by UseFreshPreferences

    engine::Scene* scene = nullptr;
    engine::GameObject* spawnPoint = nullptr;
    engine::Canvas* canvas = nullptr;
    GameController* gc = nullptr;
    BackKeyRouter* backKey = nullptr; // the back key's routing, beside the controller
    engine::GameObject* vehiclePanel = nullptr;
    engine::GameObject* walkPanel = nullptr;
    engine::Slider* accelerate = nullptr;
    engine::Slider* steering = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::Button* jumpButton = nullptr;
    engine::GameObject* enterButton = nullptr;
    engine::GameObject* exitButton = nullptr;
    engine::GameObject* changeButton = nullptr;
    engine::GameObject* secondChangeButton = nullptr;
    engine::GameObject* fillGroup = nullptr;
    engine::GameObject* pauseMenu = nullptr;
    engine::GameObject* storeMenu = nullptr;
    std::vector<TractorController*> tractors;
};

} // namespace farmtest
