// The farm executable. Wires every engine system into one world, registers the scenes, loads the
// first one and runs frames: in real time with a window, or in fixed steps of --dt when headless or
// when a script drives the game (so a script plays the same way on every machine).
//
//   farm [--headless] [--data-dir DIR] [--resources DIR] [--scene NAME|INDEX] [--lang en|tr]
//        [--script FILE] [--frames N] [--dt SECONDS] [--screenshot FILE] [--size WxH]
//
// First scene, until the main menu exists: the farm ("Farming"), with a window and headless alike.
// --scene overrides it. --resources reads the game's read-only data (string tables) from another
// folder than the one beside the executable.
// Headless without --script or --frames, the game runs 600 frames (10 s at the default step).
// Headless there is no renderer and no sound device: the null audio backend plays silently, UI layout
// works on a virtual screen of --size pixels, and screenshots are refused.
//
// Exit codes: 0 done; 1 the script failed or a dump or screenshot could not be written;
// 2 bad command line (unknown option or value, unknown scene, unreadable script); 3 no window or
// OpenGL ES context could be opened.
#include "app/Dump.h"
#include "app/StateHash.h"
#include "app/script/ScriptRunner.h"
#include "content/demo/core/CoreDemo.h"
#include "content/demo/render/RenderDemo.h"
#include "content/demo/ui/UiDemo.h"
#include "content/farm/FarmingScene.h"
#include "game/frontend/LocalizeText.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Driver.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UISystem.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string resources;
    std::string scene;
    std::string lang;
    std::string script;
    int frames = 0;
    float dt = 1.0f / 60.0f;
    std::string screenshot;
    std::string size = "1280x720";
    int width = 1280, height = 720;
};

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 3;

// Stands in for the renderer headless: what was submitted for drawing is dropped at the frame end.
class OverlaySink : public WorldSystem {
public:
    void FrameEnd(World&) override { Overlay2D::Get().Clear(); }
};

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "farm: %s\n", message.c_str());
    return code;
}

void RegisterScenes() {
    SceneManager::Register("core-demo", [](SceneBuildContext&) { demo::BuildCoreDemo(); });
    SceneManager::Register("render-demo", [](SceneBuildContext&) { demo::BuildRenderDemo(); });
    SceneManager::Register("ui-demo", [](SceneBuildContext&) { content::BuildUiDemo(); });
    SceneManager::Register("Farming", farming::BuildFarmingScene);
}

std::string SceneList() {
    std::string list;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        list += (i ? ", " : "") + std::to_string(i) + " " + SceneManager::GetSceneName(i);
    return list;
}

// "WxH" with both sides from 1 to 16384 pixels.
bool ParseSize(const std::string& s, int& width, int& height) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    const char* end = s.data() + s.size();
    auto [wEnd, wErr] = std::from_chars(s.data(), s.data() + x, width);
    auto [hEnd, hErr] = std::from_chars(s.data() + x + 1, end, height);
    return wErr == std::errc() && hErr == std::errc() && wEnd == s.data() + x && hEnd == end && width >= 1 &&
           width <= 16384 && height >= 1 && height <= 16384;
}

// A scene name, or an index written in digits; -1 when the list does not hold it.
int ResolveScene(const std::string& arg) {
    if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
        int index = -1;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), index);
        if (ec != std::errc() || index >= SceneManager::sceneCount()) return -1;
        return index;
    }
    return SceneManager::GetSceneIndex(arg);
}

int DefaultScene() { return SceneManager::GetSceneIndex("Farming"); }

std::optional<float> ParseFloat(const std::string& s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !(v == v)) return std::nullopt;
    return v;
}

