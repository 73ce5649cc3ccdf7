// The game clock end to end: it runs in the farm binary at the starting speed, the save action keeps it
// in the preference store, and the next run starts from there.
#include "FarmRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace farmtest {
namespace {

class FarmClock : public FarmScript {};

TEST_F(FarmClock, AdvancesAndIsRestoredFromThePreferencesInTheNextRun) {
    // A fresh farm opens at dawn; at 12 s a game minute, 25 s of play is two minutes.
    FarmResult first =
        Play("frames 1\n" + D("start") + "wait 25\n" + "save\n" + D("saved") + "quit\n", "first.txt");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json start = Dump("start")["clock"];
    ASSERT_TRUE(start.is_object()) << Dump("start").dump();
    EXPECT_EQ(start["hours"], 6);
    EXPECT_EQ(start["minutes"], 30);
    EXPECT_EQ(start["days"], 0);
    EXPECT_EQ(start["isNight"], false);
    EXPECT_EQ(start["sky"]["tex"], "SkySunrise");
    EXPECT_EQ(Dump("start")["ui"]["clock"]["text"], "06:30");

    const nlohmann::json saved = Dump("saved")["clock"];
    EXPECT_EQ(saved["hours"], 6);
    EXPECT_EQ(saved["minutes"], 32);
    EXPECT_EQ(Dump("saved")["ui"]["clock"]["text"], "06:32");
    EXPECT_EQ(Dump("saved")["ui"]["clock2"]["text"], "06:32") << "the driving panel's label keeps time too";

    std::ifstream prefs(dir / "preferences.txt");
    std::stringstream text;
    text << prefs.rdbuf();
    for (const char* line : {"Minutes=32", "Hours=6", "Days=0"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();

    // Played on without saving: the next run still starts from the saved time.
    FarmResult second = Play("frames 1\n" + D("restored") + "wait 25\n" + "quit\n", "second.txt");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    FarmResult third = Play("frames 1\n" + D("again") + "quit\n", "third.txt");
    ASSERT_EQ(third.exitCode, 0) << third.output;
    for (const char* name : {"restored", "again"}) {
        SCOPED_TRACE(name);
        const nlohmann::json clock = Dump(name)["clock"];
        EXPECT_EQ(clock["hours"], 6);
        EXPECT_EQ(clock["minutes"], 32);
        EXPECT_EQ(Dump(name)["ui"]["clock"]["text"], "06:32");
    }
}

// A stored night hour opens on the night: the night sky and fog, and the scene controller knows it.
TEST_F(FarmClock, AStoredNightOpensOnTheNight) {
    dir.Write("preferences.txt", "Days=4\nHours=23\nMinutes=10\n");
    FarmResult r = Play("frames 1\n" + D("night") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json clock = Dump("night")["clock"];
    EXPECT_EQ(clock["days"], 4);
    EXPECT_EQ(clock["hours"], 23);
    EXPECT_EQ(clock["minutes"], 10);
    EXPECT_EQ(clock["isNight"], true);
    EXPECT_EQ(clock["sky"]["tex"], "SkyNight");
    EXPECT_EQ(clock["reflection"], "ReflectionNight");
    EXPECT_EQ(clock["fog"], nlohmann::json::parse("[0.1, 0.1, 0.1, 1.0]"));
    EXPECT_EQ(clock["sunAngle"], -90.0);
}

TEST_F(FarmClock, SaveTakesNoArguments) {
    FarmResult r = Play("save now\nquit\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("save takes no arguments"), std::string::npos) << r.output;
}

} // namespace
} // namespace farmtest
