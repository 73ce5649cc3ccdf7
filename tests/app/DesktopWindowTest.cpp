// The desktop habits of the game's window, run for real under Xvfb: F11 fills
// the screen and the choice is stored, the next start opens as it was left, and F11 again gives the
// windowed size back. Headless there is no screen: F11 changes nothing and stores nothing.
#include "FarmRun.h"
#include "WindowRun.h"

#include <fstream>
#include <sstream>

using namespace farmtest;

namespace {

std::string Preferences(const TempFolder& dir) {
    std::ifstream in(dir / "preferences.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The screenshot's size, or 0 x 0 when it could not be read.
std::pair<int, int> ShotSize(const std::string& path) {
    Picture png;
    if (!DecodePng(path, png)) return {0, 0};
    return {png.width, png.height};
}

TEST(DesktopWindow, F11FillsTheScreenIsRememberedAndSwitchesBack) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    const std::string common = "--scene ui-demo --size 640x360 --data-dir " + Quote(dir.path().string());
    const std::string toggle =
        dir.Write("f11.txt", "frames 2\nkey F11\nframes 5\nscreenshot " + dir / "a.png" + "\n");

    FarmResult r = RunFarm(common + " --script " + Quote(toggle), kXvfb);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The X screen is at least 1024 x 768 (parallel runs may share a server of another size).
    const std::pair<int, int> full = ShotSize(dir / "a.png");
    EXPECT_GE(full.first, 1024) << "full screen fills the X screen";
    EXPECT_NE(Preferences(dir).find("fullScreen=1"), std::string::npos) << Preferences(dir);

    r = RunFarm(common + " --frames 5 --screenshot " + Quote(dir / "b.png"), kXvfb);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ShotSize(dir / "b.png"), full) << "the next start opens full screen";

    r = RunFarm(common + " --script " + Quote(toggle), kXvfb);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ShotSize(dir / "a.png"), std::pair(640, 360)) << "F11 again: the windowed size";
    EXPECT_NE(Preferences(dir).find("fullScreen=0"), std::string::npos) << Preferences(dir);
}

TEST(DesktopWindow, HeadlessF11StoresNothing) {
    TempFolder dir;
    const std::string script = dir.Write("f11.txt", "frames 2\nkey F11\nframes 2\n");
    FarmResult r = RunFarm("--headless --scene ui-demo --data-dir " + Quote(dir.path().string()) +
                           " --script " + Quote(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Preferences(dir).find("fullScreen"), std::string::npos) << Preferences(dir);
}

} // namespace
