// Bad input the farm must survive: no string table (the texts show their keys, and the log names the
// missing table) and a damaged preference file (its settings fall back to their defaults).
#include "FarmRun.h"

#include <filesystem>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

// Each test gets its own TempFolder as the game's data directory, so a preference file written by
// one test can't change what another one reads.
class FarmBadInput : public ::testing::Test {
protected:
    // Runs the game headless on the Farming scene with a script that waits three frames and then
    // dumps its state to d.json in `dir`. The caller checks the exit code first, then reads that
    // dump. `extra` is appended to the command line as is, so paths in it must already be quoted.
    FarmResult Run(const std::string& extra) {
        std::string script = dir.Write("look.txt", "frames 3\ndump " + dir / "d.json" + "\n");
        return RunFarm("--headless --scene Farming --data-dir " + Quote(dir.path().string()) + " --script " +
                       Quote(script) + " " + extra);
    }
    TempFolder dir;
};

TEST_F(FarmBadInput, CaptionsComeFromTheTableOfTheLanguage) {
    struct Case {
        const char* lang;
        const char* getIn;
        const char* jump;
    };
    for (const Case& c : {Case{"en", "Get In", "Jump"}, Case{"tr", "Araca Bin", "Zıpla"}}) {
        SCOPED_TRACE(c.lang);
        FarmResult r = Run(std::string("--lang ") + c.lang);
        // A failed ASSERT leaves the whole test, so the remaining languages are not run.
        ASSERT_EQ(r.exitCode, 0) << r.output;
        json d = ReadJson(dir / "d.json");
        ASSERT_TRUE(d.is_object()) << r.output;
        EXPECT_EQ(d["language"], c.lang);
        EXPECT_EQ(d["ui"]["text_GetIn"]["text"], c.getIn);
        EXPECT_EQ(d["ui"]["text_Jump"]["text"], c.jump);
        EXPECT_EQ(r.output.find("INI file not found"), std::string::npos) << r.output;
    }
}

TEST_F(FarmBadInput, MissingStringTableLogsItsPathAndShowsTheKeys) {
    // The folder exists but holds nothing, so it is the table's lookup that fails.
    const std::string empty = dir / "no-resources";
    std::filesystem::create_directories(empty);
    FarmResult r = Run("--lang en --resources " + Quote(empty));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("INI file not found: stringtable/lang-en"), std::string::npos) << r.output;
    json d = ReadJson(dir / "d.json");
    ASSERT_TRUE(d.is_object()) << r.output;
    // The game runs on: the scene is up and every self-localizing label shows its own key.
    EXPECT_EQ(d["scene"], "Farming");
    EXPECT_EQ(d["walking"], true);
    // Each name serves twice: it finds the label in the dump and is the text that label must show.
    for (const char* key : {"text_GetIn", "text_Jump", "text_Pause", "text_HelpToggle"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(d["ui"][key]["text"], key);
    }
}

TEST_F(FarmBadInput, DamagedPreferenceFileGivesDefaults) {
    struct Case {
        const char* what;
        std::string file;
        double masterVolume; // the sound level preference (default 5) over 10
    };
    // The first case proves the file is read at all: 8 / 10 gives 0.8. Without it, the 0.5 (5 /
    // 10) of the others could also come from a file that was ignored.
    const Case cases[] = {
        {"a readable level is used", "soundLevel=8\n", 0.8},
        {"a word instead of a number", "soundLevel=loud\n", 0.5},
        {"an empty value", "soundLevel=\n", 0.5},
        {"no equals sign", "soundLevel 8\n", 0.5},
        {"binary junk", std::string("\x00\xff\xfe=\x01\n\x89PNG", 10), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("preferences.txt", c.file);
        FarmResult r = Run("");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        json d = ReadJson(dir / "d.json");
        ASSERT_TRUE(d.is_object()) << r.output;
        EXPECT_EQ(d["scene"], "Farming");
        EXPECT_NEAR(d["audio"]["masterVolume"].get<double>(), c.masterVolume, 1e-4);
    }
}

} // namespace
