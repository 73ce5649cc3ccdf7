#include "app/Game.h"

#include "app/Desktop.h"
#include "app/Dump.h"
#include "app/StateHash.h"
#include "content/demo/core/CoreDemo.h"
#include "content/demo/render/RenderDemo.h"
#include "content/demo/ui/UiDemo.h"
#include "content/farm/FarmingScene.h"
#include "content/menu/MainMenuScene.h"
#include "content/missions/Missions.h"
#include "game/farm/DayNightManager.h"
#include "game/farm/GameController.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/SavedFileNotice.h"
#include "game/frontend/OriginalResoluiton.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Overlay2D.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace app {

namespace {

// Far beyond any map, near enough that positions keep centimetre precision in floats.
constexpr float kMaxPlaceDistance = 10000.0f;

// Accepts the text only if strtof consumes all of it and the result is finite: "12.5" passes,
// while "", "12abc", "nan" and "1e99" (which overflows to infinity) fail. On failure out may
// already have been overwritten, so callers must go by the return value.
bool ParseNumber(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(out);
}

// `place NAME X Y Z YAW`, checked when the script loads.
bool CheckPlace(const std::vector<std::string>& args, std::string* error) {
    if (args.size() != 5) {
        *error = "place needs NAME X Y Z YAW";
        return false;
    }
    static const char* const what[] = {"X", "Y", "Z", "YAW"};
    // args[0] is the name, so number i sits at args[i + 1]. Both limits are inclusive and apply to
    // either sign: 10000 passes for X and 10001 fails, and a yaw of -360 passes.
    for (size_t i = 0; i < 4; ++i) {
        float v = 0;
        const float limit = i < 3 ? kMaxPlaceDistance : 360.0f;
        if (!ParseNumber(args[i + 1], v) || std::fabs(v) > limit) {
            *error = Str("place: ", what[i], " must be a number from ", -limit, " to ", limit, ", got '",
                         args[i + 1], "'");
            return false;
        }
    }
    return true;
}

// Moves the object's root there, standing still (test set-up).
bool PlaceCommand(const std::vector<std::string>& args, std::string* error) {
    // Running the check again guarantees five arguments and four valid numbers, which is why the
    // results of ParseNumber are ignored below.
    if (!CheckPlace(args, error)) return false;
    GameObject* object = GameObject::Find(args[0]);
    if (!object) {
        *error = "unknown object '" + args[0] + "'";
        return false;
    }
    float v[4];
    for (size_t i = 0; i < 4; ++i)
        ParseNumber(args[i + 1], v[i]);
    // The name may belong to a child, but the whole hierarchy moves, and it is the root that lands
    // on the given point, not the named child. Only yaw is taken, so any pitch or roll the root
    // had is reset to zero.
    Transform* root = object->root();
    root->SetPositionAndRotation(Vector3(v[0], v[1], v[2]), Quaternion::Euler(Vector3(0, v[3], 0)));
    // A body would otherwise carry its old speed and spin on from the new place.
    for (Rigidbody* body : root->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    return true;
}

// `probe X Z`, checked when the script loads.
bool CheckProbe(const std::vector<std::string>& args, std::string* error) {
    if (args.size() != 2) {
        *error = "probe needs X Z";
        return false;
    }
    static const char* const what[] = {"X", "Z"};
    for (size_t i = 0; i < 2; ++i) {
        float v = 0;
        if (!ParseNumber(args[i], v) || std::fabs(v) > kMaxPlaceDistance) {
            *error = Str("probe: ", what[i], " must be a number from ", -kMaxPlaceDistance, " to ",
                         kMaxPlaceDistance, ", got '", args[i], "'");
            return false;
        }
    }
    return true;
}

// Asks the next dump about the field at a world point.
bool ProbeCommand(const std::vector<std::string>& args, std::string* error) {
    if (!CheckProbe(args, error)) return false;
    float x = 0, z = 0;
    ParseNumber(args[0], x);
    ParseNumber(args[1], z);
    // Only the coordinates are queued here. Ground height, texel and crop are looked up when the
    // dump is built, so they show the field as it is then, not as it was at the probe.
    AddFieldProbe(x, z);
    return true;
}

// The game's save action, the same the pause menu's save button runs (its toast included).
bool SaveCommand(const std::vector<std::string>& args, std::string* error) {
    if (!args.empty()) {
        *error = "save takes no arguments";
        return false;
    }
    GameObject* canvas = GameObject::Find(WellKnownNames::canvas);
    GameController* controller = canvas ? canvas->GetComponent<GameController>() : nullptr;
    // Without a canvas the controller is null too, so the first test stops the second from
    // dereferencing a null canvas.
    if (!controller || !canvas->GetComponent<DayNightManager>()) {
        *error = "save: this scene has no game clock";
        return false;
    }
    if (!controller->SaveGame()) {
        *error = "save: the game could not be saved";
        return false;
    }
    return true;
}

// Makes a load-time check for a command without arguments. The lambda keeps the pointer, not a
// copy of the text, so command must outlive it; a string literal does.
ScriptRunner::Command NoArguments(const char* command) {
    return [command](const std::vector<std::string>& args, std::string* error) {
        if (args.empty()) return true;
        *error = std::string(command) + " takes no arguments";
        return false;
    };
}

// Shared by the load-time check and the run of each file command, so both give the same message.
bool NeedsOneFile(const char* command, const std::vector<std::string>& args, std::string* error) {
    if (args.size() == 1) return true;
    *error = std::string(command) + " needs a file name";
    return false;
}

// The window and its render backend, or the headless stand-in that empties the overlay each frame.
bool OpenDisplay(Game& game, const Options& options) {
    if (options.headless && !options.nullRender) {
        Overlay2D::Get().SetScreenSize(options.width, options.height);
        game.world.AddSystem(&game.overlaySink);
        return true;
    }
    // With a window the GL backend; headless (--null-render) the null one on the null window.
    RenderOptions renderOptions;
    renderOptions.headless = options.headless;
    renderOptions.width = options.width;
    renderOptions.height = options.height;
    game.render = RenderSystem::Create(renderOptions, game.window.get());
    if (!game.render) return false;
    game.render->drawOnDemand = options.drawOnScreenshot;
    game.world.AddSystem(game.render.get());
    return true;
}

} // namespace

// Stands in for the renderer in headless runs, so that nothing drawn to the overlay is carried
// over into the next frame.
void OverlaySink::FrameEnd(World&) {
    Overlay2D::Get().Clear();
}

// Scenes are unloaded first, while the systems are still registered with the world. The systems
// are then taken out before the members they point to are destroyed.
Game::~Game() {
    // The pointers are collected first so that the unloading loop does not walk world.scenes()
    // while scenes are being removed from it.
    std::vector<Scene*> all;
    for (const auto& s : world.scenes())
        if (s) all.push_back(s.get());
    for (Scene* s : all)
        world.UnloadScene(s);
    // Audio and renderer are null when OpenSystems gave up early, and the renderer also in a
    // headless run.
    if (audio) world.RemoveSystem(audio.get());
    if (render) world.RemoveSystem(render.get());
    world.RemoveSystem(&overlaySink);
    world.RemoveSystem(&device);
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
    // The input holds a plain pointer to the window, so it is cleared before the window goes.
    input.SetWindow(nullptr);
}

void RegisterScenes() {
    if (SceneManager::sceneCount() > 0) return;
    // The main menu is scene 0 and mission n is scene n: the menu's mission buttons and the farm's home
    // button load by index. The demos come last, out of the way of both.
    SceneManager::Register(kDefaultScene, menu::BuildMainMenuScene);
    const auto missionList = missions::All();
    for (size_t i = 0; i < missionList.size(); ++i)
        SceneManager::Register(
            std::string(missionList[i].scene),
            [number = static_cast<int>(i) + 1](SceneBuildContext& c) { missions::BuildMission(c, number); });
    SceneManager::Register(std::string(WellKnownNames::farmingScene), farming::BuildFarmingScene);
    SceneManager::Register("core-demo", [](SceneBuildContext&) { demo::BuildCoreDemo(); });
    SceneManager::Register("render-demo", [](SceneBuildContext&) { demo::BuildRenderDemo(); });
    SceneManager::Register("ui-demo", [](SceneBuildContext&) { content::BuildUiDemo(); });
}

// A name's position in the list is its scene index; the list is empty before RegisterScenes has
// run.
std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        names.push_back(SceneManager::GetSceneName(i));
    return names;
}

