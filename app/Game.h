#pragma once
// One run of the game: the world and every engine system, joined in the order their frame calls run
// (input and UI events first; the scene manager last, so a scene change happens after everything else
// has finished with the old scene). Headless there is no renderer and no sound device.
#include "app/Options.h"
#include "app/script/ScriptRunner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Window.h"

#include <memory>
#include <string>

namespace app {

// Stands in for the renderer headless: what was submitted for drawing is dropped at the frame end.
class OverlaySink : public engine::WorldSystem {
public:
    void FrameEnd(engine::World&) override;
};

struct Game {
    // The window outlives every system: input reads its events, the renderer draws into it.
    std::unique_ptr<engine::Window> window;
    engine::World world;
    engine::InputSystem input;
    engine::UISystem ui;
    engine::DeviceSystem device;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::RenderSystem> render; // null headless
    OverlaySink overlaySink;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::SceneManager> scenes;
    std::unique_ptr<engine::ScriptRunner> runner; // null without --script

    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    // Scenes go first, while every system their objects may talk to on destruction still exists.
    ~Game();
};

// The scene list, the same in every run: 0 "MainMenu", the missions "Mission1", "Mission2" at their
// numbers, "Farming", then the demos. A run without --scene opens the main menu.
void RegisterScenes();
std::vector<std::string> SceneNames();
inline constexpr const char* kDefaultScene = "MainMenu";

// The data and resources folders, the settings store (after clearing what interrupted writes left
// there) and the text language.
void UseFolders(const Options& options);

// Joins every system to the world. False when no window could be opened (with a window only).
bool OpenSystems(Game& game, const Options& options);

// Reads and checks the script with the app's own commands; false and *error when it cannot be played.
// Needs no system yet, so a bad script is refused before a window opens.
bool LoadScript(Game& game, const Options& options, std::string* error);

// Loads the first scene; the start-up hook loads the string table once it has woken.
bool LoadFirstScene(const Options& options);

} // namespace app
