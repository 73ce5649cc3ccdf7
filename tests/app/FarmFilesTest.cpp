// The farm binary with things in the way of its files: the run goes on with defaults where a file is
// optional, and ends with one clear line where the file was asked for.
#include "FarmRun.h"

#include "platform/core/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <set>

using namespace farmtest;

namespace {

// Runs the farm binary on a temporary data folder, often after putting something awkward in it,
// and judges the run by its exit code, its output, its JSON dump and what lies in the folder
// afterwards. SetUp creates the data folder, so a test can write into it before the first run.
// Play uses a fixed three-frame script that dumps to d.json, while PlayScript takes a script the
// test composes, dump lines included. Both use the same data folder, so a second run within a test
// starts from what the first one left there.
class FarmFiles : public ::testing::Test {
protected:
    // A headless farm run that dumps its state, bounded in time so a read that blocks fails the test.
    FarmResult Play(const std::string& extra = "") {
        // The script and the dump sit beside the data folder, not in it, so they add nothing to
        // what the farm finds there. Every call writes the same d.json, so a test that loops has
        // to read it before the next Play.
        std::string script = dir.Write("look.txt", "frames 3\ndump " + dir / "d.json" + "\n");
        return RunFarm("--headless --scene Farming --data-dir " + Quote(data()) + " --script " +
                           Quote(script) + " " + extra,
                       "timeout 120");
    }
    // The farm playing a script of the test's own (its dumps go beside it).
    FarmResult PlayScript(const std::string& script) {
        return RunFarm("--headless --scene Farming --data-dir " + Quote(data()) + " --script " +
                           Quote(dir.Write("play.txt", script)),
                       "timeout 120");
    }
    // Full paths of the files in the data folder whose names start with "<name>.damaged-"; rfind
    // with position 0 can match at the start alone. The order is whatever the directory gives, so
    // callers check the count before using an entry.
    std::vector<std::string> KeptAside(const std::string& name) const {
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(data()))
            if (e.path().filename().string().rfind(name + ".damaged-", 0) == 0)
                kept.push_back(e.path().string());
        return kept;
    }
    std::string data() const { return dir / "data"; }
    std::string preferences() const { return dir / "data/preferences.txt"; }
    TempFolder dir;
    void SetUp() override { std::filesystem::create_directories(data()); }
};

TEST_F(FarmFiles, PreferencesThatAreNotAFileLeaveTheDefaultsAndOneLine) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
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
        // Clears the previous case's folder, pipe or link, since mkfifo and create_symlink fail on
        // a name already taken. For a link this removes the link and not its target; in the first
        // round there is nothing to remove.
        std::filesystem::remove_all(preferences());
        c.make(preferences());
        FarmResult r = Play();
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::string line = "cannot read '" + preferences() + "': " + c.reason;
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
        // The first and the last occurrence being at the same place means the line was printed
        // exactly once.
        EXPECT_EQ(r.output.find(line), r.output.rfind(line)) << "said once\n" << r.output;
        nlohmann::json d = ReadJson(dir / "d.json");
        ASSERT_TRUE(d.is_object()) << r.output;
        EXPECT_EQ(d["scene"], "Farming");
        EXPECT_NEAR(d["audio"]["masterVolume"].get<double>(), 0.5, 1e-4);
    }
}

// A script is asked for on the command line, so failing to read it ends the run with code 2,
// unlike unreadable preferences, which leave it at 0. RunFarm is called directly because Play
// would pass a script of its own.
TEST_F(FarmFiles, AScriptThatIsNotAFileEndsTheRunWithTheReason) {
    std::filesystem::create_directories(dir / "play.d");
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{dir / "play.d", "it is a folder, not a file"},
                          Case{"/dev/zero", "it is a device, not a file"}}) {
        SCOPED_TRACE(c.path);
        FarmResult r =
            RunFarm("--headless --data-dir " + Quote(data()) + " --script " + Quote(c.path), "timeout 120");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("farm: cannot read '" + c.path + "': " + c.reason), std::string::npos)
            << r.output;
        // "terminate" is how the C++ runtime begins its message when an uncaught exception ends
        // the process; the run has to end by reporting the reason instead.
        EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    }
}

