// The scene controller's sections of the dump, end to end through a player's round: on foot beside the
// small tractor, driving it back to the plough, hitching and working it, pausing over it and resuming.
// Each concern of the scene controller reports in its own section (driving, hud, work, pause).
#include "FarmRun.h"

#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

// One scripted run takes five dumps in turn, and the checks read them back once it has ended.
// White stands for the untinted work icon: the walking dump must equal it, the working dump must
// differ.
const json kWhite = json::array({1.0, 1.0, 1.0, 1.0});

class FarmSections : public FarmScript {};

TEST_F(FarmSections, EachConcernReportsInItsOwnSection) {
    // Each dump shows the scene at its place in the script, so moving a step changes what later
    // checks see. Escape both pauses and resumes; its two presses must stay paired.
    FarmResult r =
        Play("frames 3\n" + D("walking") +
             "tap enterTractorButton\n"
             "place SmallTractor -15 4.05 -10 0\n"
             "wait 1.5\n" +
             D("offered") +
             "tap attachButton\n"
             "wait 1.5\n"
             "tap workButton\n"
             "frames 2\n" +
             D("working") + "key Escape\nframes 2\n" + D("paused") + "key Escape\nframes 2\n" + D("resumed"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json walking = Dump("walking");
    // Indexing a const json that is not an object throws, so a missing dump has to stop the test
    // here, with the run's output.
    ASSERT_TRUE(walking.is_object()) << r.output;
    EXPECT_EQ(walking["driving"]["walking"], true);
    EXPECT_TRUE(walking["driving"]["activeVehicle"].is_null());
    EXPECT_EQ(walking["driving"]["closestVehicle"], "SmallTractor") << "the player starts beside it";
    EXPECT_EQ(walking["driving"]["resetAccelerate"], false);
    EXPECT_EQ(walking["work"]["offered"], false);
    // Compares the whole object: a button added to this section fails here, while the single-key
    // checks further down would not notice it.
    EXPECT_EQ(walking["work"]["buttons"],
              json({{"attach", false}, {"index", false}, {"work", false}, {"changeSeed", false}}));
    EXPECT_EQ(
        walking["pause"],
        json({{"paused", false}, {"mapRoutine", false}, {"timeSpeed", 2.0}, {"timeSpeedLabel", "x 5"}}));
    EXPECT_EQ(walking["hud"]["workIcon"], kWhite);

    const json offered = Dump("offered");
    EXPECT_EQ(offered["driving"]["walking"], false);
    // Compared with the dump's top-level value, so the two must agree whatever the vehicle's index
    // is.
    EXPECT_EQ(offered["driving"]["activeVehicle"], offered["activeVehicle"]);
    EXPECT_EQ(offered["work"]["offered"], true);
    EXPECT_EQ(offered["work"]["buttons"]["attach"], true);
    // The second number follows the hitching: 1/0 while the plough is only offered, 1/1 once
    // attached.
    EXPECT_EQ(offered["hud"]["implementIndex"], "1/0");

    const json working = Dump("working");
    EXPECT_EQ(working["work"]["offered"], false) << "the press took the offer";
    EXPECT_EQ(working["work"]["working"], true);
    EXPECT_EQ(working["work"]["buttons"]["work"], true);
    EXPECT_EQ(working["work"]["buttons"]["changeSeed"], false) << "a plough sows nothing";
    EXPECT_EQ(working["hud"]["implementIndex"], "1/1");
    EXPECT_NE(working["hud"]["workIcon"], kWhite) << "the work icon is tinted while working";
    // Only the length is checked, not the speed: "07" would pass, "7" would fail.
    EXPECT_EQ(working["hud"]["kph"].get<std::string>().size(), 2u);

    const json paused = Dump("paused");
    EXPECT_EQ(paused["pause"]["paused"], true);
    EXPECT_EQ(paused["pause"]["mapRoutine"], true);
    // Read from the dump's top level, outside the pause section, so the pause must really stop the
    // clock and not just set its own flag.
    EXPECT_EQ(paused["timeScale"], 0.0);

    const json resumed = Dump("resumed");
    EXPECT_EQ(resumed["pause"]["paused"], false);
    EXPECT_EQ(resumed["pause"]["mapRoutine"], false);
    EXPECT_EQ(resumed["work"]["working"], true) << "pausing changes no work state";
}

} // namespace
