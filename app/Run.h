#pragma once
// The run loop of the farm executable.
#include "app/Game.h"

namespace app {

// Runs frames until the script ends, the frame limit is reached or the player quits: in real time
// with a window, or in fixed steps of --dt when headless or when a script drives the game (so a script
// plays the same way on every machine). Headless without --script or --frames, 600 frames (10 s at the
// default step); --frames 0 runs none (the scene is loaded, then the game ends). Then takes the --screenshot.
// Returns the exit code: 0, or 1 when the script failed or the screenshot could not be taken. After every
// frame F11 switches full screen (app/Desktop.h); a minimised window runs at a few frames a second.
int Run(Game& game, const Options& options);

} // namespace app
