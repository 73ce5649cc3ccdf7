// Unloading on the farm, end to end through the farm binary: the combine cuts a strip of field 2's ripe
// wheat, the tipping trailer stands beside it under the pipe's end, the pipe button swings the pipe out
// and the tank runs into the trailer (what the tank loses the trailer gains, the crop with it), and
// folds it again; the forage harvester blows the maize it chops into a trailer beside it and stops
// chopping once no trailer is in reach.
#include "FarmRun.h"

#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

int64_t StubbleOf(const json& dump) {
    const json& byStage = dump["field"]["crops"]["maize"];
    return byStage.contains("10") ? byStage["10"].get<int64_t>() : 0;
}

class FarmUnload : public FarmScript {};

TEST_F(FarmUnload, TheCombinesPipeSwingsOutOverTheTrailerAndTheTankRunsIntoIt) {
    FarmResult r = PlayInEnglish(kHarvestAndStandBesideTheTrailer + D("beside") +
                                 "tap pipeOpenClose\n"
                                 "wait 0.8\n" +
                                 D("pouring") + "wait 8\n" + D("poured") +
                                 "tap pipeOpenClose\n"
                                 "wait 1.5\n" +
                                 D("folded"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json beside = Dump("beside");
    ASSERT_TRUE(beside.is_object()) << r.output;
    const json& combine = Named(beside["vehicles"], "CombineHarvester");
    const double harvested = combine["tank"]["fill"].get<double>();
    EXPECT_GT(harvested, 200.0) << "a strip of ripe wheat";
    EXPECT_EQ(combine["tank"]["crop"], "wheat");
    EXPECT_EQ(combine["tank"]["pipe"]["opening"], 0.0);
    EXPECT_EQ(beside["ui"]["pipeOpenClose"]["active"], true) << "grain in the tank: the button shows";
    const json& empty = Named(beside["implements"], "TippingTrailer");
    ASSERT_TRUE(empty.is_object());
    EXPECT_EQ(empty["fill"], 0.0);
    EXPECT_EQ(empty["loadShown"], false);

    // Out over the trailer, the grain runs at 900 units a second (a tenth of the tank).
    const json pouring = Dump("pouring");
    const json& pipe = Named(pouring["vehicles"], "CombineHarvester")["tank"]["pipe"];
    EXPECT_EQ(pipe["out"], true);
    EXPECT_EQ(pipe["trailer"], "TippingTrailer");
    const double tankNow = Named(pouring["vehicles"], "CombineHarvester")["tank"]["fill"].get<double>();
    const json& filling = Named(pouring["implements"], "TippingTrailer");
    const double gained = filling["fill"].get<double>();
    EXPECT_GT(gained, 0.0);
    EXPECT_EQ(tankNow + gained, harvested) << "what leaves the tank arrives in the trailer";
    EXPECT_EQ(filling["fillCrop"], "wheat");
    EXPECT_EQ(filling["loadShown"], true);
    if (tankNow > 0) {
        EXPECT_EQ(pipe["flowing"], true);
        EXPECT_EQ(pipe["streamShown"], true);
    }

    const json poured = Dump("poured");
    const json& tank = Named(poured["vehicles"], "CombineHarvester")["tank"];
    EXPECT_EQ(tank["fill"], 0.0);
    EXPECT_EQ(tank["loadShown"], false);
    EXPECT_EQ(tank["pipe"]["flowing"], false);
    EXPECT_EQ(tank["pipe"]["streamShown"], false) << "no stream once the tank is empty";
    const json& loaded = Named(poured["implements"], "TippingTrailer");
    EXPECT_EQ(loaded["fill"].get<double>(), harvested);
    EXPECT_EQ(loaded["fillCrop"], "wheat");
    EXPECT_EQ(poured["ui"]["pipeOpenClose"]["active"], true) << "out, it can still be folded";
    EXPECT_EQ(poured["ui"]["volumePercentageText"]["text"], "%0") << "the HUD follows the combine's tank";

    const json folded = Dump("folded");
    EXPECT_EQ(Named(folded["vehicles"], "CombineHarvester")["tank"]["pipe"]["opening"], 0.0);
    EXPECT_EQ(folded["ui"]["pipeOpenClose"]["active"], false) << "empty and folded: nothing to unload";
    EXPECT_EQ(Named(folded["implements"], "TippingTrailer")["fill"].get<double>(), harvested);
    EXPECT_EQ(Occurrences(r.output, "Toast:"), 0u) << r.output;
}

// The pipe out with nothing under it pours nothing; over the small trailer, half full of wheat, the
// tank's wheat goes onto that wheat.
TEST_F(FarmUnload, NothingRunsOntoTheGroundAndTheSmallTrailersWheatTakesMore) {
    FarmResult r = PlayInEnglish(kHarvestAndStandBesideTheTrailer +
                                 "place TippingTrailer 30 4 40 0\n"
                                 "tap pipeOpenClose\n"
                                 "wait 3\n" +
                                 D("overTheGround") + "place SecondTrailer 44.4 4 64.5 0\n" + "wait 6\n" +
                                 D("overTheSmallTrailer"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json ground = Dump("overTheGround");
    ASSERT_TRUE(ground.is_object()) << r.output;
    const json& tank = Named(ground["vehicles"], "CombineHarvester")["tank"];
    const double harvested = tank["fill"].get<double>();
    EXPECT_GT(harvested, 200.0);
    EXPECT_EQ(tank["pipe"]["out"], true);
    EXPECT_EQ(tank["pipe"]["flowing"], false);
    EXPECT_EQ(tank["pipe"]["trailer"], nullptr);

    const json small = Dump("overTheSmallTrailer");
    const json& second = Named(small["implements"], "SecondTrailer");
    const double before = Named(ground["implements"], "SecondTrailer")["fill"].get<double>();
    const double after = second["fill"].get<double>();
    const double tankAfter = Named(small["vehicles"], "CombineHarvester")["tank"]["fill"].get<double>();
    EXPECT_EQ(after - before, harvested - tankAfter) << "what the tank lost, the trailer gained";
    EXPECT_EQ(second["fillCrop"], "wheat");
    EXPECT_EQ(tankAfter, 0.0) << "the small trailer had room for the whole tank";
}

// The forage harvester driven through field 3's maize with the tipping trailer beside its spout chops into
// that trailer; with the trailer left behind it stops and says so once.
TEST_F(FarmUnload, TheForageHarvesterBlowsSilageIntoTheTrailerBesideItAndStopsWithoutOne) {
    FarmResult r = PlayInEnglish(std::string(kIntoTheCombine) +
                                 "tap changeTractorButton\n"
                                 "frames 3\n"
                                 "place ForageHarvester 150 4 -46 0\n"
                                 "place TippingTrailer 146.5 4.8 -49 0\n"
                                 "wait 1\n" +
                                 D("placed") +
                                 "slider accelerateSlider 1\n"
                                 "wait 1\n" +
                                 D("feeding") + "wait 6\n" + D("alone") +
                                 "slider accelerateSlider 0\n"
                                 "wait 3\n" +
                                 D("stopped"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json placed = Dump("placed");
    ASSERT_TRUE(placed.is_object()) << r.output;
    EXPECT_EQ(placed["activeVehicle"], 3);
    const json feeding = Dump("feeding");
    EXPECT_EQ(Named(feeding["vehicles"], "ForageHarvester")["tank"]["spout"]["trailer"], "TippingTrailer");

    const json alone = Dump("alone");
    const json& spout = Named(alone["vehicles"], "ForageHarvester")["tank"]["spout"];
    EXPECT_EQ(spout["trailer"], nullptr) << "driven on past the trailer";
    EXPECT_EQ(spout["stopped"], true);
    EXPECT_EQ(Named(alone["vehicles"], "ForageHarvester")["tank"]["chopping"], false);
    EXPECT_EQ(Occurrences(r.output, "Toast: No trailer beside the spout"), 1u) << r.output;
    // Four units of silage a plant, all of it in the trailer or on its way through the machine.
    const json& trailer = Named(alone["implements"], "TippingTrailer");
    EXPECT_EQ(trailer["fillCrop"], "silage");
    const double silage = trailer["fill"].get<double>() +
                          Named(alone["vehicles"], "ForageHarvester")["tank"]["fill"].get<double>();
    EXPECT_GT(trailer["fill"].get<double>(), 0.0);
    EXPECT_EQ(static_cast<double>(StubbleOf(alone) - StubbleOf(placed)) * 4.0, silage);
    const json stopped = Dump("stopped");
    EXPECT_EQ(stopped["field"]["crops"]["maize"], alone["field"]["crops"]["maize"])
        << "the maize stays standing";
}

} // namespace