// An empty option leaves the current folder or language alone. The data folder must be set first,
// since both the clean-up and the preferences path are derived from it.
void UseFolders(const Options& options) {
    if (!options.dataDir.empty()) ApplicationPaths::SetDataFolder(options.dataDir);
    if (!options.resources.empty()) ApplicationPaths::SetResourcesFolder(options.resources);
    FileSystem::RemoveStaleTemporaryFiles(ApplicationPaths::dataFolder());
    PreferenceStore::Open(FileSystem::Combine(ApplicationPaths::dataFolder(), "preferences.txt"));
    if (!options.lang.empty()) Device::SetLanguageOverride(options.lang);
}

bool OpenSystems(Game& game, const Options& options) {
    const bool window = !options.headless;
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    if (window) ApplyStoredWindowSettings(windowOptions);
    std::string windowError;
    game.window = window ? Window::CreateSdl(windowOptions, &windowError) : Window::CreateNull(windowOptions);
    if (!game.window) {
        Log::Error("could not open a window with an OpenGL ES 3.0 context: " + windowError);
        return false;
    }
    if (window) DressWindow(*game.window);
    game.input.SetWindow(game.window.get());
    // A script plays the same whatever the player clicks meanwhile; minimising still pauses it.
    game.input.SetPauseOnFocusLoss(options.script.empty());
    game.world.AddSystem(&game.input);
    // Headless nobody looks at the quads, unless the null backend renders them as a window would.
    game.ui.drawEnabled = window || options.nullRender;
    game.world.AddSystem(&game.ui);
    game.world.AddSystem(&game.device); // toasts draw over the UI, before the renderer presents
    game.physics = std::make_unique<PhysicsWorld>(game.world);
    if (!OpenDisplay(game, options)) return false;
    game.audio = AudioSystem::Create({options.headless});
    game.world.AddSystem(game.audio.get());
    game.scenes = std::make_unique<SceneManager>(game.world);
    return true;
}

