// Two trailers in a chain on the farm, end to end through the farm binary: the small tractor hitches the
// tipping trailer on its drawbar, the trailer's rear hitch then offers the second trailer standing
// behind it and the attach button couples that too, and the whole chain is driven round a curve over the
// field. Every second of the drive each drawbar eye stays on its hitch.
#include "FarmRun.h"

#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

const json kGreen = json::array({0.0, 1.0, 0.0, 1.0});

// On the field, heading north, each drawbar eye a little short of the hitch it goes on: the tractor's
// drawbar (1.43 m behind its origin) and the tipping trailer's rear hook (3.67 m behind its origin), the
// eyes 2.68 m and 2.44 m ahead of the trailers' origins.
const char* const kChainOnTheField = "frames 3\n"
                                     "tap enterTractorButton\n"
                                     "place SmallTractor 40 4.05 -30 0\n"
                                     "place TippingTrailer 40 4 -34.4 0\n"
                                     "place SecondTrailer 40 4 -40.8 0\n"
                                     "wait 1.5\n";

// A curve to the right as a player steers one at speed, where the steering's lock is short: presses of
// the steering key, the wheel springing back in between.
std::string SteerRightForOneSecond() {
    return "keydown D\nwait 0.2\nkeyup D\nwait 0.3\nkeydown D\nwait 0.2\nkeyup D\nwait 0.3\n";
}

class FarmChain : public FarmScript {};

TEST_F(FarmChain, TwoTrailersStayOnTheirDrawbarsRoundACurve) {
    constexpr int kStraight = 2, kCurve = 8;
    std::string script = std::string(kChainOnTheField) + D("placed") +
                         "tap attachButton\n"
                         "wait 1.5\n" +
                         D("first") +
                         "tap attachButton\n"
                         "wait 1.5\n" +
                         D("chain") + "slider accelerateSlider 1\n";
    for (int i = 0; i < kStraight + kCurve; ++i)
        script += (i < kStraight ? std::string("wait 1\n") : SteerRightForOneSecond()) +
                  D("drive" + std::to_string(i));
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json placed = Dump("placed");
    ASSERT_TRUE(placed.is_object()) << r.output;
    EXPECT_EQ(placed["ui"]["attachButton"]["color"], kGreen) << "the tipping trailer's drawbar is offered";

    const json first = Dump("first");
    EXPECT_EQ(Named(first["vehicles"], "SmallTractor")["hitched"], json::array({"TippingTrailer"}));
    EXPECT_EQ(Named(first["implements"], "TippingTrailer")["attachedTo"], "SmallTractor");
    EXPECT_TRUE(Named(first["implements"], "SecondTrailer")["attachedTo"].is_null());
    EXPECT_EQ(first["ui"]["attachButton"]["color"], kGreen) << "the rear hitch offers the second trailer";

    const json chain = Dump("chain");
    EXPECT_EQ(Named(chain["vehicles"], "SmallTractor")["hitched"],
              json::array({"TippingTrailer", "SecondTrailer"}));
    for (const char* trailer : {"TippingTrailer", "SecondTrailer"}) {
        EXPECT_EQ(Named(chain["implements"], trailer)["attachedTo"], "SmallTractor") << trailer;
        EXPECT_EQ(Named(chain["implements"], trailer)["attached"], true) << trailer;
    }

    // Each eye on its hitch, every second: a coupling that let go or stretched shows here, and so does
    // one that held the eye where it stood, 0.3 m short, instead of drawing it onto the hitch.
    constexpr double kOnTheHitch = 0.1;
    json previous = chain;
    double driven = 0.0, towed = 0.0;
    for (int i = 0; i < kStraight + kCurve; ++i) {
        SCOPED_TRACE("second " + std::to_string(i + 1) + " of the drive");
        const json now = Dump("drive" + std::to_string(i));
        ASSERT_TRUE(now.is_object());
        const json& tractor = Named(now["vehicles"], "SmallTractor");
        const json& front = Named(now["implements"], "TippingTrailer");
        const json& back = Named(now["implements"], "SecondTrailer");
        EXPECT_LT(Distance(tractor["lowHitch"], front["hitchPoint"]), kOnTheHitch);
        EXPECT_LT(Distance(front["rearHitch"], back["hitchPoint"]), kOnTheHitch);
        EXPECT_EQ(tractor["hitched"], json::array({"TippingTrailer", "SecondTrailer"}));
        // Each trailer follows the one ahead of it round the curve, none folded against it.
        EXPECT_LT(std::fabs(HeadingChange(tractor["yaw"], front["yaw"])), 30.0);
        EXPECT_LT(std::fabs(HeadingChange(front["yaw"], back["yaw"])), 30.0);
        driven += Horizontal(tractor["position"], Named(previous["vehicles"], "SmallTractor")["position"]);
        towed += Horizontal(back["position"], Named(previous["implements"], "SecondTrailer")["position"]);
        previous = now;
    }
    EXPECT_GT(driven, 50.0);
    EXPECT_GT(towed, 45.0) << "the second trailer comes along";
    const double turned = HeadingChange(Named(chain["vehicles"], "SmallTractor")["yaw"],
                                        Named(previous["vehicles"], "SmallTractor")["yaw"]);
    EXPECT_GT(turned, 90.0) << "a curve to the right";
    EXPECT_GT(HeadingChange(Named(chain["implements"], "SecondTrailer")["yaw"],
                            Named(previous["implements"], "SecondTrailer")["yaw"]),
              60.0)
        << "the last trailer turned with the chain";
}