TEST_F(FarmFiles, AStringTableThatIsAFolderIsNamedAndTheKeysShow) {
    const std::string resources = dir / "resources";
    // create_directories makes the last part a folder too, so lang-en.ini exists under the right
    // name but cannot be read as a file.
    std::filesystem::create_directories(resources + "/stringtable/lang-en.ini");
    FarmResult r = Play("--lang en --resources " + Quote(resources));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(
        r.output.find("cannot read '" + resources + "/stringtable/lang-en.ini': it is a folder, not a file"),
        std::string::npos)
        << r.output;
    nlohmann::json d = ReadJson(dir / "d.json");
    ASSERT_TRUE(d.is_object()) << r.output;
    // With no table loaded, a text falls back to its own key.
    EXPECT_EQ(d["ui"]["text_GetIn"]["text"], "text_GetIn");
}

TEST_F(FarmFiles, AStoredSettingNoPickerOffersPlaysAsItsDefault) {
    struct Case {
        const char* stored;
        double masterVolume;
    };
    // Level 8 is in range and plays as 0.8. The others, one past the top, one below zero and the
    // smallest 32-bit integer, fall back to 0.5, the same volume the farm has without readable
    // preferences.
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
    // The digits after ".tmp" are the writer's process id. 999999999 is above the highest id Linux
    // hands out, so that writer cannot be running, while the live name carries this test's own id.
    // The other two names in the loop lack the id and must survive.
    const std::string stale = "preferences.txt.tmp999999999-42";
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

// A crop map that does not decode (one byte changed) and a preferences file too large to be one: the
// farm starts with the default field and the default settings, tells the player, and the save from the
// pause menu writes new files beside the kept ones instead of over them.
TEST_F(FarmFiles, UnreadableSavesAreKeptAsideAndTheSaveWritesBesideThem) {
    const std::string defaultMap = engine::FileSystem::Combine(
        FARM_SOURCE_RESOURCES, "TerrainData/Crops/Farming/FarmingBaseTerrain_Crops.png");
    // The shipped map is the starting point, so the single flipped bit is the one thing wrong with
    // the file.
    auto map = engine::FileSystem::ReadBytes(defaultMap);
    ASSERT_TRUE(map) << defaultMap;
    (*map)[map->size() / 2] ^= 0x01;
    ASSERT_TRUE(engine::FileSystem::WriteBytes(data() + "/FarmingBaseTerrain_Crops.png", *map));
    // The settings at the top are well formed and differ from the defaults; the 20000 dashes make
    // the file too large. Day 0 in the dump then shows that the file was refused whole rather than
    // read up to a limit.
    const std::string preferences =
        "Days=5\nHours=14\nMinutes=20\nsoundLevel=8\n#" + std::string(20000, '-') + "\n";
    dir.Write("data/preferences.txt", preferences);

    // The dump comes before the save, so start.json shows the state the farm came up with.
    FarmResult r = PlayScript("frames 3\n" + ("dump " + dir / "start.json") +
                              "\nkey Escape\ntap saveButton\nframes 2\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // One toast for both (a toast replaces the one before it), a line each.
    EXPECT_NE(r.output.find("FarmingBaseTerrain_Crops.png could not be read. It was kept as "
                            "FarmingBaseTerrain_Crops.png.damaged-"),
              std::string::npos)
        << r.output;
    EXPECT_NE(
        r.output.find("Toast: preferences.txt could not be read. It was kept as preferences.txt.damaged-"),
        std::string::npos)
        << r.output;
    const nlohmann::json start = ReadJson(dir / "start.json");
    ASSERT_TRUE(start.is_object()) << r.output;
    EXPECT_EQ(start["field"]["crops"]["total"], 74985) << "the default field, not an empty one";
    EXPECT_EQ(start["clock"]["days"], 0);

    const auto keptMap = KeptAside("FarmingBaseTerrain_Crops.png");
    const auto keptPreferences = KeptAside("preferences.txt");
    ASSERT_EQ(keptMap.size(), 1u);
    ASSERT_EQ(keptPreferences.size(), 1u);
    // Compared with the altered bytes in memory, not with the shipped map: the kept copy must be
    // the player's file as it was, flipped bit included.
    EXPECT_EQ(engine::FileSystem::ReadBytes(keptMap[0]), map) << "kept whole through the save";
    // The 1 MiB limit leaves ample room for the roughly 20000 characters. A failed read becomes an
    // empty string, which cannot equal the text written above.
    EXPECT_EQ(engine::FileSystem::ReadText(keptPreferences[0], 1 << 20).value_or(""), preferences);

    // The next start reads what the save wrote, quietly.
    FarmResult again = PlayScript("frames 3\n" + ("dump " + dir / "again.json") + "\nquit\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("Toast:"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("[warning]"), std::string::npos) << again.output;
    EXPECT_EQ(ReadJson(dir / "again.json")["field"]["crops"]["total"], 74985);
    // Still the one copy from the first start: the newly saved map was accepted and not set aside
    // in its turn.
    EXPECT_EQ(KeptAside("FarmingBaseTerrain_Crops.png").size(), 1u);
}

// Ploughing on a curve, saving from the pause menu and starting again: every probed texel comes back
// with the heading it was worked in (they all read 0 after a restart before).
TEST_F(FarmFiles, WorkHeadingsComeBackAfterARestart) {
    // A grid of 27 by 29 points, 783 probes, one unit apart over the ground the curve crosses.
    // Both runs use the same string, so answer i refers to the same point in each.
    std::string probes;
    for (int x = 44; x <= 70; ++x)
        for (int z = -48; z <= -20; ++z)
            probes += "probe " + std::to_string(x) + " " + std::to_string(z) + "\n";
    // Six seconds straight north, four with D held to turn, then three more straight, so the band
    // is worked in changing headings. The probes come before the dump that reports them, and the
    // dump before the save.
    const std::string script =
        "frames 3\ntap enterTractorButton\nplace Plough 50 4 -59 0\n"
        "place SmallTractor 50 4.05 -57 0\nwait 1.5\ntap attachButton\nwait 2\n"
        "tap workButton\nwait 3\nkeydown W\nwait 6\nkeydown D\nwait 4\nkeyup D\nwait 3\n"
        "keyup W\nwait 1\n" +
        probes + "dump " + dir / "before.json" + "\nkey Escape\ntap saveButton\nframes 2\nquit\n";
    FarmResult r = PlayScript(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data() + "/FarmingBaseTerrain_Headings.png"));
    // This run does no ploughing, so any worked texel it reports came from the saved files.
    FarmResult again = PlayScript("frames 3\n" + probes + "dump " + dir / "after.json" + "\nquit\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const nlohmann::json before = ReadJson(dir / "before.json")["field"]["probes"];
    const nlohmann::json after = ReadJson(dir / "after.json")["field"]["probes"];
    ASSERT_EQ(before.size(), after.size());
    // Collects the distinct headings of the ploughed (red) texels. Without this the comparison
    // could pass on a band that had one heading throughout, such as 0 before and 0 after.
    std::set<double> headings;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i]["heading"], before[i]["heading"]) << before[i]["point"];
        EXPECT_EQ(after[i]["state"], before[i]["state"]) << before[i]["point"];
        if (before[i]["state"] == nlohmann::json::array({1.0, 0.0, 0.0, 1.0}))
            headings.insert(before[i]["heading"].get<double>());
    }
    EXPECT_GE(headings.size(), 3u) << "ploughed along the curve in several headings";
    EXPECT_GT(*headings.rbegin(), 45.0) << "turned well away from north";
}

} // namespace
