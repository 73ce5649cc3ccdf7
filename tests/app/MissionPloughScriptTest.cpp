// The ploughing mission played through the farm binary: opened by its scene name, its introduction
// tapped through, the small tractor backed onto the plough in the headland gap south of field 1, the
// plough lowered and driven north over the marked strip until the goal holds. The dump's mission
// section reads the goal's kind and the ploughed share along the way.
#include "FarmRun.h"

#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

class MissionPlough : public FarmScript {
protected:
    FarmResult PlayMission(const std::string& script) {
        const std::string path = dir.Write("mission.txt", script);
        return RunFarm("--headless --scene Mission3 --data-dir " + Quote(dir.path().string()) + " --script " +
                       Quote(path));
    }
};

TEST_F(MissionPlough, PloughingTheMarkedStripCompletesTheMission) {
    const std::string script = "frames 3\n" + D("intro") +
                               "tap dialogueNextButton\nframes 1\ntap dialogueNextButton\nframes 1\n"
                               "tap dialogueNextButton\nframes 20\n" +
                               D("running") +
                               // The strip runs north from field 1's edge (z -50) at x 49 ... 51.
                               "tap enterTractorButton\n"
                               "place Plough 50 4 -59 0\n"
                               "place SmallTractor 50 4.05 -57 0\n"
                               "wait 1.5\ntap attachButton\nwait 2\ntap workButton\nwait 3\n"
                               "keydown W\nwait 6\n" +
                               D("onTheWay") + "wait 6\n" + D("done") + "keyup W\nwait 1\n" + D("after");
    FarmResult r = PlayMission(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json intro = Dump("intro");
    ASSERT_TRUE(intro.is_object()) << r.output;
    EXPECT_EQ(intro["scene"], "Mission3");
    EXPECT_EQ(intro["timeScale"], 0.0);
    EXPECT_TRUE(intro["mission"]["dialoguePanel"].get<bool>());
    EXPECT_EQ(intro["mission"]["goal"], "plough");
    EXPECT_NEAR(intro["mission"]["requiredShare"].get<double>(), 0.6, 1e-6);

    const json running = Dump("running");
    EXPECT_FALSE(running["mission"]["dialoguePanel"].get<bool>());
    EXPECT_EQ(running["mission"]["progress"], 0.0) << "the mission's own field starts unploughed";
    EXPECT_EQ(running["ui"]["text_mission3Goal"]["text"], "Ploughed 0 % of 60 % of the marked strip");

    const json onTheWay = Dump("onTheWay");
    EXPECT_FALSE(onTheWay["mission"]["completed"].get<bool>()) << "the plough has not reached the strip";
    EXPECT_EQ(Named(onTheWay["implements"], "Plough")["working"], true);

    const json done = Dump("done");
    EXPECT_TRUE(done["mission"]["completed"].get<bool>()) << done["mission"].dump();
    EXPECT_GE(done["mission"]["progress"].get<double>(), 0.6);
    EXPECT_EQ(done["timeScale"], 0.0) << "the end holds the game";
    EXPECT_TRUE(done["mission"]["dialoguePanel"].get<bool>()) << "the closing words come back";
    EXPECT_EQ(done["ui"]["dialogueText"]["text"], "Well ploughed! The strip is ready for the seed.");
    const std::string line = done["ui"]["text_mission3Goal"]["text"];
    EXPECT_TRUE(line.starts_with("Ploughed ") && line.ends_with(" % of 60 % of the marked strip")) << line;

    EXPECT_EQ(Dump("after")["mission"]["progress"], done["mission"]["progress"]) << "counted no further";
}

// The completion panel's Retry opens the same mission from its introduction on a fresh field, and the
// missions list marks the finished mission done, after a restart too, and no other.
TEST_F(MissionPlough, RetryStartsItAgainAndTheListMarksItDone) {
    const std::string plough =
        "frames 3\ntap dialogueNextButton\nframes 1\ntap dialogueNextButton\nframes 1\n"
        "tap dialogueNextButton\nframes 2\ntap enterTractorButton\n"
        "place Plough 50 4 -59 0\nplace SmallTractor 50 4.05 -57 0\n"
        "wait 1.5\ntap attachButton\nwait 2\ntap workButton\nwait 3\nkeydown W\nwait 12\n"
        "keyup W\n" +
        D("done") + "tap completedRetryButton\nwait 10\n" + D("again");
    FarmResult r = PlayMission(plough);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(Dump("done")["mission"]["completed"].get<bool>()) << r.output;
    const json again = Dump("again");
    EXPECT_EQ(again["scene"], "Mission3");
    EXPECT_FALSE(again["mission"]["completed"].get<bool>());
    EXPECT_TRUE(again["mission"]["dialoguePanel"].get<bool>()) << "from its introduction";
    EXPECT_EQ(again["timeScale"], 0.0);
    EXPECT_EQ(again["mission"]["progress"], 0.0) << "on the mission's own field again";

    // The menu, in a second run on the same data folder.
    const std::string look = dir.Write("menu.txt", "frames 2\ntap missionsButton\nframes 1\n" + D("list"));
    FarmResult m = RunFarm("--headless --scene MainMenu --data-dir " + Quote(dir.path().string()) +
                           " --script " + Quote(look));
    ASSERT_EQ(m.exitCode, 0) << m.output;
    const json list = Dump("list");
    EXPECT_EQ(list["ui"]["mission3Done"]["text"], "done") << list["ui"].dump();
    EXPECT_FALSE(list["ui"].contains("mission1Done"));
    EXPECT_FALSE(list["ui"].contains("mission2Done"));
    EXPECT_EQ(list["settings"]["missionsDone"], 4);
}

// Next mission loads the mission after this one; the last mission offers none.
TEST_F(MissionPlough, NextMissionLoadsTheFollowingOne) {
    const std::string path = dir.Write(
        "first.txt", "frames 3\ntap dialogueNextButton\nframes 1\ntap dialogueNextButton\nframes 1\n"
                     "tap dialogueNextButton\nframes 2\ntap enterTractorButton\nframes 5\n"
                     "place SmallTractor -16 4.3 10 270\nframes 5\n" +
                         D("first") + "tap completedNextButton\nwait 10\n" + D("second"));
    FarmResult r = RunFarm("--headless --scene Mission1 --data-dir " + Quote(dir.path().string()) +
                           " --script " + Quote(path));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(Dump("first")["mission"]["completed"].get<bool>()) << r.output;
    const json second = Dump("second");
    EXPECT_EQ(second["scene"], "Mission2");
    EXPECT_TRUE(second["mission"]["dialoguePanel"].get<bool>());
    EXPECT_EQ(second["mission"]["goal"], "drive");
}

} // namespace
