// The field gate in the running farm: the small tractor driven down the lane finds it opening before
// it gets there, passes through the open leaves and leaves it shutting behind it.
#include "FarmRun.h"

using namespace farmtest;

namespace {

constexpr double kGateX = 29.7;        // the gate's line across the lane
constexpr double kLeafHalfWidth = 3.5; // each leaf closes half of the 14 m lane
constexpr double kClosedZ = 3.53;      // the leaves' centres when shut, either side of the lane's middle

const nlohmann::json& TheGate(const nlohmann::json& d) {
    return d["gates"][0];
}
double LeafZ(const nlohmann::json& d, int leaf) {
    return TheGate(d)["leaves"][leaf]["localPosition"][2].get<double>();
}
// How far the leaf's inner edge stands from the middle of the lane.
double Gap(const nlohmann::json& d, int leaf) {
    return std::abs(LeafZ(d, leaf)) - kLeafHalfWidth;
}
double TractorX(const nlohmann::json& d) {
    return d["vehicles"][0]["position"][0].get<double>();
}
double PloughX(const nlohmann::json& d) {
    for (const nlohmann::json& i : d["implements"])
        if (i["name"] == "Plough") return i["position"][0].get<double>();
    return -1000.0;
}
// The trigger's far end in the field; a tractor's body reaches 2.5 m back from its root at most.
constexpr double kTriggerFieldEnd = kGateX + 12.0;

class GateScript : public FarmScript {};

TEST_F(GateScript, ATractorDrivenDownTheLaneOpensTheGatePassesAndItClosesBehind) {
    // In the small tractor, moved to the yard's end of the lane and facing the field.
    std::string script =
        "frames 2\ntap enterTractorButton\nframes 5\nplace SmallTractor 10 4.3 0 90\nframes 30\n" +
        D("parked") + "keydown W\n";
    // Full throttle along the lane, a look every quarter second.
    for (int i = 0; i < 32; ++i)
        script += "wait 0.25\n" + D("drive" + std::to_string(i));
    script += "keyup W\nwait 4\n" + D("after");
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const nlohmann::json parked = Dump("parked");
    ASSERT_TRUE(parked.is_object()) << r.output;
    ASSERT_EQ(parked["gates"].size(), 1u);
    EXPECT_EQ(TheGate(parked)["name"], "FarmGateTrigger");
    EXPECT_FALSE(TheGate(parked)["isOpen"].get<bool>());
    EXPECT_EQ(TheGate(parked)["elapsedTime"], 0.0);
    EXPECT_NEAR(LeafZ(parked, 0), kClosedZ, 1e-3);
    EXPECT_NEAR(LeafZ(parked, 1), -kClosedZ, 1e-3);

    // Before the tractor's front gets to the gate line, the leaves have slid clear of its path, and
    // they stay clear while it passes.
    bool opened = false, passed = false;
    int looksAtTheGate = 0;
    for (int i = 0; i < 32; ++i) {
        const nlohmann::json d = Dump("drive" + std::to_string(i));
        ASSERT_TRUE(d.is_object()) << i;
        const double x = TractorX(d);
        if (TheGate(d)["isOpen"].get<bool>()) opened = true;
        if (x > kGateX - 4.0 && x < kGateX + 4.0) {
            SCOPED_TRACE("tractor at x " + std::to_string(x));
            ++looksAtTheGate;
            EXPECT_TRUE(TheGate(d)["isOpen"].get<bool>());
            EXPECT_GT(Gap(d, 0), 1.5);
            EXPECT_GT(Gap(d, 1), 1.5);
        }
        if (x > kGateX + 4.0) passed = true;
    }
    EXPECT_TRUE(opened);
    EXPECT_GE(looksAtTheGate, 3) << "the tractor was seen at the gate";
    EXPECT_TRUE(passed) << "the open gate let the tractor through";

    const nlohmann::json after = Dump("after");
    ASSERT_TRUE(after.is_object());
    EXPECT_GT(TractorX(after), kGateX + 15.0) << "out on the field, beyond the trigger";
    EXPECT_FALSE(TheGate(after)["isOpen"].get<bool>());
    EXPECT_EQ(TheGate(after)["elapsedTime"], 0.0);
    EXPECT_EQ(TheGate(after)["inside"], 0);
    EXPECT_NEAR(LeafZ(after, 0), kClosedZ, 1e-3) << "shut behind it";
    EXPECT_NEAR(LeafZ(after, 1), -kClosedZ, 1e-3);
}

// On the farm's real machines: the plough hitched behind the small tractor holds the gate
// open after the tractor is through, until the plough is out too.
TEST_F(GateScript, AHitchedPloughKeepsTheGateOpenAfterItsTractorHasLeft) {
    // The plough half a metre behind the tractor's drawbar, both facing the field, then hitched.
    std::string script =
        "frames 3\ntap enterTractorButton\nplace SmallTractor 8 4.05 0 90\nplace Plough 6 4 0 90\n"
        "wait 1.5\ntap attachButton\nwait 1.5\n" +
        D("hitched") + "keydown W\n";
    for (int i = 0; i < 90; ++i)
        script += "wait 0.1\n" + D("drive" + std::to_string(i));
    script += "keyup W\n";
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json hitched = Dump("hitched");
    ASSERT_TRUE(hitched.is_object()) << r.output;
    ASSERT_EQ(hitched["vehicles"][0]["hitched"], nlohmann::json::array({"Plough"}));

    bool heldForThePlough = false, closed = false;
    for (int i = 0; i < 90 && !closed; ++i) {
        const nlohmann::json d = Dump("drive" + std::to_string(i));
        ASSERT_TRUE(d.is_object()) << i;
        const bool open = TheGate(d)["isOpen"].get<bool>();
        if (open && TractorX(d) > kTriggerFieldEnd + 2.5) heldForThePlough = true;
        if (!open && PloughX(d) > kGateX) {
            closed = true;
            EXPECT_GT(PloughX(d), kTriggerFieldEnd) << "shut only once the plough is out of the trigger";
        }
    }
    EXPECT_TRUE(heldForThePlough) << "the tractor out of the trigger, the plough still in it: open";
    EXPECT_TRUE(closed) << "and shut behind the plough";
}

} // namespace
