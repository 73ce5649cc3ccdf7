// Growth and the field line in the farm binary, as a player meets them: the time speed raised in the
// pause menu brings the next growth pass (every third game hour) and field 4's barley moves on a
// stage; a tractor driven off the yard onto field 1 hears what ground it is on.
#include "FarmRun.h"

#include <gtest/gtest.h>

namespace farmtest {
namespace {

class FarmGrowth : public FarmScript {};

TEST_F(FarmGrowth, TheFastestTimeSpeedBringsTheNextPassAndTheBarleyGrows) {
    dir.Write("preferences.txt", "Days=1\nHours=8\nMinutes=58\n");
    const FarmResult r = Play("frames 2\n" + D("before") +
                              "key Escape\nslider timeSpeedChanger 6\nkey Escape\n"
                              // Two game minutes to 09:00, then the pass's two seconds over the field.
                              "wait 4\n" +
                              D("after") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json before = Dump("before"), after = Dump("after");
    ASSERT_TRUE(before["growth"].is_object()) << before.dump();
    EXPECT_EQ(before["growth"]["passesStarted"], 0) << "a game loaded at 08:58 had its 06:00 pass";
    EXPECT_EQ(before["growth"]["nextPass"], nlohmann::json::parse(R"({"days":1,"hours":9,"minutes":0})"));
    EXPECT_EQ(after["clock"]["hours"], 9);
    EXPECT_EQ(after["pause"]["timeSpeedLabel"], "x 120");
    EXPECT_EQ(after["growth"]["passesStarted"], 1);
    EXPECT_EQ(after["growth"]["nextPass"], nlohmann::json::parse(R"({"days":1,"hours":12,"minutes":0})"));
    // Field 4's barley, at stages 4 and 2, is at 5 and 3 after the pass; every plant moved on.
    const nlohmann::json& was = before["field"]["crops"]["barley"];
    const nlohmann::json& now = after["field"]["crops"]["barley"];
    ASSERT_TRUE(was.contains("4") && was.contains("2")) << was.dump();
    EXPECT_EQ(now.value("5", 0), was["4"]) << now.dump();
    EXPECT_EQ(now.value("3", 0), was["2"]) << now.dump();
    EXPECT_FALSE(now.contains("4") || now.contains("2")) << now.dump();
}

TEST_F(FarmGrowth, DrivingOntoAFieldSaysWhatGroundItIs) {
    const FarmResult r =
        Play("frames 2\ntap enterTractorButton\nplace SmallTractor 24 4.05 0 90\nwait 1\n" + D("yard") +
             "keydown W\nwait 4\nkeyup W\n" + D("field") + "wait 6\n" + D("later") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Dump("yard")["fieldLine"]["text"], "");
    const nlohmann::json field = Dump("field");
    ASSERT_GT(field["vehicles"][0]["position"][0].get<double>(), 31.0) << "the tractor drove onto field 1";
    EXPECT_EQ(field["fieldLine"]["text"], "Bare ground - unworked");
    EXPECT_EQ(field["ui"]["fieldEntryText"]["text"], "Bare ground - unworked");
    EXPECT_EQ(field["ui"]["fieldEntryLine"]["active"], true);
    EXPECT_EQ(Dump("later")["fieldLine"]["text"], "") << "gone after a few seconds";
    EXPECT_EQ(Dump("later")["ui"]["fieldEntryLine"]["active"], false);
}

} // namespace
} // namespace farmtest
