// The farm played end to end through the headless farm binary: walk up to the small tractor, get in,
// drive with the accelerate slider, let it spring back and roll to a stop, steer, and climb out again.
#include "FarmRun.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

class FarmDrive : public FarmScript {};

TEST_F(FarmDrive, EnterDriveStopSteerAndLeave) {
    FarmResult r = Play("frames 2\n" + D("start") +
                        "tap enterTractorButton\n"
                        "slider accelerateSlider 1\n"
                        "wait 6\n" +
                        D("fullThrottle") +
                        // Let go below full: the slider springs back and the tractor rolls to rest.
                        "slider accelerateSlider 0.5\n"
                        "wait 8\n" +
                        D("released") +
                        "slider accelerateSlider 1\n"
                        "keydown D\n"
                        "wait 3\n"
                        "keyup D\n" +
                        D("steered") +
                        "slider accelerateSlider 0.5\n"
                        "wait 8\n"
                        "tap exitTractorButton\n"
                        "frames 2\n" +
                        D("left"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The scene starts on foot, beside the tractors, with the enter button offered.
    json start = Dump("start");
    ASSERT_TRUE(start.is_object()) << r.output;
    EXPECT_EQ(start["scene"], "Farming");
    EXPECT_EQ(start["walking"], true);
    EXPECT_TRUE(start["activeVehicle"].is_null());
    ASSERT_EQ(start["vehicles"].size(), 5u);
    EXPECT_EQ(start["vehicles"][0]["name"], "SmallTractor");
    EXPECT_EQ(start["vehicles"][1]["name"], "LargeTractor");
    EXPECT_EQ(start["vehicles"][2]["name"], "CombineHarvester");
    EXPECT_EQ(start["vehicles"][3]["name"], "ForageHarvester");
    EXPECT_EQ(start["vehicles"][4]["name"], "CrawlerTractor");
    EXPECT_TRUE(start["ui"]["enterTractorButton"]["active"].get<bool>());
    EXPECT_FALSE(start["ui"]["vehicleControlPanel"]["active"].get<bool>());
    const json startPos = start["vehicles"][0]["position"];
    const double startYaw = start["vehicles"][0]["yaw"].get<double>();

    // Full throttle for six seconds: well under way, forwards, and the read-out says so.
    json full = Dump("fullThrottle");
    ASSERT_TRUE(full.is_object());
    EXPECT_EQ(full["walking"], false);
    EXPECT_EQ(full["activeVehicle"], 0);
    EXPECT_TRUE(full["player"].is_null());
    const json& tractor = full["vehicles"][0];
    EXPECT_TRUE(tractor["entered"].get<bool>());
    EXPECT_FALSE(full["vehicles"][1]["entered"].get<bool>());
    const double speed = tractor["speed"].get<double>();
    EXPECT_GT(speed, 2.0);
    // Forward is +Z at a heading of 0; the tractor stands facing it.
    const double travelled = tractor["position"][2].get<double>() - startPos[2].get<double>();
    EXPECT_GT(travelled, 6.0);
    EXPECT_NEAR(tractor["position"][0].get<double>(), startPos[0].get<double>(), 1.0);
    // Off the field a drive dirties it 0.0004 x 0.001 a metre (and wears it a tenth of that): a trace.
    EXPECT_EQ(start["vehicles"][0]["dirt"], 0.0);
    EXPECT_NEAR(tractor["dirt"].get<double>(), travelled * 4e-7, 2e-6);
    EXPECT_LE(tractor["wear"].get<double>(), tractor["dirt"].get<double>() * 0.1 + 1e-6);
    EXPECT_EQ(full["ui"]["accelerateSlider"]["value"], 1.0); // released at full, it stays there
    const int kph = static_cast<int>(tractor["kph"].get<double>());
    EXPECT_NEAR(kph, speed * 5.1, 1.5);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d", kph);
    EXPECT_EQ(full["ui"]["kphText"]["text"], expected);
    EXPECT_EQ(full["ui"]["kphText"]["text"].get<std::string>().size(), 2u);
    EXPECT_TRUE(full["ui"]["vehicleControlPanel"]["active"].get<bool>());
    EXPECT_FALSE(full["ui"]["playerControlPanel"]["active"].get<bool>());

    // Released below full: the slider is back at 0 and the tractor has come to rest.
    json released = Dump("released");
    ASSERT_TRUE(released.is_object());
    EXPECT_EQ(released["ui"]["accelerateSlider"]["value"], 0.0);
    EXPECT_LT(released["vehicles"][0]["speed"].get<double>(), 0.3);
    EXPECT_EQ(released["ui"]["kphText"]["text"], "00");
    const double restYaw = released["vehicles"][0]["yaw"].get<double>();
    EXPECT_LT(std::fabs(HeadingChange(startYaw, restYaw)), 3.0); // it drove straight

    // Steering right while driving turns the tractor right (the heading grows).
    json steered = Dump("steered");
    ASSERT_TRUE(steered.is_object());
    EXPECT_GT(HeadingChange(restYaw, steered["vehicles"][0]["yaw"].get<double>()), 20.0);

    // Out again: on foot at the exit point, turned like the tractor, and the tractor parked.
    json left = Dump("left");
    ASSERT_TRUE(left.is_object());
    EXPECT_EQ(left["walking"], true);
    EXPECT_TRUE(left["activeVehicle"].is_null());
    ASSERT_TRUE(left["player"].is_object());
    const json& parked = left["vehicles"][0];
    EXPECT_FALSE(parked["entered"].get<bool>());
    EXPECT_LT(Horizontal(left["player"]["position"], parked["exitPoint"]), 0.3);
    EXPECT_NEAR(left["player"]["position"][1].get<double>(), parked["exitPoint"][1].get<double>(), 0.3);
    EXPECT_NEAR(std::fabs(HeadingChange(left["player"]["yaw"].get<double>(), parked["yaw"].get<double>())),
                0.0, 1.0);
    EXPECT_FALSE(left["ui"]["exitTractorButton"]["active"].get<bool>());
    EXPECT_FALSE(left["ui"]["vehicleControlPanel"]["active"].get<bool>());
    EXPECT_TRUE(left["ui"]["playerControlPanel"]["active"].get<bool>());
}

// The keyboard drives the same controls: E gets in, W held opens the throttle notch by notch, the
// throttle stays where W left it, S held closes it to neutral, Tab moves to the other tractor, E gets
// out of that one.
TEST_F(FarmDrive, KeysDriveTheSameControls) {
    FarmResult r = Play("frames 2\n"
                        "key E\n"
                        "frames 2\n"
                        "keydown W\n"
                        "wait 1\n" +
                        D("held") +
                        "keyup W\n"
                        "wait 4\n" +
                        D("kept") +
                        "keydown S\n"
                        "wait 1.5\n"
                        "keyup S\n"
                        "frames 2\n" +
                        D("springBack") +
                        "key Tab\n"
                        "frames 2\n" +
                        D("changed") +
                        "key E\n"
                        "frames 2\n" +
                        D("out"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json held = Dump("held");
    ASSERT_TRUE(held.is_object()) << r.output;
    EXPECT_EQ(held["walking"], false);
    EXPECT_EQ(held["activeVehicle"], 0);
    EXPECT_GT(held["ui"]["accelerateSlider"]["value"].get<double>(), 0.5);
    EXPECT_LT(held["ui"]["accelerateSlider"]["value"].get<double>(), 1.0);
    EXPECT_GT(held["vehicles"][0]["speed"].get<double>(), 0.1);
    json kept = Dump("kept");
    EXPECT_EQ(kept["ui"]["accelerateSlider"]["value"], held["ui"]["accelerateSlider"]["value"])
        << "a keyboard notch does not spring back";
    json back = Dump("springBack");
    EXPECT_EQ(back["ui"]["accelerateSlider"]["value"], 0.0);
    json changed = Dump("changed");
    EXPECT_EQ(changed["activeVehicle"], 1);
    EXPECT_FALSE(changed["vehicles"][0]["entered"].get<bool>());
    EXPECT_TRUE(changed["vehicles"][1]["entered"].get<bool>());
    json out = Dump("out");
    EXPECT_EQ(out["walking"], true);
    EXPECT_LT(Horizontal(out["player"]["position"], out["vehicles"][1]["exitPoint"]), 0.3);
}

} // namespace

namespace {

// On foot: the on-screen stick walks the farmer along his heading, and Space makes him jump.
TEST_F(FarmDrive, StickWalksAndSpaceJumps) {
    FarmResult r = Play("frames 30\n" + D("standing") +
                        "joystick 0 -1\n" // backwards: the player starts facing the tractors
                        "wait 1.5\n"
                        "joystick 0 0\n" +
                        D("walked") + "wait 1\n" + D("landed") +
                        "key Space\n"
                        "frames 12\n" +
                        D("jumping"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json standing = Dump("standing"), walked = Dump("walked"), landed = Dump("landed"),
         jumping = Dump("jumping");
    ASSERT_TRUE(standing.is_object()) << r.output;
    ASSERT_TRUE(standing["player"].is_object());
    const json& a = standing["player"]["position"];
    const json& b = walked["player"]["position"];
    const double yaw = standing["player"]["yaw"].get<double>() * 3.14159265358979 / 180.0;
    const double dx = b[0].get<double>() - a[0].get<double>(), dz = b[2].get<double>() - a[2].get<double>();
    // Moved a couple of metres, straight back along the heading (forward is (sin yaw, cos yaw) in x, z).
    EXPECT_GT(std::hypot(dx, dz), 1.0);
    EXPECT_LT((dx * std::sin(yaw) + dz * std::cos(yaw)) / std::hypot(dx, dz), -0.95);
    EXPECT_GT(jumping["player"]["position"][1].get<double>(),
              landed["player"]["position"][1].get<double>() + 0.2);
}

} // namespace