// Reversing the chain with the wheel held over, first one way and then the other: each drawbar folds
// until it stops, square enough for the tractor to stall against it, and never so far that a trailer's
// box swings into the tractor's rear wheel or into the trailer ahead (folds of 140 to 177 degrees
// did). The stop is the same either side of straight.
TEST_F(FarmChain, ReversingWithTheWheelOverFoldsEachDrawbarOnlyToItsStop) {
    std::string script = std::string(kChainOnTheField) +
                         "tap attachButton\n"
                         "wait 1.5\n"
                         "tap attachButton\n"
                         "wait 1.5\n" +
                         D("chain") + "keydown S\nkeydown D\n";
    constexpr int kRight = 6, kLeft = 8;
    for (int i = 0; i < kRight + kLeft; ++i) {
        if (i == kRight) script += "keyup D\nkeydown A\n";
        script += "wait 1\n" + D("reverse" + std::to_string(i));
    }
    script += "keyup A\nkeyup S\n";
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(Named(Dump("chain")["vehicles"], "SmallTractor")["hitched"],
              json::array({"TippingTrailer", "SecondTrailer"}));

    constexpr double kStop = 80.0, kSlack = 2.0;
    double firstMost = 0.0, secondMost = 0.0; // the largest fold each way, signed
    for (int i = 0; i < kRight + kLeft; ++i) {
        SCOPED_TRACE("second " + std::to_string(i + 1) + " of reversing");
        const json now = Dump("reverse" + std::to_string(i));
        ASSERT_TRUE(now.is_object());
        const double first = HeadingChange(Named(now["vehicles"], "SmallTractor")["yaw"],
                                           Named(now["implements"], "TippingTrailer")["yaw"]);
        const double second = HeadingChange(Named(now["implements"], "TippingTrailer")["yaw"],
                                            Named(now["implements"], "SecondTrailer")["yaw"]);
        EXPECT_LE(std::fabs(first), kStop + kSlack) << "the tractor's drawbar";
        EXPECT_LE(std::fabs(second), kStop + kSlack) << "the tipping trailer's rear hitch";
        if (std::fabs(first) > std::fabs(firstMost)) firstMost = first;
        if (std::fabs(second) > std::fabs(secondMost)) secondMost = second;
        EXPECT_EQ(Named(now["vehicles"], "SmallTractor")["hitched"],
                  json::array({"TippingTrailer", "SecondTrailer"}));
    }
    EXPECT_GT(std::fabs(firstMost), kStop - 10.0) << "the first trailer did fold up to its stop";
    EXPECT_GT(std::fabs(secondMost), kStop - 10.0) << "and so did the second";
}

} // namespace
