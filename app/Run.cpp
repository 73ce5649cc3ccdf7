#include "app/Run.h"

#include "app/Desktop.h"
#include "platform/core/Driver.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace app {

namespace {

constexpr long kHeadlessFrames = 600;
// A minimised window shows nothing: the game goes on at a trickle rather than spending a core on it.
constexpr int kMinimizedFrameRate = 10;

// Returns 1 so that a caller can print and set the exit code in one statement.
int Report(const std::string& message) {
    std::fprintf(stderr, "farm: %s\n", message.c_str());
    return 1;
}

void RunFixedSteps(Game& game, const Options& options) {
    // -1: no limit given, so a script runs to its end and a bare headless run stops on its own.
    const long limit = options.frames >= 0 ? options.frames : (options.script.empty() ? kHeadlessFrames : -1);
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (game.runner && !game.runner->BeforeFrame(game.world, options.dt)) break;
        game.world.Tick(options.dt);
        if (game.world.quitRequested() || game.input.quitRequested()) break;
        HandleDesktopKeys();
    }
}

void RunRealTime(Game& game, const Options& options) {
    if (options.frames == 0) return; // the driver reads 0 as no limit
    RealTimeDriver driver(game.world);
    driver.Run(
        [&]() {
            // The graphics settings may change the target frame rate at any time.
            const bool hidden = game.window && game.window->minimized();
            driver.SetTargetFrameRate(hidden ? kMinimizedFrameRate : QualitySettings::targetFrameRate);
            HandleDesktopKeys(); // the keys of the frame just run
            return !game.input.quitRequested();
        },
        uint64_t(std::max(options.frames, 0L)));
}

} // namespace

int Run(Game& game, const Options& options) {
    if (options.headless || game.runner)
        RunFixedSteps(game, options);
    else
        RunRealTime(game, options);

    int exitCode = 0;
    if (game.runner && game.runner->failed()) exitCode = Report(game.runner->error());
    if (!options.screenshot.empty()) {
        // When drawing is on demand the last frame may not have been drawn, so it is drawn here,
        // before the save.
        if (game.render && game.render->drawOnDemand) game.render->DrawNow(game.world);
        if (!game.render)
            exitCode = Report("--screenshot needs a window (run without --headless)");
        else if (!game.render->SaveScreenshot(options.screenshot))
            exitCode = Report("cannot save the screenshot to '" + options.screenshot + "'");
    }
    Log::Info(Str("farm: ran ", game.world.frameCount(), " frames"));
    return exitCode;
}

} // namespace app
