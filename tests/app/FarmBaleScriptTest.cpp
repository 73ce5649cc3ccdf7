// Bales on the farm, end to end through the farm binary: straw swaths lie in a row on field 2's
// stubble (from a swath file written into the data folder before the start), the small tractor pulls
// the baler over them, and a bale drops behind it for every fifty of straw while the rest waits in the
// chamber; the bale trailer parked beside the row loads the bales within its reach at the press of its
// work button and hands them to the farmyard's straw stack; the save keeps the bales that lie on the
// ground, and they are there after a restart.
#include "FarmRun.h"

#include <cmath>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

// One swath of ten units of straw (what a combine's swath line carries) on every metre of the line
// x = 90 from z = 84 to 111: 280 of straw.
std::string SwathRow() {
    json row = json::array();
    for (int z = 84; z < 112; ++z)
        row.push_back({{"bulkObject", {{"instanceID", 0}}},
                       {"bulkType", 1},
                       {"amount", 10.0},
                       {"added", true},
                       {"pos", {{"x", 90}, {"y", 4.0}, {"z", z}}},
                       {"rot", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                       {"index", {{"x", (90 + 256) * 2}, {"y", (z + 256) * 2}}}});
    return row.dump();
}

class FarmBales : public FarmScript {};

TEST_F(FarmBales, TheBalerBalesTheSwathsTheTrailerLoadsThemAndTheSaveKeepsThem) {
    dir.Write("FarmingBaseTerrain_Bulk.dat", SwathRow());
    // The baler's drawbar eye half a metre behind the tractor's, on the stubble south of the row.
    const std::string bale = "frames 3\n"
                             "tap enterTractorButton\n"
                             "place SmallTractor 90 4.05 80 0\n"
                             "place Baler 90 4 74.9 0\n"
                             "wait 1.5\n"
                             "tap attachButton\n"
                             "wait 1.5\n"
                             "tap workButton\n"
                             "wait 0.5\n" +
                             D("working") +
                             "keydown W\n"
                             "wait 12\n"
                             "keyup W\n"
                             "keydown S\n"
                             "wait 1\n"
                             "keyup S\n"
                             "wait 3\n" +
                             D("baled") +
                             // Work off, the baler left on the field; the bale trailer brought up
                             // beside the row's first bales.
                             "tap workButton\n"
                             "wait 0.5\n"
                             "tap attachButton\n"
                             "wait 1\n"
                             "place SmallTractor 92.6 4.05 88.7 0\n"
                             "place BaleTrailer 92.6 4 83.5 0\n"
                             "wait 1.5\n"
                             "tap attachButton\n"
                             "wait 1.5\n" +
                             D("trailer") +
                             "tap workButton\n"
                             "wait 1\n" +
                             D("loaded") + "save\n" + D("saved") +
                             // Into the straw stack's area in the farmyard: the press that ends the
                             // loading hands the bales over.
                             "place SmallTractor -13 4.05 -20 0\n"
                             "place BaleTrailer -13 4 -25.22 0\n"
                             "wait 2\n" +
                             D("atStack") + "tap workButton\nwait 0.5\n" + D("stacked");
    FarmResult r = Play(bale);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json working = Dump("working");
    ASSERT_TRUE(working.is_object()) << r.output;
    EXPECT_EQ(Named(working["implements"], "Baler")["working"], true);
    EXPECT_EQ(working["field"]["swaths"]["count"], 28);
    EXPECT_EQ(working["hud"]["loadBar"], true) << "the chamber shows on the load bar";
    EXPECT_EQ(working["bales"]["count"], 0);

    // Every bale holds four; what is short of a bale waits in the chamber; the straw is all there.
    const json baled = Dump("baled");
    const json& baler = baled["bales"]["balers"][0];
    const int made = baler["balesMade"];
    EXPECT_GE(made, 4) << "the baler drove over most of the row";
    EXPECT_EQ(baled["bales"]["count"], made);
    for (const json& b : baled["bales"]["ground"]) {
        EXPECT_EQ(b["straw"], 50.0);
        EXPECT_NEAR(b["position"][0].get<double>(), 90.0, 0.6) << "dropped behind the baler, on its line";
        EXPECT_NEAR(b["position"][1].get<double>(), 4.0, 0.05) << "lying on the ground";
    }
    const double taken = 280.0 - baled["field"]["swaths"]["totalAmount"].get<double>();
    EXPECT_NEAR(made * 50.0 + baler["chamber"].get<double>(), taken, 1e-3);
    EXPECT_LT(baler["chamber"].get<double>(), 50.0);
    EXPECT_EQ(baled["field"]["painted"]["plow"], 0) << "a baler marks no ground";

    const json trailer = Dump("trailer");
    EXPECT_EQ(Named(trailer["vehicles"], "SmallTractor")["hitched"], json::array({"BaleTrailer"}));
    EXPECT_EQ(trailer["ui"]["workButton"]["active"], true) << "the bale trailer's work button loads";

    // The two bales within reach went onto the deck; the rest still lie in the stubble.
    const json loaded = Dump("loaded");
    const json& deck = loaded["bales"]["baleTrailers"][0];
    EXPECT_EQ(deck["bales"], 2);
    EXPECT_EQ(deck["straw"], 100.0);
    EXPECT_EQ(Named(loaded["implements"], "BaleTrailer")["fill"], 2.0);
    EXPECT_EQ(loaded["bales"]["count"], made - 2);
    EXPECT_EQ(loaded["hud"]["loadBar"], true);

    const json atStack = Dump("atStack");
    EXPECT_EQ(atStack["bales"]["baleTrailers"][0]["bales"], 2) << "driving there keeps the load on";
    EXPECT_EQ(atStack["bales"]["strawStacks"][0]["bales"], 0);
    const json stacked = Dump("stacked");
    EXPECT_EQ(stacked["bales"]["baleTrailers"][0]["bales"], 0);
    EXPECT_EQ(stacked["bales"]["strawStacks"][0]["bales"], 2);
    EXPECT_EQ(stacked["bales"]["strawStacks"][0]["straw"], 100.0);
    EXPECT_EQ(stacked["bales"]["count"], made - 2) << "stored bales do not come back onto the ground";

    // A restart: the bales on the ground lie where they were saved; those on the deck are not kept.
    const json saved = Dump("saved");
    EXPECT_TRUE(std::filesystem::exists(dir / "FarmingBaseTerrain_Bales.json"));
    r = Play("frames 3\nwait 1\n" + D("restarted"), "restart.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json restarted = Dump("restarted");
    ASSERT_EQ(restarted["bales"]["count"], saved["bales"]["count"]);
    for (size_t i = 0; i < saved["bales"]["ground"].size(); ++i) {
        const json& was = saved["bales"]["ground"][i];
        const json& now = restarted["bales"]["ground"][i];
        EXPECT_LT(Distance(was["position"], now["position"]), 0.02) << i;
        EXPECT_EQ(now["straw"], 50.0);
    }
    EXPECT_EQ(restarted["bales"]["baleTrailers"][0]["bales"], 0);
    EXPECT_NEAR(restarted["field"]["swaths"]["totalAmount"].get<double>(),
                saved["field"]["swaths"]["totalAmount"].get<double>(), 1e-3)
        << "the swaths left in the row are saved too";
}

} // namespace
