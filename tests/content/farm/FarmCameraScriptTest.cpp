// The outdoor camera through the headless farm binary: after a right turn, a left turn and a turn in
// reverse the dump's camera sits behind the small tractor and looks the way it points.
#include "FarmRun.h"

#include <cmath>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// Heading about the vertical axis, 0 ... 360 degrees, 0 along +Z and 90 along +X (as the dump's yaw).
double Heading(const json& forward) {
    double h = std::atan2(forward[0].get<double>(), forward[2].get<double>()) * kDegrees;
    return h < 0 ? h + 360.0 : h;
}

class FarmCamera : public FarmScript {};

TEST_F(FarmCamera, OutdoorCameraEndsBehindTheTractorAfterEveryTurn) {
    // Out on the bare field: at speed the steering's lock is short and the turns wide, too wide for
    // the yard with its parked machines.
    const std::string script = "tap tractorChangeButton\n"
                               "place SmallTractor 60 4.05 -20 0\n"
                               "wait 1\n" +
                               D("entered") +
                               "keydown W\n"
                               "wait 2\n"
                               "keydown D\n"
                               "wait 2.2\n"
                               "keyup D\n"
                               "wait 2\n" +
                               D("right") +
                               "keydown A\n"
                               "wait 2.2\n"
                               "keyup A\n"
                               "wait 2\n" +
                               D("left") +
                               "keyup W\n"
                               "keydown S\n" // held, S stops at neutral; a new press reverses
                               "wait 2\n"
                               "keyup S\n"
                               "keydown S\n"
                               "wait 2\n"
                               "keydown D\n"
                               "wait 2\n"
                               "keyup D\n"
                               "wait 1\n" +
                               D("reverse");
    FarmResult r = Play(script, "turns.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    json entered = Dump("entered");
    ASSERT_TRUE(entered.is_object()) << r.output;
    ASSERT_TRUE(entered["camera"].is_object());

    struct Case {
        const char* dump;
        double turnSign; // of the heading change since the dump before: right is positive
    };
    const Case cases[] = {
        {"right", 1.0},
        {"left", -1.0},
        {"reverse", -1.0}, // rolling backwards with the wheels to the right swings the nose left
    };
    double lastYaw = entered["vehicles"][0]["yaw"].get<double>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        json d = Dump(c.dump);
        ASSERT_TRUE(d.is_object());
        const json& tractor = d["vehicles"][0];
        ASSERT_TRUE(tractor["entered"].get<bool>());
        EXPECT_GT(tractor["speed"].get<double>(), 1.0); // still under way
        const double yaw = tractor["yaw"].get<double>();
        EXPECT_GT(HeadingChange(lastYaw, yaw) * c.turnSign, 45.0);
        lastYaw = yaw;
        const json& camera = d["camera"];
        ASSERT_TRUE(camera.is_object());
        // Looking the way the tractor points...
        EXPECT_LT(std::fabs(HeadingChange(yaw, Heading(camera["forward"]))), 6.0);
        // ...from well behind it, not from its side or front.
        const double fx = std::sin(yaw / kDegrees), fz = std::cos(yaw / kDegrees);
        const double ahead =
            (camera["position"][0].get<double>() - tractor["position"][0].get<double>()) * fx +
            (camera["position"][2].get<double>() - tractor["position"][2].get<double>()) * fz;
        EXPECT_LT(ahead, -5.0);
    }
}

} // namespace
