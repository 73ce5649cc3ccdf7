#pragma once
// The real farm in-process, headless, as the game builds it: the engine world with input, UI and physics,
// the scene manager, the start-up hook the game installs (the string table of the chosen language), and
// frames of a fixed 1/60 s. The game's files (preferences, the field's saves) go to a data folder of the
// test's own under the temporary folder, removed when the test ends, so no test reads or leaves a
// player's saves.
//
// `SceneTest` loads nothing by itself: a test loads the scene list it needs (the missions, the main
// menu). `FarmSceneTest` loads "Farming" before every test. A test chooses the screen and the language
// with UseScreen before the scene loads: a parameterised fixture calls it in its SetUp, then the
// fixture's own SetUp.
#include "tests/support/TempFolder.h"

#include "platform/core/Driver.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class GameController;
class TractorController;
namespace engine {
class GameObject;
}

namespace farmtest {

// Points the game's data folder at a fresh folder with its own preferences file for as long as it lives.
class SceneDataFolder {
public:
    SceneDataFolder();
    ~SceneDataFolder();
    SceneDataFolder(const SceneDataFolder&) = delete;
    SceneDataFolder& operator=(const SceneDataFolder&) = delete;
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::string previous_;
};

class SceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void TearDown() override;

    // The screen (pixels) and the language ("en", "tr") of the next load.
    void UseScreen(int width, int height, std::string language = "en");

    // A fresh scene list (`registerScenes` fills it), then the scene of that index or name built and
    // woken, the start-up hook run, and two frames played. `gc` is the scene's controller, if it has one.
    void Load(const std::function<void()>& registerScenes, int index);
    void Load(const std::function<void()>& registerScenes, std::string_view name);

    // One frame each, the 2D overlay cleared before it as the window clears it.
    void Frame(int n = 1);
    // A key pressed in the next frame and let go in the one after.
    void Key(const char* name);

    // Moves the object's root there, turned `yaw` degrees about the vertical, with every body in it at
    // rest (what the script's `place` does).
    static void Place(engine::GameObject* object, engine::Vector3 at, float yaw);
    // The same by the object's name; a test failure when the scene has no such object.
    static engine::GameObject* Place(const std::string& name, engine::Vector3 at, float yaw);

    // The scene controller on the canvas, and a driven vehicle by its object's name (null when none).
    static GameController* Controller();
    static TractorController* Vehicle(const std::string& name);

    // Declared first so that it goes last, after the world's objects are gone.
    SceneDataFolder data;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::InputSystem input;
    engine::UISystem ui;
    // The game's order: input and UI events first in each frame, then physics, then the scene loads.
    engine::SystemRegistration inputJoined{*world, input};
    engine::SystemRegistration uiJoined{*world, ui};
    engine::PhysicsWorld physics{*world};
    engine::SceneManager scenes{*world};
    engine::ManualDriver driver{*world, kFrame};
    GameController* gc = nullptr;

private:
    void Loaded(bool found);
    int width_ = 1280, height_ = 720;
    std::string language_ = "en";
};

// The farm, loaded before every test.
class FarmSceneTest : public SceneTest {
protected:
    void SetUp() override { LoadFarm(); }
    // The farm anew in the same world (the scene before it unloads).
    void LoadFarm();
};

} // namespace farmtest
