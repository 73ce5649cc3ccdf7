// The farm binary with things in the way of its files: the run goes on with defaults where a file is
// optional, and ends with one clear line where the file was asked for.
#include "FarmRun.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace farmtest;

namespace {

// Runs the farm binary as a child process against a temporary folder that holds something
// unexpected, then checks its exit code, its merged output and mostly the JSON state it dumped.
// SetUp makes the data folder first, so a test can put its obstacle there before starting the run.
// The folder belongs to the fixture, so cases looping inside one test share it and must replace
// what the case before left.
class FarmFiles : public ::testing::Test {
protected:
    // A headless farm run that dumps its state, bounded in time so a read that blocks fails the test.
    FarmResult Play(const std::string& extra = "") {
        // The slash binds tighter than the plus, so the dump path is joined before it is added to
        // the script text. The script and the dump lie beside the data folder, not in it.
        std::string script = dir.Write("look.txt", "frames 3\ndump " + dir / "d.json" + "\n");
        return RunFarm("--headless --scene Farming --data-dir " + Quote(data()) + " --script " + Quote(script) + " " + extra,
                       "timeout 120");
    }
    std::string data() const { return dir / "data"; }
    std::string preferences() const { return dir / "data/preferences.txt"; }
    TempFolder dir;
    // TempFolder::Write opens a stream without making parent folders, so files under data/ would
    // silently not appear without this.
    void SetUp() override { std::filesystem::create_directories(data()); }
};

TEST_F(FarmFiles, PreferencesThatAreNotAFileLeaveTheDefaultsAndOneLine) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer. Reading
    // /dev/zero never reaches an end, so a run that tried to read it whole would be stopped by the
    // timeout and fail on its exit code.
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); },
         "it is a folder, not a file"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a pipe, not a file"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder of the first case would make mkfifo fail in the second. remove_all accepts a
        // missing path and removes a link without following it.
        std::filesystem::remove_all(preferences());
        c.make(preferences());
        FarmResult r = Play();
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::string line = "cannot read '" + preferences() + "': " + c.reason;
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
        // The first and last match being the same place means one occurrence. Both are npos when
        // there is none, so the check above is needed too.
        EXPECT_EQ(r.output.find(line), r.output.rfind(line)) << "said once\n" << r.output;
        nlohmann::json d = ReadJson(dir / "d.json");
        // ReadJson gives null for a missing file and a discarded value for broken JSON; neither is
        // an object.
        ASSERT_TRUE(d.is_object()) << r.output;
        EXPECT_EQ(d["scene"], "Farming");
        EXPECT_NEAR(d["audio"]["masterVolume"].get<double>(), 0.5, 1e-4);
    }
}

TEST_F(FarmFiles, AScriptThatIsNotAFileEndsTheRunWithTheReason) {
    std::filesystem::create_directories(dir / "play.d");
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{dir / "play.d", "it is a folder, not a file"},
                          Case{"/dev/zero", "it is a device, not a file"}}) {
        SCOPED_TRACE(c.path);
        // Play would name its own script, so the run is started directly with the case's path.
        FarmResult r =
            RunFarm("--headless --data-dir " + Quote(data()) + " --script " + Quote(c.path), "timeout 120");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("farm: cannot read '" + c.path + "': " + c.reason), std::string::npos)
            << r.output;
        // The GNU C++ runtime prints this word when an exception goes uncaught.
        EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    }
}

TEST_F(FarmFiles, AStringTableThatIsAFolderIsNamedAndTheKeysShow) {
    const std::string resources = dir / "resources";
    // The last component becomes a folder too, standing where the table file is looked for.
    std::filesystem::create_directories(resources + "/stringtable/lang-en.ini");
    FarmResult r = Play("--lang en --resources " + Quote(resources));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(
        r.output.find("cannot read '" + resources + "/stringtable/lang-en.ini': it is a folder, not a file"),
        std::string::npos)
        << r.output;
    nlohmann::json d = ReadJson(dir / "d.json");
    ASSERT_TRUE(d.is_object()) << r.output;
    EXPECT_EQ(d["ui"]["text_GetIn"]["text"], "text_GetIn");
}

TEST_F(FarmFiles, AStoredSettingNoPickerOffersPlaysAsItsDefault) {
    struct Case {
        const char* stored;
        double masterVolume;
    };
    // A stored level is played in tenths, so 8 gives 0.8. The other values fall back to 0.5
    // instead of being scaled or clamped: 11 does not become 1.1 or 1.0.
    for (const Case& c : {Case{"soundLevel=8", 0.8}, Case{"soundLevel=11", 0.5}, Case{"soundLevel=-1", 0.5},
                          Case{"soundLevel=-2147483648", 0.5}}) {
        SCOPED_TRACE(c.stored);
        dir.Write("data/preferences.txt", std::string(c.stored) + "\nviewDistance=0\n");
        FarmResult r = Play();
        ASSERT_EQ(r.exitCode, 0) << r.output;
        nlohmann::json d = ReadJson(dir / "d.json");
        ASSERT_TRUE(d.is_object()) << r.output;
        EXPECT_NEAR(d["audio"]["masterVolume"].get<double>(), c.masterVolume, 1e-4);
        // The player's camera and every tractor's read the view distance: the log says it once.
        const std::string line = "setting 'viewDistance' is stored as 0, outside 1 to 15; using 7";
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(line), r.output.rfind(line)) << r.output;
    }
}

TEST_F(FarmFiles, AStartClearsWhatInterruptedWritesLeftAndNothingElse) {
    const std::string stale = "preferences.txt.tmp999999999-42";
    // The number after tmp is a process id. This test waits for the child to end, so its own id
    // stays alive throughout, while 999999999 is above the largest id Linux hands out.
    const std::string live = "preferences.txt.tmp" + std::to_string(::getpid()) + "-42";
    for (const std::string& name :
         {stale, live, std::string("preferences.txt.tmp-notes"), std::string("save.tmp")})
        dir.Write("data/" + name, "x");
    FarmResult r = Play();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / ("data/" + stale)));
    EXPECT_TRUE(std::filesystem::exists(dir / ("data/" + live))) << "its writer (this test) is still running";
    EXPECT_TRUE(std::filesystem::exists(dir / "data/preferences.txt.tmp-notes"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data/save.tmp"));
}

} // namespace