bool LoadScript(Game& game, const Options& options, std::string* error) {
    if (options.script.empty()) return true;
    game.runner = std::make_unique<ScriptRunner>();
    World& world = game.world;
    game.runner->RegisterCommand(
        "dump",
        [&world](const std::vector<std::string>& args, std::string* err) {
            return NeedsOneFile("dump", args, err) && WriteDump(world, args[0], err);
        },
        [](const std::vector<std::string>& args, std::string* err) {
            return NeedsOneFile("dump", args, err);
        });
    game.runner->RegisterCommand("place", PlaceCommand, CheckPlace);
    game.runner->RegisterCommand("probe", ProbeCommand, CheckProbe);
    game.runner->RegisterCommand("save", SaveCommand, NoArguments("save"));
    game.runner->RegisterCommand("hash", [&world](const std::vector<std::string>&, std::string*) {
        const StateHash h = HashState(world);
        using ull = unsigned long long;
        using ll = long long;
        std::printf("hash %016llx bodies %d field %016llx crops %016llx cropCount %lld swaths %016llx "
                    "swathCount %lld frame %llu\n",
                    static_cast<ull>(h.hash), h.bodies, static_cast<ull>(h.field), static_cast<ull>(h.crops),
                    static_cast<ll>(h.cropCount), static_cast<ull>(h.swaths), static_cast<ll>(h.swathCount),
                    static_cast<ull>(world.frameCount()));
        std::fflush(stdout);
        return true;
    });
    game.runner->RegisterCommand(
        "screenshot",
        [&game](const std::vector<std::string>& args, std::string* err) {
            if (!NeedsOneFile("screenshot", args, err)) return false;
            RenderSystem* render = game.render.get();
            if (!render) {
                *err = "screenshot needs a window (run without --headless)";
                return false;
            }
            if (render->drawOnDemand) render->DrawNow(game.world);
            if (!render->SaveScreenshot(args[0])) {
                *err = "cannot save the screenshot to '" + args[0] + "'";
                return false;
            }
            return true;
        },
        [](const std::vector<std::string>& args, std::string* err) {
            return NeedsOneFile("screenshot", args, err);
        });
    return game.runner->Load(options.script, error);
}

bool LoadFirstScene(const Options& options) {
    // Once per process, after the first scene has woken and before its first frame: the string table
    // of the device language, then the screen size every graphics profile scales from; then the player
    // hears of saved files that did not load (the preferences, or the field of a first farm scene).
    SceneManager::SetStartupHook([] {
        LocalizeText::GetTextFile();
        OriginalResoluiton::SetResolution();
        SavedFileNotice::ShowPending();
    });
    return SceneManager::LoadScene(options.sceneIndex);
}

} // namespace app
