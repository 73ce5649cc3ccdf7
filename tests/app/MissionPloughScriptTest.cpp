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

} // namespace
