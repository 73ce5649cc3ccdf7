// Sowing on the farm, end to end through the farm binary: the small tractor ploughs a strip of field 1
// northwards from the headland gap, parks the plough, and pulls the seeder over the same line and on
// past the strip's end. Wheat stands, not yet grown, on the ploughed cells and nowhere else; the seed
// level falls by the seed of each plant; past the strip the seeder sows nothing, marks nothing and the
// player is told once that the ground must be worked first.
#include "FarmRun.h"

#include <string>
#include <utility>
#include <vector>

using namespace farmtest;
using nlohmann::json;

namespace {

const json kSown = json::array({0.0, 0.0, 1.0, 1.0});
const json kUnworked = json::array({0.4, 0.4, 0.4, 1.0});

// Notches stay: W held for a while opens the throttle, S held for a while brings it back to neutral.
const char* const kDrive = "keydown W\n";
const char* const kStop = "keyup W\nkeydown S\nwait 3\nkeyup S\nwait 1\n";

constexpr double kSeedPerPlant = 0.0375; // the seeder's: a full 1500 sows a hectare
constexpr double kLineZ = -40.0;         // across the strip, on the field
constexpr double kPastZ = -22.0;         // across the seeder's path, past the ploughed strip

// In English whatever the machine's language: the toasts are read back by their text.
class FarmSow : public FarmScript {};

TEST_F(FarmSow, ASeederSowsThePloughedStripAndNothingElse) {
    std::string script = "frames 3\n"
                         "tap enterTractorButton\n"
                         "place Plough 50 4 -59 0\n"
                         "place SmallTractor 50 4.05 -57 0\n"
                         "wait 1.5\n"
                         "tap attachButton\n"
                         "wait 2\n"
                         "tap workButton\n"
                         "wait 3\n" +
                         std::string(kDrive) + "wait 12\n" + kStop + D("ploughed") +
                         "tap workButton\n"
                         "wait 3\n"
                         "tap attachButton\n"
                         "wait 2\n"
                         // The plough out of the way; the seeder's drawbar eye half a metre behind the
                         // tractor's drawbar.
                         "place Plough 40 4 -59 0\n"
                         "place SmallTractor 50 4.05 -57 0\n"
                         "place Seeder 50 4 -61.1 0\n"
                         "wait 1.5\n"
                         "tap attachButton\n"
                         "wait 2\n" +
                         D("hitched") +
                         "tap exitTractorButton\n"
                         "wait 1\n"
                         "tap enterTractorButton\n"
                         "wait 1\n" +
                         D("reentered") +
                         "tap workButton\n"
                         "wait 2\n" +
                         kDrive + "wait 16\n" + kStop;
    std::vector<std::pair<double, double>> probes;
    for (double z : {kLineZ, kPastZ})
        for (double x = 44.0; x <= 56.0 + 1e-9; x += 0.5)
            probes.emplace_back(x, z);
    for (auto [x, z] : probes)
        script += "probe " + std::to_string(x) + " " + std::to_string(z) + "\n";
    // Then to the seed pallet in the yard (3, 4, -12): the seeder's back a few metres from it, standing.
    script += D("sown") +
              "tap workButton\n"
              "wait 2\n"
              "place SmallTractor 3 4.05 -3.5 0\n"
              "place Seeder 3 4 -7.6 0\n"
              "wait 2\n" +
              D("refilled");
    FarmResult r = PlayInEnglish(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json ploughed = Dump("ploughed");
    ASSERT_TRUE(ploughed.is_object()) << r.output;
    const long ploughedTexels = ploughed["field"]["painted"]["plow"];
    EXPECT_GT(ploughedTexels, 60) << "a strip of a dozen metres or more";
    EXPECT_FALSE(ploughed["field"]["crops"]["wheat"].contains("-1")) << "nothing sown yet";

    const json hitched = Dump("hitched");
    const json& full = Named(hitched["implements"], "Seeder");
    ASSERT_TRUE(full.is_object());
    EXPECT_EQ(full["attachedTo"], "SmallTractor");
    EXPECT_EQ(full["seed"], "wheat");
    EXPECT_EQ(full["fill"], 1500.0) << "delivered full";
    EXPECT_EQ(full["fillCapacity"], 1500.0);
    EXPECT_EQ(hitched["hud"]["loadBar"], true) << "the seed shows on the load bar";
    EXPECT_EQ(hitched["hud"]["load"], "%100");
    const json reentered = Dump("reentered");
    EXPECT_EQ(reentered["activeVehicle"], 0);
    EXPECT_EQ(reentered["hud"]["loadBar"], true) << "back in the tractor, the seed shows again";

    const json sown = Dump("sown");
    ASSERT_TRUE(sown.is_object()) << r.output;
    const json& seeder = Named(sown["implements"], "Seeder");
    EXPECT_EQ(seeder["working"], true);
    EXPECT_GT(Named(sown["vehicles"], "SmallTractor")["position"][2].get<double>(), kPastZ + 4.0)
        << "driven on past the strip";
    // Every ploughed cell got a plant (stage -1: the first growth step brings it to 0), and those are all
    // the new plants of the field: the plan's crops elsewhere are as they were.
    const json& wheat = sown["field"]["crops"]["wheat"];
    ASSERT_TRUE(wheat.contains("-1")) << wheat;
    const long planted = wheat["-1"];
    EXPECT_EQ(planted, ploughedTexels);
    EXPECT_FALSE(wheat.contains("0"));
    EXPECT_EQ(sown["field"]["crops"]["total"].get<long>(),
              ploughed["field"]["crops"]["total"].get<long>() + planted);
    EXPECT_EQ(sown["field"]["painted"]["plow"], 0) << "the whole strip is sown";
    // The seeder is twice the plough's width and marks only the steps that found worked ground: about
    // twice the strip, never the unworked ground it drove on after.
    const long sownTexels = sown["field"]["painted"]["sow"];
    EXPECT_GT(sownTexels, 3 * ploughedTexels / 2);
    EXPECT_LT(sownTexels, 5 * ploughedTexels / 2);
    EXPECT_NEAR(seeder["fill"].get<double>(), 1500.0 - planted * kSeedPerPlant, 0.01);
    EXPECT_NEAR(std::stod(sown["hud"]["load"].get<std::string>().substr(1)),
                100.0 * seeder["fill"].get<double>() / 1500.0, 0.6)
        << "the bar follows the seed";

    const json& answers = sown["field"]["probes"];
    ASSERT_EQ(answers.size(), probes.size());
    int wheatOnLine = 0;
    for (size_t i = 0; i < probes.size(); ++i) {
        const json& a = answers[i];
        SCOPED_TRACE(a.dump());
        if (probes[i].second == kPastZ) {
            EXPECT_TRUE(a["crop"].is_null()) << "unworked: nothing sown";
            EXPECT_EQ(a["state"], kUnworked) << "and nothing marked";
            continue;
        }
        if (a["crop"].is_null()) continue;
        ++wheatOnLine;
        EXPECT_EQ(a["crop"]["kind"], "wheat");
        EXPECT_EQ(a["crop"]["stage"], -1);
        EXPECT_EQ(a["state"], kSown);
    }
    EXPECT_GE(wheatOnLine, 2) << "the strip, about 1.5 m wide";
    EXPECT_LE(wheatOnLine, 4);

    // Beside the pallet the hopper is topped up, and the player told.
    const json refilled = Dump("refilled");
    ASSERT_TRUE(refilled.is_object()) << r.output;
    EXPECT_EQ(Named(refilled["implements"], "Seeder")["fill"], 1500.0);
    EXPECT_EQ(Named(refilled["implements"], "Seeder")["attachedTo"], "SmallTractor");
    EXPECT_EQ(refilled["hud"]["load"], "%100");
    EXPECT_NE(r.output.find("Toast: The seed hopper is full"), std::string::npos) << r.output;

    // Told once, when the seeder left the strip for unworked ground.
    size_t told = 0;
    for (size_t at = r.output.find("Toast: Plough or cultivate the ground first"); at != std::string::npos;
         at = r.output.find("Toast: Plough or cultivate the ground first", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << r.output;
}

// The cultivator clears a strip of field 5's sugar beet (stage 6) and the beet drill sows the strip
// again: new beet (stage -1) on cultivated ground only, the rows marked, seed spent, and no seed button
// for a drill that sows nothing but beet.
TEST_F(FarmSow, TheCultivatorClearsBeetAndTheBeetDrillSowsTheStripAgain) {
    const std::string hitch = "wait 1.5\n"
                              "tap attachButton\n"
                              "wait 2\n";
    const std::string work = "tap workButton\n"
                             "wait 3\n" +
                             std::string(kDrive) + "wait 10\n" + kStop;
    FarmResult r = PlayInEnglish("frames 3\n"
                                 "tap enterTractorButton\n"
                                 "place Cultivator 50 4 -102 0\n"
                                 "place SmallTractor 50 4.05 -100 0\n" +
                                 hitch + D("start") + work + D("cultivated") +
                                 "tap workButton\n"
                                 "wait 3\n"
                                 "tap attachButton\n"
                                 "wait 2\n"
                                 "place Cultivator 40 4 -59 0\n"
                                 "place SmallTractor 50 4.05 -100 0\n"
                                 "place BeetDrill 50 4 -102 0\n" +
                                 hitch + D("drill") + work + D("sown"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json start = Dump("start"), cultivated = Dump("cultivated"), drill = Dump("drill"),
               sown = Dump("sown");
    ASSERT_TRUE(sown.is_object()) << r.output;
    const long beetBefore = start["field"]["crops"]["sugarBeet"]["6"];
    const long cultivatedTexels = cultivated["field"]["painted"]["cultivator"];
    ASSERT_GT(cultivatedTexels, 60);
    EXPECT_EQ(cultivated["field"]["crops"]["sugarBeet"]["6"].get<long>(), beetBefore - cultivatedTexels)
        << "every cultivated cell held a beet, and now holds none";
    EXPECT_EQ(cultivated["field"]["crops"]["total"].get<long>(),
              start["field"]["crops"]["total"].get<long>() - cultivatedTexels)
        << "nothing else was cleared";

    const json& fresh = Named(drill["implements"], "BeetDrill");
    EXPECT_EQ(fresh["seed"], "sugarBeet");
    EXPECT_EQ(fresh["fill"], 400.0);
    EXPECT_EQ(drill["work"]["buttons"]["work"], true);
    EXPECT_EQ(drill["work"]["buttons"]["changeSeed"], false) << "a beet drill sows only beet";
    EXPECT_EQ(drill["hud"]["loadBar"], true);
    EXPECT_EQ(drill["hud"]["cropIcon"], "sugarBeet");

    const json& beet = sown["field"]["crops"]["sugarBeet"];
    ASSERT_TRUE(beet.contains("-1")) << beet;
    const long planted = beet["-1"];
    EXPECT_GT(planted, 30);
    EXPECT_LE(planted, cultivatedTexels) << "only on the cultivated strip";
    EXPECT_EQ(beet["6"], cultivated["field"]["crops"]["sugarBeet"]["6"]);
    EXPECT_EQ(sown["field"]["painted"]["plantedRow"], planted) << "beet fills every cell it sows";
    EXPECT_EQ(sown["field"]["painted"]["cultivator"].get<long>(), cultivatedTexels - planted);
    EXPECT_NEAR(Named(sown["implements"], "BeetDrill")["fill"].get<double>(), 400.0 - planted * 0.01, 0.01);
    EXPECT_FALSE(sown["field"]["crops"]["maize"].contains("-1"));
}

} // namespace
