// Faults a player meets on the farm, played end to end through the headless farm binary.
#include "FarmRun.h"

#include <cmath>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

class FarmPlay : public FarmScript {};

// From where the player stands at the start, straight ahead is the small tractor's rear wheel.
TEST_F(FarmPlay, WalkingIntoATractorWheelDoesNotThrowThePlayer) {
    FarmResult r = Play("frames 1\n" + D("start") + "joystick 0 1\nwait 2.5\n" + D("walked"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json start = Dump("start"), walked = Dump("walked");
    ASSERT_TRUE(start["player"].is_object() && walked["player"].is_object()) << r.output;
    // Walking pace is about 3.3 m/s; a metre of margin for the start and the contact.
    const double seconds = walked["time"]["seconds"].get<double>() - start["time"]["seconds"].get<double>();
    EXPECT_LT(Horizontal(start["player"]["position"], walked["player"]["position"]), 3.4 * seconds + 1.0);
    EXPECT_LT(std::fabs(walked["player"]["position"][1].get<double>() -
                        start["player"]["position"][1].get<double>()),
              1.0);
}

// The physics wheels are rays, so the tyres carry guards of their own: walking side-on into the small
// tractor's left rear tyre (outer face at x = -0.99) stops the player at the tyre, not at the body.
TEST_F(FarmPlay, APlayerWalkingIntoATyreStopsAtItsFace) {
    FarmResult r = Play("place Player -3.5 4.1 -0.7 90\nwait 0.5\njoystick 0 1\nwait 3\n" + D("atTyre"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json atTyre = Dump("atTyre");
    ASSERT_TRUE(atTyre["player"].is_object()) << r.output;
    const double x = atTyre["player"]["position"][0].get<double>();
    EXPECT_LT(x, -1.1) << "the player walked into the tyre";
    EXPECT_GT(x, -1.6) << "the player never reached the tyre";
}

// Behind the pause menu the keys are as dead as a finger: the throttle, the vehicle change and the
// get-out key do nothing, and the tractor stands where it was after resuming.
TEST_F(FarmPlay, KeysDoNothingBehindThePauseMenu) {
    FarmResult r = Play("frames 2\n"
                        "tap enterTractorButton\n"
                        "wait 1\n" +
                        D("driving") +
                        "key Escape\n"
                        "keydown W\n"
                        "wait 1\n"
                        "keyup W\n"
                        "key Tab\n"
                        "key E\n" +
                        D("paused") +
                        "key Escape\n"
                        "wait 3\n" +
                        D("resumed"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json driving = Dump("driving"), paused = Dump("paused"), resumed = Dump("resumed");
    ASSERT_TRUE(driving.is_object() && paused.is_object() && resumed.is_object()) << r.output;
    EXPECT_TRUE(paused["ui"]["pauseMenu"]["active"].get<bool>());
    for (const json* d : {&paused, &resumed}) {
        EXPECT_EQ((*d)["walking"], false);
        EXPECT_EQ((*d)["activeVehicle"], 0);
        EXPECT_EQ((*d)["ui"]["accelerateSlider"]["value"].get<double>(), 0.0);
    }
    EXPECT_FALSE(resumed["ui"]["pauseMenu"]["active"].get<bool>());
    EXPECT_LT(Horizontal(driving["vehicles"][0]["position"], resumed["vehicles"][0]["position"]), 0.2);
    EXPECT_LT(resumed["vehicles"][0]["speed"].get<double>(), 0.1);
}

// A held button shows it: the get-in caption is turquoise (0, 207, 255) while the finger is down and white
// again once it lifts; the frame-rate read-out in the corner has settled on the fixed step's 60.
TEST_F(FarmPlay, AHeldButtonTurnsTurquoiseUntilReleased) {
    FarmResult r = Play("wait 1\n"
                        "press enterTractorButton\n" +
                        D("held") +
                        "release enterTractorButton\n"
                        "frames 1\n" +
                        D("released"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json held = Dump("held"), released = Dump("released");
    ASSERT_TRUE(held.is_object() && released.is_object()) << r.output;
    EXPECT_EQ(held["ui"]["text_GetIn"]["color"], json::parse("[0.0, 0.8118, 1.0, 1.0]"));
    EXPECT_EQ(released["ui"]["text_GetIn"]["color"], json::parse("[1.0, 1.0, 1.0, 1.0]"));
    EXPECT_EQ(released["walking"], false) << "the release still gets the player in";
    EXPECT_EQ(held["ui"]["fpsText"]["text"], "60");
}

// The farm ends at a fence a little inside the terrain's edge (246 m from the middle). A tractor driven
// at it stops there; what is put below the ground comes back on it, inside the fence.
TEST_F(FarmPlay, TheFarmHasAnEdgeNothingPasses) {
    FarmResult r = Play("frames 2\n"
                        "tap enterTractorButton\n"
                        // Below the hills by the north fence: it is put back on the ground there.
                        "place SmallTractor 0 -40 225 0\n"
                        "wait 1\n" +
                        D("putBack") +
                        "slider accelerateSlider 1\n"
                        "wait 12\n" +
                        D("atFence") +
                        // Off the world's east edge, far below it.
                        "tap exitTractorButton\n"
                        "frames 2\n"
                        "place Player 300 -40 10 0\n"
                        "wait 0.5\n" +
                        D("caught"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json caught = Dump("caught"), putBack = Dump("putBack"), atFence = Dump("atFence");
    ASSERT_TRUE(caught.is_object() && putBack.is_object() && atFence.is_object()) << r.output;

    const json& player = caught["player"]["position"];
    EXPECT_LT(player[0].get<double>(), 246.0);
    EXPECT_GT(player[0].get<double>(), 230.0);
    EXPECT_GT(player[1].get<double>(), 4.0) << "on the ground, not under it";

    const json& placed = putBack["vehicles"][0];
    EXPECT_GT(placed["position"][1].get<double>(), 4.0);
    EXPECT_NEAR(placed["position"][2].get<double>(), 225.0, 0.5);

    const json& stopped = atFence["vehicles"][0];
    EXPECT_TRUE(stopped["entered"].get<bool>());
    EXPECT_GT(stopped["position"][2].get<double>(), 238.0) << "it drove up to the fence";
    EXPECT_LT(stopped["position"][2].get<double>(), 246.0);
    EXPECT_GT(stopped["position"][1].get<double>(), 4.0);
    EXPECT_LT(stopped["speed"].get<double>(), 0.5);
    EXPECT_EQ(atFence["ui"]["kphText"]["text"], "00");
}

} // namespace
