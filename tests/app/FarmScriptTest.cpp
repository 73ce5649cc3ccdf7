// Scripts against the headless core demo: dumps, the app's own commands, and how failures end a run.
#include "FarmRun.h"

using namespace farmtest;

namespace {

// Plays short scripts through the real farm binary as a child process and judges each run by its
// exit code, its combined output and the JSON dumps it leaves. A test builds script text, Play
// writes it to a file and runs it, and ReadJson loads the dumps afterwards. Script, data folder
// and dumps share one temporary folder, which gtest makes anew with the fixture for each test.
// Inside this unnamed namespace the class hides the fixture of the same name from FarmRun.h, so
// these tests run the core demo and not the farm. The last test stands outside the namespace and
// starts the farm scene itself.
class FarmScript : public ::testing::Test {
protected:
    // The script is always written as play.txt, because the failure messages checked below quote
    // that name with a line number. A second call in the same test overwrites it. The extra
    // options go to the shell unquoted, so "--dt 0.05" arrives as two arguments.
    FarmResult Play(const std::string& script, const std::string& extra = "") {
        std::string path = dir.Write("play.txt", script);
        return RunFarm("--headless --scene core-demo --data-dir " + Quote(dir.path().string()) +
                       " --script " + Quote(path) + " " + extra);
    }
    TempFolder dir;
};

TEST_F(FarmScript, DumpsTellSceneFramesAndTime) {
    // With a step of 0.05 s, 10 frames make 0.5 s; waiting one second adds 20 more, so the second
    // dump falls on frame 30 at 1.5 s. The second file name stands in double quotes to cover that
    // form of the command as well.
    FarmResult r = Play("# two snapshots a game second apart\n"
                        "frames 10\n"
                        "dump " +
                            dir / "a.json" +
                            "\n"
                            "wait 1\n"
                            "dump \"" +
                            dir / "b.json" + "\"\n",
                        "--dt 0.05");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto a = ReadJson(dir / "a.json");
    auto b = ReadJson(dir / "b.json");
    // ReadJson gives null for a missing file and a discarded value for text that does not parse.
    // Neither is an object, so the test stops here before any field is looked up.
    ASSERT_TRUE(a.is_object()) << r.output;
    ASSERT_TRUE(b.is_object()) << r.output;
    EXPECT_EQ(a["scene"], "core-demo");
    EXPECT_EQ(a["frame"], 10);
    EXPECT_EQ(b["frame"], 30);
    // Steps of 0.05 have no exact binary form, so the summed time is compared with a tolerance.
    EXPECT_NEAR(a["time"]["seconds"].get<double>(), 0.5, 1e-3);
    EXPECT_NEAR(b["time"]["seconds"].get<double>(), 1.5, 1e-3);
    EXPECT_EQ(a["timeScale"], 1.0);
    EXPECT_FALSE(a["loading"].get<bool>());
    // Nobody walks or drives in the demo, and there is nothing on a field.
    EXPECT_TRUE(a["walking"].is_null());
    EXPECT_TRUE(a["activeVehicle"].is_null());
    EXPECT_TRUE(a["player"].is_null());
    EXPECT_EQ(a["vehicles"], nlohmann::json::array());
    EXPECT_EQ(a["implements"], nlohmann::json::array());
    EXPECT_TRUE(a["ui"].is_object());
    EXPECT_EQ(a["audio"]["backend"], "null");
}

TEST_F(FarmScript, FailuresNameTheLineAndEndTheRunNonZero) {
    struct Case {
        const char* what;
        std::string script;
        // In these cases 2 goes with scripts rejected before the game starts, 1 with commands that
        // fail while it runs.
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"unknown command (found before the game starts)", "frames 1\n\nfly away\n", 2,
         "play.txt:3: unknown command 'fly'"},
        {"wrong argument count", "frames\n", 2, "play.txt:1:"},
        {"unknown object", "frames 2\n# comment\ntap NoSuchButton\n", 1,
         "play.txt:3: unknown object 'NoSuchButton'"},
        {"place an unknown object", "place Nobody 0 0 0 0\n", 1, "play.txt:1: unknown object 'Nobody'"},
        // The numbers are checked before the game starts, like every other argument.
        {"place with a bad number", "frames 1\nplace Beacon 1 two 3 0\n", 2,
         "play.txt:2: place: Y must be a number from -10000 to 10000, got 'two'"},
        {"place at infinity", "place Beacon inf 0 0 0\n", 2,
         "play.txt:1: place: X must be a number from -10000 to 10000, got 'inf'"},
        {"place far off the map", "place Beacon 0 0 -1e6 0\n", 2,
         "play.txt:1: place: Z must be a number from -10000 to 10000, got '-1e6'"},
        {"place with a heading that is not one", "place Beacon 0 0 0 nan\n", 2,
         "play.txt:1: place: YAW must be a number from -360 to 360, got 'nan'"},
        {"place with too few numbers", "place Beacon 1 2 3\n", 2, "play.txt:1: place needs NAME X Y Z YAW"},
        {"probe with a bad number", "probe 4 north\n", 2,
         "play.txt:1: probe: Z must be a number from -10000 to 10000, got 'north'"},
        {"probe with one number", "probe 4\n", 2, "play.txt:1: probe needs X Z"},
        {"dump without a file", "dump\n", 2, "play.txt:1: dump needs a file name"},
        {"dump where no file can be", "dump " + dir / "play.txt/inside.json" + "\n", 1,
         "play.txt:1: cannot write the dump"},
        {"screenshot without a window", "frames 1\nscreenshot " + dir / "s.png" + "\n", 1,
         "play.txt:2: screenshot needs a window"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one fails; the label tells
    // which it was.
    for (const Case& c : cases) {
        FarmResult r = Play(c.script);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
    }
}

TEST_F(FarmScript, PlaceMovesAnObjectAndTheRunGoesOn) {
    FarmResult r = Play("frames 2\nplace Beacon 10 0 -4 90\nframes 2\ndump " + dir / "d.json" + "\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(ReadJson(dir / "d.json").is_object());
}

// Without a field terrain the field section is empty and a probe reports only the point asked about.
TEST_F(FarmScript, ProbesOutsideAFieldSceneReportThePointAlone) {
    // One probe is followed by two dumps: the first must carry its result, the second an empty
    // list.
    FarmResult r = Play("frames 2\nprobe 3 -4.5\ndump " + dir / "a.json" + "\ndump " + dir / "b.json" + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json a = ReadJson(dir / "a.json");
    ASSERT_TRUE(a.is_object()) << r.output;
    const nlohmann::json& field = a["field"];
    EXPECT_TRUE(field["terrain"].is_null());
    EXPECT_EQ(field["fieldTexels"], 0);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(field["painted"],
              (nlohmann::json{{"plow", 0}, {"cultivator", 0}, {"sow", 0}, {"plantedRow", 0}}));
    // Checked with ASSERT because the next line indexes the first entry.
    ASSERT_EQ(field["probes"].size(), 1u);
    const nlohmann::json& probe = field["probes"][0];
    EXPECT_EQ(probe["point"], nlohmann::json::array({3.0, 0.0, -4.5}));
    for (const char* key : {"texel", "state", "heading", "crop", "swath"}) {
        // Tells a key that is present with a null value from one that is absent.
        EXPECT_TRUE(probe.contains(key)) << key;
        EXPECT_TRUE(probe[key].is_null()) << key;
    }
    EXPECT_EQ(ReadJson(dir / "b.json")["field"]["probes"], nlohmann::json::array()) << "reported once";
}

TEST_F(FarmScript, QuitEndsTheRunThereAndSucceeds) {
    // The dump after quit would leave a file if the script were read any further.
    FarmResult r = Play("frames 3\nquit\nframes 100\ndump " + dir / "never.json" + "\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "never.json"));
    EXPECT_NE(r.output.find("ran 3 frames"), std::string::npos) << r.output;
}

TEST_F(FarmScript, FramesOptionCapsALongScript) {
    // The cap of 5 frames falls inside the long wait, so the dump is not reached, yet the run
    // still counts as a success.
    FarmResult r = Play("wait 100\ndump " + dir / "never.json" + "\n", "--frames 5");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 5 frames"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "never.json"));
}

TEST_F(FarmScript, LanguageComesFromTheEnvironmentUnlessTheOptionSaysOtherwise) {
    struct Case {
        const char* env;
        const char* option;
        const char* language;
    };
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are emptied to keep the machine's
    // own settings from deciding the result.
    const Case cases[] = {
        {"LC_ALL= LC_MESSAGES= LANG=C", "", "en"},
        {"LC_ALL= LC_MESSAGES= LANG=tr_TR.UTF-8", "", "tr"},
        {"LC_ALL= LC_MESSAGES= LANG=tr_TR.UTF-8", "--lang en", "en"},
        {"LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8", "--lang tr", "tr"},
    };
    std::string script = dir.Write("lang.txt", "dump " + dir / "lang.json" + "\n");
    for (const Case& c : cases) {
        // Both the script and the dump's name are the same for each case, so an old dump must go
        // first or it could pass for the new run's.
        std::filesystem::remove(dir / "lang.json");
        // Calls RunFarm directly because Play has no way to pass the prefix that sets the
        // environment.
        FarmResult r = RunFarm("--headless --scene core-demo --data-dir " + Quote(dir.path().string()) +
                                   " --script " + Quote(script) + " " + c.option,
                               std::string("env ") + c.env);
        ASSERT_EQ(r.exitCode, 0) << c.env << " " << c.option << "\n" << r.output;
        EXPECT_EQ(ReadJson(dir / "lang.json")["language"], c.language) << c.env << " " << c.option;
    }
}

} // namespace

// The dump's stats: the last rendered frame as the render system counted it, and the counting heap's
// figures (the executable carries it). Headless the farm renders nothing unless asked to render through
// the null backend, which collects and counts exactly as a window's renderer does.
TEST(FarmStats, TheDumpReportsTheLastRenderedFrameAndTheHeap) {
    TempFolder dir;
    const std::string script = dir.Write("stats.txt", "wait 2\ndump " + dir / "stats.json" + "\n");
    struct Case {
        const char* what;
        const char* flags;
        bool rendered;
    };
    const Case cases[] = {{"headless", "--headless", false},
                          {"headless, rendered", "--headless --null-render", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "stats.json");
        // Both cases use the same data subfolder, so the second run starts with whatever the first
        // left there.
        const FarmResult r = RunFarm(std::string(c.flags) + " --scene Farming --data-dir " +
                                     Quote(dir / "data") + " --script " + Quote(script));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto d = ReadJson(dir / "stats.json");
        ASSERT_TRUE(d.is_object()) << r.output;
        const auto& stats = d["stats"];
        const auto& heap = stats["heap"];
        ASSERT_TRUE(heap.is_object());
        EXPECT_GT(heap["allocations"].get<uint64_t>(), 1000u) << "the scene was built on the counted heap";
        // At least one mebibyte, 1,048,576 bytes, must still be allocated when the dump is taken.
        EXPECT_GT(heap["liveBytes"].get<int64_t>(), int64_t{1} << 20);
        // The heap figures above hold for both cases; without rendering the render section must be
        // null, and there is nothing more to check.
        if (!c.rendered) {
            EXPECT_TRUE(stats["render"].is_null());
            continue;
        }
        const auto& render = stats["render"];
        ASSERT_TRUE(render.is_object());
        EXPECT_EQ(render["frames"].get<int64_t>(), d["frame"].get<int64_t>()) << "every frame was rendered";
        // Together with the next check this requires at least one shadow draw call and a larger
        // total, so two draw calls at the least.
        EXPECT_GT(render["drawCalls"].get<int>(), render["shadowDrawCalls"].get<int>());
        EXPECT_GT(render["shadowDrawCalls"].get<int>(), 0);
        EXPECT_GT(render["triangles"].get<int64_t>(), 0);
        EXPECT_GT(render["instances"].get<int>(), 1000) << "the crops are drawn instanced";
    }
}
