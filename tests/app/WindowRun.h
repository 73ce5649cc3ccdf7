#pragma once
// What the end-to-end tests need to run the farm in a real window: the Xvfb prefix for RunFarm, whether
// Xvfb is there at all, and the saved screenshot decoded and measured.
#include "FarmRun.h"
#include "tests/support/Picture.h"

#include <cstdlib>

namespace farmtest {

// The windowed path loads the system's GL and D-Bus libraries, which keep allocations until exit; leak
// checks of our own code run headless.
inline const char* const kXvfb =
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24'";

inline bool HaveXvfb() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

// Plays `script` on the farm in a 960x540 window, with `dir` as the data folder. Only the screenshots'
// frames are drawn: the pictures are the same, and a long drive costs the game's time, not software GL's.
inline FarmResult PlayFarmInWindow(const TempFolder& dir, const std::string& script) {
    const std::string path = dir.Write("shot.txt", script);
    return RunFarm("--scene Farming --size 960x540 --draw-on-screenshot --data-dir " +
                       Quote(dir.path().string()) + " --script " + Quote(path),
                   kXvfb);
}

} // namespace farmtest
