// The farm executable: checks the command line, opens the folders, wires every engine system into one
// world, loads the first scene and runs frames (app/Options.h lists the options, app/Run.h the loop).
//
// First scene: the main menu ("MainMenu", scene 0), with a window and headless alike; --scene Farming
// opens the farm directly.
// --resources reads the game's read-only data (string tables) from another folder than the one beside
// the executable. Headless there is no renderer and no sound device: the null audio backend plays
// silently, UI layout works on a virtual screen of --size pixels, and screenshots are refused.
// With a window the game behaves as a desktop program (app/Desktop.h): "Farm Days" with its icon,
// resizable, F11 for full screen (remembered), and paused while minimised or in the background.
//
// Exit codes: 0 done; 1 the script failed or a dump or screenshot could not be written;
// 2 bad command line (unknown option or value, unknown scene, unreadable or bad script); 3 no window or
// OpenGL ES context could be opened.
#include "app/Game.h"
#include "app/Options.h"
#include "app/Run.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 3;

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "farm: %s\n", message.c_str());
    return code;
}

} // namespace

int main(int argc, char** argv) {
    app::RegisterScenes();
    app::ParsedOptions parsed = app::ParseOptions(argc, argv, app::SceneNames(), app::kDefaultScene);
    if (parsed.action == app::ParsedOptions::Action::ShowHelp) {
        std::fputs(parsed.text.c_str(), stdout);
        return 0;
    }
    if (parsed.action == app::ParsedOptions::Action::Refuse) return Fail(kExitUsage, parsed.text);
    const app::Options& options = parsed.options;

    app::UseFolders(options);
    app::Game game;
    std::string error;
    if (!app::LoadScript(game, options, &error)) return Fail(kExitUsage, error);
    if (!app::OpenSystems(game, options))
        return Fail(kExitNoWindow,
                    "could not open a window with an OpenGL ES 3.0 context (see the log above)");
    if (!app::LoadFirstScene(options))
        return Fail(kExitUsage, "cannot load scene " + std::to_string(options.sceneIndex));
    return app::Run(game, options);
}
