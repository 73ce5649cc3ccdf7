#pragma once
// The farm executable's command line:
//
//   farm [--headless] [--data-dir DIR] [--resources DIR] [--scene NAME|INDEX] [--lang en|tr]
//        [--script FILE] [--frames N] [--dt SECONDS] [--screenshot FILE] [--size WxH] [--null-render]
//
// Every value is checked here, before anything opens, and a refusal is one short line naming the flag.
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string resources;
    std::string scene;   // as written; empty for the default scene
    int sceneIndex = -1; // resolved against the scene list
    std::string lang;
    std::string script;
    // Frames to run: -1 when --frames is not given (no limit of its own), 0 to load the scene and stop.
    long frames = -1;
    float dt = 1.0f / 60.0f;
    std::string screenshot;
    // Draw only the frames a screenshot keeps (the game runs every frame as usual).
    bool drawOnScreenshot = false;
    // Headless, still render every frame through the null backend: the same collecting, culling and
    // draw counting as with a window, for frame figures and the dump's stats.
    bool nullRender = false;
    int width = 1280, height = 720;
};

// Bounds of the values a run accepts (--frames shares the script runner's bound).
constexpr float kMinDt = 1e-4f;
constexpr float kMaxDt = 1.0f;
constexpr int kMaxWindowSide = 16384;

struct ParsedOptions {
    enum class Action { Run, ShowHelp, Refuse };
    Action action = Action::Run;
    Options options;
    std::string text; // the help text, or why the command line was refused
};

// sceneNames is the scene list in index order; defaultScene names the first scene without --scene.
ParsedOptions ParseOptions(int argc, const char* const* argv, const std::vector<std::string>& sceneNames,
                           const std::string& defaultScene);

} // namespace app
