// The farm binary's command line and headless runs.
#include "FarmRun.h"

using namespace farmtest;

namespace {

// The two beacon searches bracket the clock: second 2 must have been announced and second 3 must
// not, so a default step that is too long or too short fails. At 60 frames a second the third
// second would need about 180 frames.
TEST(FarmCommandLine, HeadlessCoreDemoRunsTheFramesAskedFor) {
    TempFolder dir;
    FarmResult r =
        RunFarm("--headless --scene core-demo --frames 130 --data-dir " + Quote(dir.path().string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("beacon: game second 2,"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("beacon: game second 3,"), std::string::npos) << "130 frames are 2.17 s\n"
                                                                          << r.output;
    EXPECT_NE(r.output.find("ran 130 frames"), std::string::npos) << r.output;
}

TEST(FarmCommandLine, ZeroFramesLoadsTheSceneAndRunsNone) {
    TempFolder dir;
    // Headless without --frames runs 600 frames on its own; 0 asked for is none, a script's frames too.
    const std::string script = dir.Write("play.txt", "frames 5\n");
    // The first pass has no script; the second adds one asking for 5 frames, which the explicit 0
    // must override.
    for (const std::string& extra : std::vector<std::string>{"", " --script " + Quote(script)}) {
        FarmResult r = RunFarm("--headless --scene core-demo --frames 0 --data-dir " +
                               Quote(dir.path().string()) + extra);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("ran 0 frames"), std::string::npos) << extra << "\n" << r.output;
        // The search text stops before the number, so a beacon line for any second at all would
        // fail.
        EXPECT_EQ(r.output.find("beacon: game second"), std::string::npos) << r.output;
    }
}

// The 41st frame takes the clock to 2.05 s, clear of rounding in the sum of forty 0.05 steps. At
// the default step 41 frames last only about 0.68 s, so second 2 is reached only if --dt is
// obeyed.
TEST(FarmCommandLine, TheStepLengthSetsGameTime) {
    TempFolder dir;
    // 40 frames of 0.05 s are 2 game seconds.
    // By index: the core demo is scene 5, after the menu, the three missions and the farm.
    FarmResult r =
        RunFarm("--headless --scene 5 --frames 41 --dt 0.05 --data-dir " + Quote(dir.path().string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("beacon: game second 2,"), std::string::npos) << r.output;
}

TEST(FarmCommandLine, BadOptionsStopWithAMessageNamingThem) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    // Several values sit on an edge: 4294967296 is 2^32 and would wrap to a valid 0 in 32 bits,
    // 10000001 is one past the largest count, nan compares false with every bound, and 0.01s
    // starts with a good number but has text left over.
    const Case cases[] = {
        {"--lang de", "--lang"},
        {"--size 0x10", "--size"},
        {"--size 640", "--size"},
        {"--size 640x480x3", "--size"},
        {"--frames -1", "--frames"},
        {"--frames many", "--frames"},
        {"--frames 4294967296", "--frames"},
        {"--frames 10000001", "--frames"},
        {"--frames 1.5", "--frames"},
        {"--dt 0", "--dt"},
        {"--dt 5", "--dt"},
        {"--dt nan", "--dt"},
        {"--dt inf", "--dt"},
        {"--dt -0.01", "--dt"},
        {"--dt 0.01s", "--dt"},
        {"--no-such-option", "no-such-option"},
        {"--scene", "--scene"},
        {"--scene nowhere", "unknown scene 'nowhere'"},
        {"--scene 99", "unknown scene '99'"},
        {"--script /nonexistent/play.txt", "/nonexistent/play.txt"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        // The case goes last so that a bare --scene ends the command line with no value to take. A
        // --frames case therefore follows a valid --frames 1 and must still be checked.
        FarmResult r = RunFarm(std::string("--headless --frames 1 --data-dir ") + Quote(dir.path().string()) +
                               " " + c.args);
        // Exit code 2 means a refused command line; the tests below expect 1 for a screenshot that
        // headless mode cannot take and 3 for a window that will not open.
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(FarmCommandLine, ARefusedNumberGetsAShortLine) {
    FarmResult r = RunFarm("--headless --frames -1");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // Compared whole rather than searched, so any extra output, such as a usage text, fails.
    EXPECT_EQ(r.output, "farm: --frames: needs a whole number from 0 to 10000000, got '-1'\n");
}

TEST(FarmCommandLine, BadScenesAndScriptsAreRefusedBeforeAWindowOpens) {
    // With no display, a window cannot open (exit 3): a refusal must come first.
    TempFolder dir;
    // The first command is valid and the bad key comes second, so the script has to be checked
    // beyond its first line before anything opens.
    std::string script = dir.Write("play.txt", "frames 1\nkey NoSuchKey\n");
    // A folder is a path that exists but cannot be read as a script, unlike the missing file in
    // the table of bad options.
    std::filesystem::create_directories(dir / "folder");
    const std::string data = " --data-dir " + Quote(dir / "data");
    for (const std::string& args :
         {std::string("--scene nowhere"), "--script " + Quote(script), "--script " + Quote(dir / "folder")}) {
        // Without --headless the run does want a window. Both display variables are removed and
        // SDL is pinned to X11 so that it cannot fall back to another video driver.
        FarmResult r = RunFarm("--frames 1" + data + " " + args,
                               "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_EQ(r.output.find("could not open a window"), std::string::npos) << args << "\n" << r.output;
    }
}

TEST(FarmCommandLine, UnknownSceneListsTheScenesThereAre) {
    FarmResult r = RunFarm("--headless --scene nowhere");
    EXPECT_NE(r.output.find("core-demo"), std::string::npos) << r.output;
}

TEST(FarmCommandLine, HeadlessScreenshotIsRefusedAtTheEnd) {
    TempFolder dir;
    FarmResult r = RunFarm("--headless --scene core-demo --frames 2 --screenshot " + Quote(dir / "shot.png") +
                           " --data-dir " + Quote(dir.path().string()));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("needs a window"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

// The command line is valid here, so the same environment as in the refusal test leads to exit 3.
// This shows that the 2 expected there really comes from a check made before the window.
TEST(FarmCommandLine, NoWindowSystemEndsWithItsOwnExitCode) {
    TempFolder dir;
    FarmResult r = RunFarm("--frames 1 --data-dir " + Quote(dir.path().string()),
                           "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("could not open a window"), std::string::npos) << r.output;
}

} // namespace
