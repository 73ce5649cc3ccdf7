// The pause menu in the running farm: the back key freezes the game and brings it back, the time-speed
// slider runs the clock at two game minutes a second, and the save button keeps the clock for the next
// start, or says it could not; restart asks, then loads the scene again from its start; in a mission
// the back key leaves its panels standing and its clock is its own.
#include "FarmRun.h"

using namespace farmtest;

namespace {

class PauseScript : public ::testing::Test {
protected:
    // The farm, headless and in English, with this test's folder for its data and dumps.
    FarmResult Play(const std::string& script, const std::string& file = "play.txt",
                    const std::string& scene = "Farming") {
        const std::string path = dir.Write(file, script);
        return RunFarm("--headless --scene " + scene + " --lang en --data-dir " + Quote(data()) +
                           " --script " + Quote(path),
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

// Restart asks first; cancelled, the farm plays on as it was. Confirmed, the farm loads again through
// the loading screen and opens as a fresh start would: at the clock last saved (06:33), not at the
// minutes played since.
TEST_F(PauseScript, TheRestartButtonAsksThenStartsTheFarmAgainFromItsLastSave) {
    FarmResult r =
        Play("wait 40\nkey Escape\ntap saveButton\nkey Escape\nwait 40\nkey Escape\n"
             "tap restartButton\nframes 1\n" +
             D("asked") + "tap restartCancelButton\n" + D("cancelled") +
             "tap restartButton\ntap restartConfirmButton\n" + D("leaving") + "wait 5\n" + D("restarted"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json asked = Dump("asked"), cancelled = Dump("cancelled"), leaving = Dump("leaving"),
                         restarted = Dump("restarted");
    ASSERT_TRUE(asked.is_object() && cancelled.is_object() && leaving.is_object() && restarted.is_object())
        << r.output;
    EXPECT_TRUE(asked["ui"]["restartQuestion"]["active"].get<bool>());
    EXPECT_EQ(asked["ui"]["text_RestartQuestion"]["text"], "Start again? Everything not saved is lost.");
    EXPECT_EQ(asked["timeScale"], 0.0);
    const int played = Minutes(asked);
    EXPECT_EQ(played, 6 * 60 + 36);

    EXPECT_FALSE(cancelled["ui"]["restartQuestion"]["active"].get<bool>());
    EXPECT_TRUE(cancelled["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_EQ(cancelled["scene"], "Farming");
    EXPECT_EQ(Minutes(cancelled), played) << "cancelled, nothing is lost";

    EXPECT_TRUE(leaving["ui"]["LoadingScreenPanel"]["active"].get<bool>());
    EXPECT_EQ(restarted["scene"], "Farming");
    EXPECT_FALSE(restarted["ui"]["LoadingScreenPanel"]["active"].get<bool>()) << "a new scene";
    EXPECT_FALSE(restarted["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_EQ(restarted["timeScale"], 1.0);
    EXPECT_TRUE(restarted["walking"].get<bool>());
    EXPECT_LE(Minutes(restarted) - (6 * 60 + 33), 1) << "back at the saved clock, not at " << played;
}

// A mission played after the farm was saved late in the evening: it opens in its own daylight, the back
// key neither pauses nor resumes the game under its introduction or under its end (the tractor, at full
// throttle when the goal is reached, stays where it stopped), and the farm's stored clock is untouched.
TEST_F(PauseScript, AMissionKeepsItsOwnDaylightAndTheBackKeyLeavesItsPanelsStanding) {
    dir.Write("data/preferences.txt", "# farm preferences\nDays=2\nHours=22\nMinutes=10\n");
    FarmResult r = Play("frames 2\n" + D("intro") + "key Escape\nkey Escape\nwait 5\n" + D("stillIntro") +
                            "tap dialogueNextButton\nframes 1\ntap dialogueNextButton\nframes 1\n"
                            "tap dialogueNextButton\nframes 2\ntap enterTractorButton\nframes 5\n"
                            "slider accelerateSlider 1\nplace SmallTractor -16 4.3 10 270\nframes 5\n" +
                            D("done") + "key Escape\nkey Escape\nwait 5\n" + D("stillDone") + "save\n",
                        "mission.txt", "Mission1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json intro = Dump("intro"), stillIntro = Dump("stillIntro"), done = Dump("done"),
                         stillDone = Dump("stillDone");
    ASSERT_TRUE(intro.is_object() && stillIntro.is_object() && done.is_object() && stillDone.is_object())
        << r.output;
    EXPECT_EQ(intro["scene"], "Mission1");
    EXPECT_EQ(intro["ui"]["clock"]["text"], "09:30");
    EXPECT_FALSE(intro["clock"]["isNight"].get<bool>());
    EXPECT_EQ(intro["clock"]["days"], 0);

    EXPECT_EQ(stillIntro["timeScale"], 0.0);
    EXPECT_EQ(stillIntro["time"]["seconds"], intro["time"]["seconds"]) << "the world ran under the dialogue";
    EXPECT_FALSE(stillIntro["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_TRUE(stillIntro["mission"]["dialoguePanel"].get<bool>());

    ASSERT_TRUE(done["mission"]["completed"].get<bool>()) << done["vehicles"].dump();
    EXPECT_EQ(stillDone["timeScale"], 0.0);
    EXPECT_FALSE(stillDone["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_TRUE(stillDone["ui"]["missionCompletedPanel"]["active"].get<bool>());
    EXPECT_EQ(stillDone["vehicles"].dump(), done["vehicles"].dump())
        << "the tractor drove on under the panel";

    std::ifstream prefs(dir / "data/preferences.txt");
    const std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    for (const char* line : {"Days=2", "Hours=22", "Minutes=10"})
        EXPECT_NE(stored.find(line), std::string::npos) << line << " in\n" << stored;
}

// The pause menu's save button shows on the farm and not in a mission, which keeps nothing: a mission
// played and saved by the script's save command writes no field file, and a field file left in the data
// folder (here one that would not even load) is neither read nor moved aside.
TEST_F(PauseScript, AMissionOffersNoSaveAndLeavesFieldFilesAlone) {
    FarmResult farm = Play("frames 2\nkey Escape\nframes 1\n" + D("farm") + "quit\n", "farm.txt");
    ASSERT_EQ(farm.exitCode, 0) << farm.output;
    const nlohmann::json onFarm = Dump("farm");
    ASSERT_TRUE(onFarm.is_object()) << farm.output;
    EXPECT_TRUE(onFarm["ui"]["saveButton"]["active"].get<bool>());

    const std::string stale = "not a crop map";
    dir.Write("data/Mission1BaseTerrain_Crops.png", stale);
    FarmResult r = Play("frames 2\n" + D("intro") +
                            "tap dialogueNextButton\nframes 1\ntap dialogueNextButton\nframes 1\n"
                            "tap dialogueNextButton\nframes 2\nkey Escape\nframes 1\n" +
                            D("paused") + "save\nquit\n",
                        "mission.txt", "Mission1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json intro = Dump("intro"), paused = Dump("paused");
    ASSERT_TRUE(intro.is_object() && paused.is_object()) << r.output;
    EXPECT_TRUE(paused["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_FALSE(paused["ui"]["saveButton"]["active"].get<bool>());
    EXPECT_EQ(intro["field"]["crops"]["total"], 0) << "the mission's own field has no crops";
    EXPECT_EQ(r.output.find("not loaded"), std::string::npos) << r.output;

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data()))
        if (entry.path().filename().string().starts_with("Mission")) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"Mission1BaseTerrain_Crops.png"});
    std::ifstream kept(dir / "data/Mission1BaseTerrain_Crops.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), stale);
}

// The preference file's place is taken by a folder: the button says the save failed, and the script's
// save command, the same action, ends the run with the reason instead of going on as if it had saved.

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
