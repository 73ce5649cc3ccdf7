// The front door end to end: the farm binary opens on the main menu; its buttons load the farm and the
// missions through the loading screen; a mission opens paused under its introduction and runs once the
// introduction is through; reaching the goal completes it and the completion panel leads home; a
// settings change is stored and still there on the next start.
#include "FarmRun.h"

#include <fstream>
#include <sstream>

using namespace farmtest;

namespace {

// GoogleTest builds a new fixture for each test, so each gets its own folder for scripts, dumps
// and stored preferences, and nothing carries over between tests. Two runs inside one test share
// the folder, which the settings test depends on.
class MenuScript : public ::testing::Test {
protected:
    // Headless from the default scene (no --scene): the main menu.
    FarmResult Play(const std::string& script, const std::string& file = "menu.txt",
                    const std::string& extra = "") {
        const std::string path = dir.Write(file, script);
        // The extra arguments go last and unquoted, so a caller passing a path there has to quote
        // it first.
        return RunFarm("--headless --data-dir " + Quote(dir.path().string()) + " --script " + Quote(path) +
                       " " + extra);
    }
    // The trailing newline lets a dump be joined between other script lines; a piece placed before
    // it must end in a newline of its own. Dump(name) reads back the same path, so it makes sense
    // only after the run has ended.
    std::string D(const std::string& name) const { return "dump " + dir / (name + ".json") + "\n"; }
    nlohmann::json Dump(const std::string& name) const { return ReadJson(dir / (name + ".json")); }
    // Asking contains first matters because operator[] on a const json with a missing key is
    // undefined. False therefore means either absent from the dump or present but inactive, and a
    // mistyped name also counts as not shown.
    static bool Shown(const nlohmann::json& d, const char* name) {
        return d["ui"].contains(name) && d["ui"][name]["active"].get<bool>();
    }
    TempFolder dir;
};

TEST_F(MenuScript, OpensOnTheMenuAndTheFarmButtonLoadsTheFarmBehindTheLoadingPanel) {
    // The "loading" dump comes a single frame after the tap, to catch the state between the two
    // scenes. The wait of 10 then leaves time for the farm to finish before "farm" is taken.
    FarmResult r = Play("frames 2\n" + D("menu") + "tap farmButton\nframes 1\n" + D("loading") + "wait 10\n" +
                        D("farm"));
    // ASSERT stops the test here, so a failed run reports the program's output instead of a string
    // of errors from dumps that were not written.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json menu = Dump("menu");
    ASSERT_TRUE(menu.is_object()) << r.output;
    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_EQ(menu["sceneIndex"], 0);
    EXPECT_EQ(menu["timeScale"], 1.0);
    for (const char* name : {"farmButton", "missionsButton", "settingsButton", "webButton", "quitButton"})
        EXPECT_TRUE(Shown(menu, name)) << name;
    for (const char* name : {"missionsPanel", "settingsPanel", "LoadingScreenPanel"})
        EXPECT_FALSE(Shown(menu, name)) << name;
    EXPECT_EQ(menu["ui"]["text_FreeFarm"]["text"], "Free Farm") << "the captions are localized";
    EXPECT_FALSE(menu["settings"]["settingsPanel"].get<bool>());
    EXPECT_FALSE(menu["settings"]["missionsPanel"].get<bool>());

    const nlohmann::json loading = Dump("loading");
    EXPECT_EQ(loading["scene"], "MainMenu") << "the menu stays while the farm builds";
    EXPECT_TRUE(loading["loading"].get<bool>());
    EXPECT_TRUE(Shown(loading, "LoadingScreenPanel"));
    EXPECT_EQ(loading["ui"]["loadingText"]["text"], "Loading...");

    const nlohmann::json farm = Dump("farm");
    EXPECT_EQ(farm["scene"], "Farming");
    EXPECT_FALSE(farm["loading"].get<bool>());
    EXPECT_EQ(farm["timeScale"], 1.0) << "the free farm runs at once";
    EXPECT_TRUE(farm["walking"].get<bool>());
    EXPECT_TRUE(farm["settings"].is_null()) << "the settings belong to the menu";
}

TEST_F(MenuScript, AMissionOpensPausedRunsAfterItsIntroductionAndLeadsHomeWhenDone) {
    // The introduction has three texts: "intro" holds the first, "second" the next, and the third
    // Next closes the panel before "running". Frames and taps must work while the time scale is 0,
    // since the whole introduction is tapped through in that state. The goal is reached by placing
    // the tractor on its mark, not by driving it there.
    const std::string script =
        "frames 2\ntap missionsButton\nframes 1\n" + D("list") + "tap mission1Button\nwait 10\n" +
        D("intro") + "tap dialogueNextButton\nframes 1\n" + D("second") +
        "tap dialogueNextButton\nframes 1\ntap dialogueNextButton\nframes 1\n" + D("running") + "wait 15\n" +
        D("later") +
        // In the small tractor, moved onto the mark by the barn.
        "tap enterTractorButton\nframes 5\nplace SmallTractor -16 4.3 10 270\nframes 5\n" + D("done") +
        "wait 2\n" + D("closing") + "tap completedHomeButton\nwait 10\n" + D("home");
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const nlohmann::json list = Dump("list");
    ASSERT_TRUE(list.is_object()) << r.output;
    EXPECT_TRUE(Shown(list, "missionsPanel"));
    EXPECT_TRUE(list["settings"]["missionsPanel"].get<bool>());
    EXPECT_EQ(list["ui"]["text_mission1Name"]["text"], "1. To the Barn");

    const nlohmann::json intro = Dump("intro");
    EXPECT_EQ(intro["scene"], "Mission1");
    EXPECT_EQ(intro["sceneIndex"], 1);
    EXPECT_EQ(intro["timeScale"], 0.0) << "a mission waits for its introduction";
    EXPECT_TRUE(Shown(intro, "dialoguePanel"));
    EXPECT_TRUE(intro["mission"]["dialoguePanel"].get<bool>());
    EXPECT_FALSE(intro["mission"]["completed"].get<bool>());
    EXPECT_EQ(intro["ui"]["dialogueText"]["text"], "Welcome to the farm! Your first job is an easy one.");
    EXPECT_TRUE(Shown(intro, "missionGoalBox"));
    EXPECT_EQ(Dump("second")["ui"]["dialogueText"]["text"],
              "The small tractor stands in the middle of the yard. Walk up to it and get in.");

    const nlohmann::json running = Dump("running");
    EXPECT_FALSE(Shown(running, "dialoguePanel")) << "the third Next ends the introduction";
    EXPECT_EQ(running["timeScale"], 1.0);
    const nlohmann::json later = Dump("later");
    // Clock times become minutes so that an hour change does not matter: 8:59 to 9:00 is 540 - 539
    // = 1. Both dumps have to fall on the same game day, as a step over midnight would give a
    // negative difference.
    const int before = running["clock"]["hours"].get<int>() * 60 + running["clock"]["minutes"].get<int>();
    const int after = later["clock"]["hours"].get<int>() * 60 + later["clock"]["minutes"].get<int>();
    EXPECT_GE(after - before, 1) << "the game clock runs once the introduction is through";
    EXPECT_EQ(later["ui"]["dialogueText"]["text"], "Well done! The tractor is in front of the barn.")
        << "the first closing text waits in the hidden panel";

    const nlohmann::json done = Dump("done");
    EXPECT_FALSE(done["walking"].get<bool>());
    // The vehicles are printed on failure to show where the tractor stood when the goal was not
    // met.
    EXPECT_TRUE(done["mission"]["completed"].get<bool>()) << done["vehicles"].dump();
    // Completion stops time again, so the home button has to answer at time scale 0.
    EXPECT_EQ(done["timeScale"], 0.0);
    EXPECT_TRUE(Shown(done, "levelCompletedPanel"));
    EXPECT_TRUE(Shown(done, "missionCompletedPanel"));
    EXPECT_TRUE(Shown(done, "completedHomeButton"));
    EXPECT_TRUE(Shown(done, "dialoguePanel")) << "the closing words come back with the panel";
    EXPECT_EQ(done["ui"]["dialogueText"]["text"], "Well done! The tractor is in front of the barn.");

    const nlohmann::json home = Dump("home");
    EXPECT_EQ(home["scene"], "MainMenu");
    // The mission was left with time stopped; the menu must not inherit that 0.
    EXPECT_EQ(home["timeScale"], 1.0);
}

TEST_F(MenuScript, TheSecondMissionButtonLoadsTheSecondMission) {
    // All three Next taps are needed before the tractor is placed. With the introduction still
    // open the game would be paused, and an uncompleted mission would prove nothing about the
    // goal.
    FarmResult r =
        Play("frames 2\ntap missionsButton\nframes 1\ntap mission2Button\nwait 10\n" + D("m2") +
             // The small tractor driven onto the field's mark is not the goal.
             "tap dialogueNextButton\nframes 1\ntap dialogueNextButton\nframes 1\ntap dialogueNextButton\n"
             "frames 2\ntap enterTractorButton\nframes 5\nplace SmallTractor 40 4.3 0 90\nframes 5\n" +
             D("wrong"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json m2 = Dump("m2");
    EXPECT_EQ(m2["scene"], "Mission2");
    EXPECT_EQ(m2["sceneIndex"], 2);
    EXPECT_EQ(m2["ui"]["dialogueText"]["text"],
              "The field lies past the yard, at the end of the fenced lane.");
    const nlohmann::json wrong = Dump("wrong");
    // Index 0 is the small tractor, entered by the first tap; this shows that the player really
    // sat in the vehicle placed on the mark.
    EXPECT_EQ(wrong["activeVehicle"], 0);
    EXPECT_FALSE(wrong["mission"]["completed"].get<bool>()) << "mission 2 asks for the large tractor";
    // Still running, so the goal was not held back by a pause.
    EXPECT_EQ(wrong["timeScale"], 1.0);
}

TEST_F(MenuScript, ASettingsChangeIsShownStoredAndKeptForTheNextStart) {
    FarmResult first = Play("frames 2\n" + D("before") + "tap settingsButton\nframes 1\n" + D("open") +
                                "tap graphicsNext\nframes 1\ntap soundLevelPrevious\nframes 1\n" +
                                D("changed") + "tap closeSettingsButton\nframes 1\n" + D("closed"),
                            "first.txt");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json before = Dump("before");
    ASSERT_TRUE(before["settings"].is_object()) << first.output;
    // Nothing has been stored in this test's folder yet, so 3 and 5 are the starting values that
    // the two taps below move by one step each.
    EXPECT_EQ(before["settings"]["graphicProfile"], 3);
    EXPECT_EQ(before["settings"]["soundLevel"], 5);
    EXPECT_TRUE(Dump("open")["settings"]["settingsPanel"].get<bool>());
    EXPECT_EQ(Dump("open")["ui"]["graphicsValue"]["text"], "Medium");
    EXPECT_EQ(Dump("open")["ui"]["soundLevelValue"]["text"], "%50");

    const nlohmann::json changed = Dump("changed");
    EXPECT_EQ(changed["settings"]["graphicProfile"], 4);
    EXPECT_EQ(changed["settings"]["soundLevel"], 4);
    EXPECT_EQ(changed["ui"]["graphicsValue"]["text"], "High");
    EXPECT_EQ(changed["ui"]["soundLevelValue"]["text"], "%40");
    // Level 4 gives 4 / 10 = 0.4, matching the caption %40. The tolerance absorbs rounding, as 0.4
    // has no exact binary form.
    EXPECT_NEAR(changed["audio"]["masterVolume"].get<double>(), 0.4, 1e-4);
    EXPECT_FALSE(Dump("closed")["settings"]["settingsPanel"].get<bool>());

    // Read after the run has ended. If the file cannot be opened the text stays empty, the search
    // finds nothing and the check fails.
    std::ifstream prefs(dir / "preferences.txt");
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_NE(text.str().find("graphicProfile=4"), std::string::npos) << text.str();

    // A new process on the same folder, so the changed values can come only from what the first
    // run stored. The new dump name keeps the first run's results from being read by mistake.
    FarmResult second = Play("frames 2\ntap settingsButton\nframes 1\n" + D("again"), "second.txt");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json again = Dump("again");
    EXPECT_EQ(again["settings"]["graphicProfile"], 4);
    EXPECT_EQ(again["settings"]["soundLevel"], 4);
    EXPECT_EQ(again["ui"]["graphicsValue"]["text"], "High");
    EXPECT_NEAR(again["audio"]["masterVolume"].get<double>(), 0.4, 1e-4) << "applied before the panel opens";
}

TEST_F(MenuScript, EscapeClosesTheOpenPanel) {
    // The checks see just the closed state after Escape; that these same taps open the panels is
    // asserted in the mission and settings tests above.
    FarmResult r = Play("frames 2\ntap missionsButton\nframes 1\nkey Escape\nframes 1\n" + D("missions") +
                        "tap settingsButton\nframes 1\nkey Escape\nframes 1\n" + D("settings"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(Dump("missions")["settings"]["missionsPanel"].get<bool>());
    EXPECT_FALSE(Dump("settings")["settings"]["settingsPanel"].get<bool>());
    EXPECT_EQ(Dump("settings")["scene"], "MainMenu");
}

TEST_F(MenuScript, TheSceneListPutsTheMenuFirstAndTheMissionsAtTheirNumbers) {
    // All the runs below share this script, and so one dump path.
    const std::string script = dir.Write("look.txt", "frames 2\n" + D("scene"));
    struct Case {
        const char* arg;
        const char* name;
        int index;
    };
    // The first two cases pick the scene by number, the others by name. A mission's index equals
    // its number because the menu holds 0; a scene inserted ahead of others would shift the
    // indices expected here.
    for (const Case& c : {Case{"0", "MainMenu", 0}, Case{"1", "Mission1", 1}, Case{"Mission2", "Mission2", 2},
                          Case{"Mission3", "Mission3", 3}, Case{"Farming", "Farming", 4},
                          Case{"core-demo", "core-demo", 5}}) {
        // Without this, a run that wrote no dump would be judged by the previous scene's. Removing
        // a file that does not exist, as on the first pass, is not an error.
        std::filesystem::remove(dir / "scene.json");
        FarmResult r = RunFarm("--headless --scene " + std::string(c.arg) + " --data-dir " +
                               Quote(dir.path().string()) + " --script " + Quote(script));
        // A failed run ends the loop and leaves the remaining scenes untried, while a wrong name
        // or index below is reported and the loop goes on.
        ASSERT_EQ(r.exitCode, 0) << c.arg << "\n" << r.output;
        const nlohmann::json d = Dump("scene");
        EXPECT_EQ(d["scene"], c.name) << c.arg;
        EXPECT_EQ(d["sceneIndex"], c.index) << c.arg;
    }
}

} // namespace
