// The pause menu in the running farm: the back key freezes the game and brings it back, the time-speed
// slider runs the clock at two game minutes a second, and the save button keeps the clock for the next
// start, or says it could not.
#include "FarmRun.h"

using namespace farmtest;

namespace {

class PauseScript : public ::testing::Test {
protected:
    // The farm, headless and in English, with this test's folder for its data and dumps.
    FarmResult Play(const std::string& script, const std::string& file = "play.txt") {
        const std::string path = dir.Write(file, script);
        return RunFarm("--headless --scene Farming --lang en --data-dir " + Quote(data()) + " --script " +
                           Quote(path),
                       "timeout 300");
    }
    std::string data() const { return dir / "data"; }
    std::string D(const std::string& name) const { return "dump " + dir / (name + ".json") + "\n"; }
    nlohmann::json Dump(const std::string& name) const { return ReadJson(dir / (name + ".json")); }
    static int Minutes(const nlohmann::json& d) {
        const nlohmann::json& c = d["clock"];
        return (c["days"].get<int>() * 24 + c["hours"].get<int>()) * 60 + c["minutes"].get<int>();
    }
    void SetUp() override { std::filesystem::create_directories(data()); }
    TempFolder dir;
};

// Paused, five real seconds at the fastest speed pass without a game minute; resumed, 30 seconds are an
// hour of game time.
TEST_F(PauseScript, TheBackKeyPausesTheSliderSpeedsTheClockAndTheBackKeyResumes) {
    FarmResult r = Play("frames 2\n" + D("playing") +
                        "key Escape\n"
                        "slider timeSpeedChanger 6\n" +
                        D("paused") + "wait 5\n" + D("stillPaused") + "key Escape\n" + D("resumed") +
                        "wait 30\n" + D("later"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json playing = Dump("playing"), paused = Dump("paused"), still = Dump("stillPaused"),
                         resumed = Dump("resumed"), later = Dump("later");
    ASSERT_TRUE(playing.is_object() && paused.is_object() && still.is_object() && resumed.is_object() &&
                later.is_object())
        << r.output;

    EXPECT_FALSE(playing["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_EQ(playing["ui"]["timeMultiplierText"]["text"], "x 5") << "the slider starts at the clock's speed";
    EXPECT_EQ(playing["ui"]["timeSpeedChanger"]["value"], 2.0);
    EXPECT_EQ(playing["clock"]["timeMultiplier"], 12.0);

    for (const nlohmann::json* d : {&paused, &still}) {
        EXPECT_TRUE((*d)["ui"]["pauseMenu"]["active"].get<bool>());
        EXPECT_TRUE((*d)["ui"]["mapImage"]["active"].get<bool>());
        EXPECT_TRUE((*d)["ui"]["playerIcon"]["active"].get<bool>());
        EXPECT_EQ((*d)["timeScale"], 0.0);
        EXPECT_EQ((*d)["audio"]["masterVolume"], 0.0);
        EXPECT_EQ((*d)["ui"]["timeMultiplierText"]["text"], "x 120");
        EXPECT_EQ((*d)["clock"]["timeMultiplier"], 0.5);
    }
    EXPECT_EQ(Minutes(still), Minutes(playing)) << "no game minute passes while paused";
    EXPECT_NE(still["ui"]["playerIcon"]["color"][3], paused["ui"]["playerIcon"]["color"][3])
        << "the icon blinks while paused";

    EXPECT_FALSE(resumed["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["audio"]["masterVolume"], 0.5);
    EXPECT_EQ(Minutes(later) - Minutes(resumed), 60) << "half a second a game minute";
}

TEST_F(PauseScript, TheSaveButtonKeepsTheClockForTheNextStart) {
    FarmResult first = Play("wait 40\n"
                            "key Escape\n"
                            "tap saveButton\n" +
                                D("saved") + "quit\n",
                            "first.txt");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("Toast: Game saved"), std::string::npos) << first.output;
    const nlohmann::json saved = Dump("saved");
    ASSERT_TRUE(saved.is_object()) << first.output;
    EXPECT_EQ(Minutes(saved), 6 * 60 + 33) << "a fresh farm opens at 06:30, 12 s a game minute";

    FarmResult second = Play("frames 1\n" + D("restarted") + "quit\n", "second.txt");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json restarted = Dump("restarted");
    ASSERT_TRUE(restarted.is_object()) << second.output;
    EXPECT_EQ(Minutes(restarted), Minutes(saved));
    EXPECT_EQ(restarted["ui"]["clock"]["text"], "06:33");
}

// The data folder's place is taken by a file, so nothing can be saved there (a folder in the preference
// file's place no longer does it: that is moved aside as a file that cannot be read): the button says
// the save failed, and the script's save command, the same action, ends the run with the reason instead
// of going on as if it had saved.
TEST_F(PauseScript, ASaveThatCannotBeWrittenIsReportedNotClaimed) {
    std::filesystem::remove_all(data());
    dir.Write("data", "not a folder");
    FarmResult button = Play("frames 2\nkey Escape\ntap saveButton\nquit\n", "button.txt");
    EXPECT_EQ(button.exitCode, 0) << button.output;
    EXPECT_NE(button.output.find("Toast: The game could not be saved"), std::string::npos) << button.output;
    EXPECT_EQ(button.output.find("Toast: Game saved"), std::string::npos) << button.output;

    FarmResult command = Play("frames 2\nsave\nquit\n", "command.txt");
    EXPECT_NE(command.exitCode, 0) << command.output;
    EXPECT_NE(command.output.find("command.txt:2: save: the game could not be saved"), std::string::npos)
        << command.output;
}

// The main-menu button leaves the paused farm for the first scene of the list through the loading
// screen, with time running again.
TEST_F(PauseScript, TheMainMenuButtonLoadsTheFirstScene) {
    FarmResult r = Play("frames 2\n"
                        "key Escape\n"
                        "tap homeButton\n" +
                        D("leaving") + "wait 5\n" + D("left"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json leaving = Dump("leaving"), left = Dump("left");
    ASSERT_TRUE(leaving.is_object() && left.is_object()) << r.output;
    EXPECT_EQ(leaving["scene"], "Farming");
    EXPECT_TRUE(leaving["ui"]["LoadingScreenPanel"]["active"].get<bool>());
    EXPECT_EQ(leaving["timeScale"], 1.0);
    EXPECT_EQ(left["sceneIndex"], 0);
    EXPECT_NE(left["scene"], "Farming");
}

} // namespace