// `place NAME X Y Z YAW`: moves the object's root there, standing still (test set-up).
bool PlaceCommand(const std::vector<std::string>& args, std::string* error) {
    if (args.size() != 5) {
        *error = "place needs NAME X Y Z YAW";
        return false;
    }
    GameObject* object = GameObject::Find(args[0]);
    if (!object) {
        *error = "unknown object '" + args[0] + "'";
        return false;
    }
    float v[4];
    for (int i = 0; i < 4; ++i) {
        auto f = ParseFloat(args[size_t(i) + 1]);
        if (!f) {
            *error = "place: '" + args[size_t(i) + 1] + "' is not a number";
            return false;
        }
        v[i] = *f;
    }
    Transform* root = object->root();
    root->SetPositionAndRotation(Vector3(v[0], v[1], v[2]), Quaternion::Euler(Vector3(0, v[3], 0)));
    for (Rigidbody* body : root->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App cli{"Farm: a farming game"};
    cli.add_flag("--headless", opt.headless, "run without a window or sound device");
    cli.add_option("--data-dir", opt.dataDir, "folder for saves and settings");
    cli.add_option("--resources", opt.resources, "folder of the game's read-only data");
    cli.add_option("--scene", opt.scene, "first scene, by name or index");
    cli.add_option("--lang", opt.lang, "text language instead of the system's")->check(CLI::IsMember({"en", "tr"}));
    cli.add_option("--script", opt.script, "play this script (fixed time steps)");
    cli.add_option("--frames", opt.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", opt.dt, "seconds per frame in fixed steps")->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--screenshot", opt.screenshot, "save the last frame to this PNG at the end");
    cli.add_option("--size", opt.size, "window size, WxH")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                int w = 0, h = 0;
                return ParseSize(s, w, h) ? std::string() : "expected WxH, for example 1280x720";
            },
            "WxH"));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int rc = cli.exit(e);
        return rc == 0 ? 0 : kExitUsage;
    }
    ParseSize(opt.size, opt.width, opt.height);
    const bool window = !opt.headless;

    if (!opt.dataDir.empty()) ApplicationPaths::SetDataFolder(opt.dataDir);
    if (!opt.resources.empty()) ApplicationPaths::SetResourcesFolder(opt.resources);
    PreferenceStore::Open(FileSystem::Combine(ApplicationPaths::dataFolder(), "preferences.txt"));
    if (!opt.lang.empty()) Device::SetLanguageOverride(opt.lang);

    World world;
    // Systems run in the order they join: input and UI events first in the frame; the scene manager
    // last, so a scene change happens after everything else has finished with the old scene.
    InputSystem input;
    input.SetPumpEvents(window);
    world.AddSystem(&input);
    UISystem ui;
    ui.drawEnabled = window;  // headless, nobody looks at the quads
    world.AddSystem(&ui);
    DeviceSystem device;      // toasts draw over the UI, before the renderer presents
    world.AddSystem(&device);
    PhysicsWorld physics(world);
    // Headless there is no renderer at all (its null backend would still paint a picture every frame);
    // the overlay that the UI and toasts fill is emptied at each frame end instead.
    std::unique_ptr<RenderSystem> render;
    OverlaySink overlaySink;
    if (window) {
        RenderOptions renderOptions;
        renderOptions.width = opt.width;
        renderOptions.height = opt.height;
        render = RenderSystem::Create(renderOptions);
        if (!render)
            return Fail(kExitNoWindow, "could not open a window with an OpenGL ES 3.0 context (see the log above)");
        world.AddSystem(render.get());
        input.onResize = [&render](int w, int h) { render->OnWindowResized(w, h); };
    } else {
        Overlay2D::Get().SetScreenSize(opt.width, opt.height);
        world.AddSystem(&overlaySink);
    }
    std::unique_ptr<AudioSystem> audio = AudioSystem::Create({!window});
    world.AddSystem(audio.get());
    SceneManager scenes(world);
    RegisterScenes();

    int first = opt.scene.empty() ? DefaultScene() : ResolveScene(opt.scene);
    if (first < 0)
        return Fail(kExitUsage, "unknown scene '" + opt.scene + "'; the scenes are: " + SceneList());

    std::unique_ptr<ScriptRunner> runner;
    if (!opt.script.empty()) {
        runner = std::make_unique<ScriptRunner>();
        runner->RegisterCommand("dump", [&world](const std::vector<std::string>& args, std::string* error) {
            if (args.size() != 1) {
                *error = "dump needs a file name";
                return false;
            }
            return app::WriteDump(world, args[0], error);
        });
        runner->RegisterCommand("place", PlaceCommand);
        runner->RegisterCommand("hash", [&world](const std::vector<std::string>&, std::string*) {
            const app::StateHash h = app::HashBodies(world);
            std::printf("hash %016llx bodies %d frame %llu\n", static_cast<unsigned long long>(h.hash), h.bodies,
                        static_cast<unsigned long long>(world.frameCount()));
            std::fflush(stdout);
            return true;
        });
        runner->RegisterCommand("screenshot", [&](const std::vector<std::string>& args, std::string* error) {
            if (args.size() != 1) {
                *error = "screenshot needs a file name";
                return false;
            }
            if (!render) {
                *error = "screenshot needs a window (run without --headless)";
                return false;
            }
            if (!render->SaveScreenshot(args[0])) {
                *error = "cannot save the screenshot to '" + args[0] + "'";
                return false;
            }
            return true;
        });
        std::string error;
        if (!runner->Load(opt.script, &error)) return Fail(kExitUsage, error);
    }

    // Once per process, after the first scene has woken and before its first frame: the string table
    // of the device language.
    SceneManager::SetStartupHook([] { LocalizeText::GetTextFile(); });
    if (!SceneManager::LoadScene(first)) return Fail(kExitUsage, "cannot load scene " + std::to_string(first));

    const bool fixedSteps = !window || !opt.script.empty();
    int exitCode = 0;
    if (fixedSteps) {
        int limit = opt.frames > 0 ? opt.frames : (opt.script.empty() ? 600 : 0);
        for (int frame = 0; limit == 0 || frame < limit; ++frame) {
            if (runner && !runner->BeforeFrame(world, opt.dt)) break;
            world.Tick(opt.dt);
            if (world.quitRequested()) break;
            if (input.quitRequested()) break;
        }
    } else {
        RealTimeDriver driver(world);
        driver.Run(
            [&]() {
                // The graphics settings may change the target frame rate at any time.
                driver.SetTargetFrameRate(QualitySettings::targetFrameRate);
                return !input.quitRequested();
            },
            uint64_t(opt.frames));
    }
    if (runner && runner->failed()) exitCode = Fail(kExitFailed, runner->error());

    if (!opt.screenshot.empty()) {
        if (!window) {
            exitCode = Fail(kExitFailed, "--screenshot needs a window (run without --headless)");
        } else {
            if (!render->SaveScreenshot(opt.screenshot))
                exitCode = Fail(kExitFailed, "cannot save the screenshot to '" + opt.screenshot + "'");
        }
    }

    // Scenes go first, while every system their objects may talk to on destruction still exists.
    std::vector<Scene*> all;
    for (const auto& s : world.scenes())
        if (s) all.push_back(s.get());
    for (Scene* s : all) world.UnloadScene(s);
    world.RemoveSystem(audio.get());
    if (render) world.RemoveSystem(render.get());
    world.RemoveSystem(&overlaySink);
    world.RemoveSystem(&device);
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
    Log::Info(Str("farm: ran ", world.frameCount(), " frames"));
    return exitCode;
}
