// The first-run guide through the farm binary, as a new player meets it: a new farm shows the first hint,
// getting into the small tractor moves it to the next, the close button on the card puts it away, and
// the next run in the same data folder shows none. The dump's `guide` section and its `ui` entries agree.
#include "FarmRun.h"

#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

class FarmGuide : public FarmScript {};

TEST_F(FarmGuide, ShowsTheFirstHintMovesOnWhenTheTractorIsEnteredAndStaysClosed) {
    FarmResult first = Play("frames 3\n" + D("new") +
                            "tap enterTractorButton\n"
                            "frames 3\n" +
                            D("entered") +
                            "tap guideCloseButton\n"
                            "frames 2\n" +
                            D("closed"));
    ASSERT_EQ(first.exitCode, 0) << first.output;

    const json fresh = Dump("new");
    ASSERT_TRUE(fresh.is_object()) << first.output;
    EXPECT_EQ(fresh["guide"],
              json({{"running", true}, {"step", "enterTractor"}, {"shown", true}, {"stored", 0}}));
    EXPECT_EQ(fresh["ui"]["guidePanel"]["active"], true);
    EXPECT_EQ(fresh["ui"]["guideText"]["text"], "Walk up to a tractor and tap Get In.");

    const json entered = Dump("entered");
    EXPECT_EQ(entered["walking"], false);
    EXPECT_EQ(entered["vehicles"][entered["activeVehicle"].get<int>()]["name"], "SmallTractor");
    EXPECT_EQ(entered["guide"]["step"], "driveToPlough");
    EXPECT_EQ(entered["guide"]["stored"], 1);
    EXPECT_EQ(entered["ui"]["guidePanel"]["active"], true);
    EXPECT_EQ(entered["ui"]["guideText"]["text"], "Drive a tractor to the plough in the yard.");

    const json closed = Dump("closed");
    EXPECT_EQ(closed["guide"],
              json({{"running", true}, {"step", "dismissed"}, {"shown", false}, {"stored", 8}}));
    EXPECT_EQ(closed["ui"]["guidePanel"]["active"], false);
    EXPECT_EQ(closed["walking"], false) << "closing the hint does nothing else";
    EXPECT_EQ(closed["pause"]["paused"], false);

    // The next run: a new scene, the same player.
    FarmResult second = Play(
        "frames 3\n" + D("again") + "tap enterTractorButton\nframes 3\n" + D("againEntered"), "again.txt");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    for (const char* name : {"again", "againEntered"}) {
        SCOPED_TRACE(name);
        const json again = Dump(name);
        EXPECT_EQ(again["guide"]["step"], "dismissed");
        EXPECT_EQ(again["guide"]["shown"], false);
        EXPECT_EQ(again["ui"]["guidePanel"]["active"], false);
    }
}

// With the hint up, the back key is still the pause key, and the card is not a way through to it.
TEST_F(FarmGuide, TheBackKeyPausesWithTheHintUp) {
    FarmResult r = Play("frames 3\nkey Escape\nframes 2\n" + D("paused"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json paused = Dump("paused");
    EXPECT_EQ(paused["pause"]["paused"], true);
    EXPECT_EQ(paused["guide"]["step"], "enterTractor");
    EXPECT_EQ(paused["guide"]["shown"], false) << "the pause menu covers it";
}

} // namespace
