// Harvesting on the farm, end to end through the farm binary: the combine with the grain header cuts a
// strip of field 2's ripe wheat into its tank and leaves stubble and a straw swath line behind it; the
// grain header on field 3's maize cuts nothing and says why; the forage harvester chops that maize into
// silage as it drives, blowing it into the trailer beside it.
#include "FarmRun.h"

#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

// The combine at (x, y, z) facing north with the grain header hitched in front of it, working.
std::string CombineAtWork(const std::string& x, const std::string& y, const std::string& z,
                          const std::string& headerZ) {
    return std::string(kIntoTheCombine) + "place CombineHarvester " + x + " " + y + " " + z + " 0\n" +
           "place GrainHeader " + x + " " + y + " " + headerZ +
           " 0\n"
           "wait 0.6\n"
           "tap attachButton\n"
           "wait 1.5\n"
           "tap workButton\n"
           "wait 3\n";
}

int64_t CountOf(const json& dump, const char* crop, const char* stage) {
    const json& byStage = dump["field"]["crops"][crop];
    return byStage.contains(stage) ? byStage[stage].get<int64_t>() : 0;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class FarmHarvest : public FarmScript {};

// A strip of ripe wheat: the tank fills with wheat as the stubble counts up, one unit a plant, the
// load shows inside the tank and on the HUD, the straw lies behind in swaths; reversing over the cut
// strip and pausing cut nothing more.
TEST_F(FarmHarvest, TheCombineCutsRipeWheatIntoItsTankAndLeavesStubbleAndStraw) {
    FarmResult r = Play(CombineAtWork("50", "4", "64", "67.5") + D("working") +
                        "slider accelerateSlider 1\n"
                        "wait 12\n"
                        "slider accelerateSlider 0\n"
                        "wait 2\n" +
                        D("harvested") +
                        "keydown S\n"
                        "wait 4\n"
                        "keyup S\n"
                        "wait 2\n"
                        "tap PauseButton\n"
                        "wait 2\n"
                        "tap resumeButton\n"
                        "wait 1\n" +
                        D("reversed"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json working = Dump("working");
    ASSERT_TRUE(working.is_object()) << r.output;
    EXPECT_EQ(Named(working["implements"], "GrainHeader")["working"], true);

    const json harvested = Dump("harvested");
    const json& combine = Named(harvested["vehicles"], "CombineHarvester");
    const json& tank = combine["tank"];
    EXPECT_EQ(tank["crop"], "wheat");
    const double fill = tank["fill"].get<double>();
    EXPECT_GT(fill, 200.0) << "a 5 m header over some 20 m of ripe wheat";
    EXPECT_EQ(tank["loadShown"], true);
    EXPECT_EQ(harvested["ui"]["fillVolumeBar"]["active"], true);
    EXPECT_NE(harvested["ui"]["volumePercentageText"]["text"], "%0");
    const double before = Named(working["vehicles"], "CombineHarvester")["tank"]["fill"].get<double>();
    EXPECT_EQ(static_cast<double>(CountOf(harvested, "wheat", "10") - CountOf(working, "wheat", "10")),
              fill - before)
        << "one unit a plant";
    EXPECT_EQ(CountOf(harvested, "wheat", "9") + CountOf(harvested, "wheat", "10"),
              CountOf(working, "wheat", "9") + CountOf(working, "wheat", "10"))
        << "cut, not removed";
    const json& swaths = harvested["field"]["swaths"];
    EXPECT_GT(swaths["count"].get<int>(), 10);
    EXPECT_NEAR(swaths["totalAmount"].get<double>() + tank["tempWindrow"].get<double>(), fill * 0.5, 1e-3)
        << "half a unit of straw a unit of grain";

    const json reversed = Dump("reversed");
    const json& back = Named(reversed["vehicles"], "CombineHarvester");
    EXPECT_GT(Horizontal(back["position"], combine["position"]), 2.0) << "it backed down the strip";
    EXPECT_EQ(back["tank"]["fill"], tank["fill"]) << "the stubble behind it yields nothing";
    EXPECT_EQ(CountOf(reversed, "wheat", "10"), CountOf(harvested, "wheat", "10"));
    EXPECT_EQ(Occurrences(r.output, "Toast:"), 0u) << r.output;
}

// The grain header lowered into maize (field 3 lies some 0.8 m above the yard) cuts none of it, leaves the
// tank empty and says why, once.
TEST_F(FarmHarvest, TheGrainHeaderInMaizeCutsNothingAndSaysWhyOnce) {
    FarmResult r = Play(CombineAtWork("160", "4.7", "-46", "-42.5") + D("working") +
                        "slider accelerateSlider 1\n"
                        "wait 5\n"
                        "slider accelerateSlider 0\n"
                        "wait 1\n" +
                        D("driven"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json working = Dump("working");
    ASSERT_TRUE(working.is_object()) << r.output;
    EXPECT_EQ(Named(working["implements"], "GrainHeader")["working"], true);
    const json driven = Dump("driven");
    EXPECT_GT(Horizontal(Named(driven["vehicles"], "CombineHarvester")["position"],
                         Named(working["vehicles"], "CombineHarvester")["position"]),
              5.0);
    EXPECT_EQ(Named(driven["vehicles"], "CombineHarvester")["tank"]["fill"], 0.0);
    EXPECT_EQ(driven["field"]["crops"]["maize"], working["field"]["crops"]["maize"]);
    EXPECT_EQ(Occurrences(r.output, "Toast: The Grain Header cannot cut Maize"), 1u) << r.output;
}

// The forage harvester driven through field 3's maize (stage 7), the tipping trailer beside its spout,
// chops it into silage and blows it into the trailer, whose load the HUD shows; standing, it chops
// nothing more.
TEST_F(FarmHarvest, TheForageHarvesterChopsMaizeIntoSilage) {
    FarmResult r = Play(std::string(kIntoTheCombine) +
                        "tap changeTractorButton\n"
                        "frames 3\n"
                        "place ForageHarvester 150 4 -46 0\n"
                        "place TippingTrailer 146.5 4.8 -49 0\n"
                        "wait 1\n" +
                        D("placed") +
                        "slider accelerateSlider 1\n"
                        "wait 1.5\n" +
                        D("chopping") +
                        "slider accelerateSlider 0\n"
                        "wait 4\n" +
                        D("stopped") + "wait 2\n" + D("standing"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json placed = Dump("placed");
    ASSERT_TRUE(placed.is_object()) << r.output;
    EXPECT_EQ(placed["activeVehicle"], 3);
    EXPECT_EQ(Named(placed["vehicles"], "ForageHarvester")["tank"]["capacity"], 6000.0);
    EXPECT_EQ(placed["ui"]["fillVolumeBar"]["active"], true) << "its tank shows on the HUD";

    const json chopping = Dump("chopping");
    EXPECT_EQ(Named(chopping["vehicles"], "ForageHarvester")["tank"]["chopping"], true);
    const json stopped = Dump("stopped");
    const json& tank = Named(stopped["vehicles"], "ForageHarvester")["tank"];
    const json& trailer = Named(stopped["implements"], "TippingTrailer");
    EXPECT_EQ(trailer["fillCrop"], "silage");
    EXPECT_EQ(tank["chopping"], false);
    const double fill = trailer["fill"].get<double>() + tank["fill"].get<double>();
    EXPECT_GT(trailer["fill"].get<double>(), 50.0);
    EXPECT_EQ(static_cast<double>(CountOf(stopped, "maize", "10") - CountOf(placed, "maize", "10")) * 4.0,
              fill)
        << "four units of silage a plant";
    EXPECT_EQ(CountOf(stopped, "maize", "7") + CountOf(stopped, "maize", "10"),
              CountOf(placed, "maize", "7") + CountOf(placed, "maize", "10"));
    EXPECT_NE(stopped["ui"]["volumePercentageText"]["text"], "%0");
    EXPECT_EQ(Named(Dump("standing")["implements"], "TippingTrailer")["fill"], trailer["fill"]);
}

} // namespace
