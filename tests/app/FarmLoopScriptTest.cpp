// A whole round of the farm's year on a strip of field 1, end to end through the farm binary and as a
// player plays it: the small tractor ploughs the strip, cultivates it and sows it with the seeder; the
// pause menu's fastest time speed brings the wheat to ripe by the next day; the combine cuts it into its
// tank and lays the straw behind; the baler bales the straw, the bale trailer picks the bales up and
// hands them to the straw stack; and a restart finds the saved field as it was left. Each step is read
// back from the dump: crops by kind and stage, the seed, the tank, the swaths and the bales. The second
// half of the round follows the grain: from the combine's tank through its pipe into the tipping
// trailer, towed to the grain silo, tipped and sold, and the money spent in the store.
#include "FarmRun.h"

#include <cmath>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

// Notches stay: W held opens the throttle, S held for a while brings it back to neutral.
std::string Drive(int seconds) {
    return "keydown W\nwait " + std::to_string(seconds) + "\nkeyup W\nkeydown S\nwait 3\nkeyup S\nwait 1\n";
}

// The small tractor facing north at the strip's south end, with `implement` half a metre behind its
// hitch (mounted implements 2 m, the trailed ones on the drawbar 4.1 to 5.2 m), hitched and working.
std::string HitchAndWork(const std::string& implement, const std::string& x, const std::string& behindZ) {
    return "place SmallTractor " + x + " 4.05 -57 0\n" + "place " + implement + " " + x + " 4 " + behindZ +
           " 0\n"
           "wait 1.5\n"
           "tap attachButton\n"
           "wait 2\n"
           "tap workButton\n"
           "wait 3\n";
}

// Stops the work and parks the implement, then moves it out of the way.
std::string Park(const std::string& implement, const std::string& where) {
    return "tap workButton\n"
           "wait 3\n"
           "tap attachButton\n"
           "wait 2\n"
           "place " +
           implement + " " + where + " 0\n";
}

int64_t CountOf(const json& dump, const char* crop, const char* stage) {
    const json& byStage = dump["field"]["crops"][crop];
    return byStage.contains(stage) ? byStage[stage].get<int64_t>() : 0;
}

class FarmLoop : public FarmScript {};

TEST_F(FarmLoop, PloughSowGrowHarvestAndBaleAStripThenFindItSaved) {
    const std::string script =
        "frames 3\n"
        "tap enterTractorButton\n" +
        D("start") + HitchAndWork("Plough", "50", "-59") + Drive(12) + D("ploughed") +
        Park("Plough", "40 4 -59") + HitchAndWork("Cultivator", "50", "-59") + Drive(12) + D("cultivated") +
        Park("Cultivator", "36 4 -59") + HitchAndWork("Seeder", "50", "-61.1") + Drive(16) +
        "tap workButton\n"
        "wait 2\n" +
        D("sown") +
        // Out of the tractor, the fastest time speed, and a game day and a half.
        "tap exitTractorButton\n"
        "wait 1\n"
        "key Escape\n"
        "slider timeSpeedChanger 6\n"
        "key Escape\n"
        "wait 900\n" +
        D("ripe") +
        "key Escape\n"
        "slider timeSpeedChanger 2\n"
        "key Escape\n"
        // Into the combine (the vehicles go small tractor, large tractor, combine, forage harvester,
        // crawler), the grain header in front of it.
        "tap enterTractorButton\n"
        "tap changeTractorButton\n"
        "frames 3\n"
        "tap changeTractorButton\n"
        "frames 3\n"
        "place CombineHarvester 50 4 -60 0\n"
        "place GrainHeader 50 4 -56.5 0\n"
        "wait 0.6\n"
        "tap attachButton\n"
        "wait 1.5\n"
        "tap workButton\n"
        "wait 3\n"
        "slider accelerateSlider 1\n"
        "wait 14\n"
        "slider accelerateSlider 0\n"
        "wait 2\n" +
        D("harvested") +
        // Back to the small tractor, the seeder left on the headland, the baler behind.
        "tap changeTractorButton\n"
        "frames 3\n"
        "tap changeTractorButton\n"
        "frames 3\n"
        "tap changeTractorButton\n"
        "frames 3\n"
        "tap attachButton\n"
        "wait 1\n"
        "place Seeder 36 4 -70 0\n" +
        HitchAndWork("Baler", "50", "-62.1") + Drive(24) + D("baled") + "save\n" + Park("Baler", "40 4 -30") +
        // The bale trailer driven up beside the swath line picks up the bales it passes.
        HitchAndWork("BaleTrailer", "52.5", "-62.2") + Drive(20) + D("loaded") +
        // Into the straw stack's area in the yard; one press there hands the bales over.
        "place SmallTractor -13 4.05 -20 0\n"
        "place BaleTrailer -13 4 -25.22 0\n"
        "wait 2\n"
        "tap workButton\n"
        "wait 0.5\n" +
        D("stacked");
    FarmResult r = PlayInEnglish(script, "loop.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Ploughed and cultivated: a strip of a dozen metres, and nothing planted yet.
    const json start = Dump("start"), ploughed = Dump("ploughed"), cultivated = Dump("cultivated");
    ASSERT_TRUE(cultivated.is_object()) << r.output;
    EXPECT_GT(ploughed["field"]["painted"]["plow"].get<int64_t>(), 60);
    EXPECT_GT(cultivated["field"]["painted"]["cultivator"].get<int64_t>(), 60);
    EXPECT_EQ(cultivated["field"]["crops"]["total"], start["field"]["crops"]["total"]);
    const int64_t worked = cultivated["field"]["painted"]["plow"].get<int64_t>() +
                           cultivated["field"]["painted"]["cultivator"].get<int64_t>();

    // Sown: a plant on every worked cell, nowhere else, each paid for with seed.
    const json sown = Dump("sown");
    const int64_t planted = CountOf(sown, "wheat", "-1");
    EXPECT_EQ(planted, worked);
    EXPECT_EQ(sown["field"]["crops"]["total"].get<int64_t>(),
              start["field"]["crops"]["total"].get<int64_t>() + planted);
    const json& seeder = Named(sown["implements"], "Seeder");
    EXPECT_EQ(seeder["seed"], "wheat");
    EXPECT_NEAR(seeder["fill"].get<double>(), 1500.0 - planted * 0.0375, 0.01);
    EXPECT_EQ(sown["hud"]["loadBar"], true) << "the seed shows while the seeder is hitched";

    // Ripe by the next day: every plant of the strip has grown to stage 9, and nothing is still growing.
    const json ripe = Dump("ripe");
    EXPECT_EQ(ripe["clock"]["days"], sown["clock"]["days"].get<int>() + 1);
    EXPECT_LE(ripe["clock"]["hours"].get<int>(), 18) << "ripe by the evening";
    EXPECT_GE(ripe["growth"]["passesStarted"].get<int>(), 10);
    for (const char* stage : {"-1", "0", "1", "2", "3", "4", "5", "6", "7", "8"})
        EXPECT_EQ(CountOf(ripe, "wheat", stage), 0) << "stage " << stage;
    EXPECT_EQ(CountOf(ripe, "wheat", "9"),
              CountOf(sown, "wheat", "9") + CountOf(sown, "wheat", "3") + planted)
        << "the strip and field 5's young wheat ripened";

    // Harvested: the strip is stubble, its grain in the tank, a unit a plant, half as much straw behind.
    const json harvested = Dump("harvested");
    const json& tank = Named(harvested["vehicles"], "CombineHarvester")["tank"];
    EXPECT_EQ(tank["crop"], "wheat");
    EXPECT_EQ(tank["fill"].get<double>(), static_cast<double>(planted));
    EXPECT_EQ(tank["loadShown"], true);
    EXPECT_EQ(CountOf(harvested, "wheat", "10") - CountOf(ripe, "wheat", "10"), planted);
    const json& swaths = harvested["field"]["swaths"];
    EXPECT_GT(swaths["count"].get<int>(), 10);
    EXPECT_NEAR(swaths["totalAmount"].get<double>() + tank["tempWindrow"].get<double>(), 0.5 * planted, 1e-3);

    // Baled: the straw the baler took is in its bales and its chamber, a bale for every fifty.
    const json baled = Dump("baled");
    const json& baler = Named(baled["bales"]["balers"], "Baler");
    const double taken =
        swaths["totalAmount"].get<double>() - baled["field"]["swaths"]["totalAmount"].get<double>();
    EXPECT_GT(taken, 0.8 * swaths["totalAmount"].get<double>()) << "the baler followed the swath line";
    const int made = baler["balesMade"];
    EXPECT_EQ(made, static_cast<int>(std::floor(taken / 50.0 + 1e-6)));
    EXPECT_NEAR(baler["chamber"].get<double>(), taken - 50.0 * made, 1e-3);
    ASSERT_GE(made, 1);
    EXPECT_EQ(baled["bales"]["count"], made);

    // Loaded and stacked: every bale from the field onto the deck, then onto the straw stack.
    const json loaded = Dump("loaded"), stacked = Dump("stacked");
    EXPECT_EQ(loaded["bales"]["count"], 0);
    EXPECT_EQ(Named(loaded["bales"]["baleTrailers"], "BaleTrailer")["bales"], made);
    EXPECT_EQ(Named(stacked["bales"]["baleTrailers"], "BaleTrailer")["bales"], 0);
    EXPECT_EQ(Named(stacked["bales"]["strawStacks"], "StrawStack")["bales"], made);

    // A restart opens the field as it was saved after baling: the stubble, the swaths left, the bales
    // where they lay and the clock.
    FarmResult again = PlayInEnglish("frames 3\n" + D("restarted") + "quit\n", "again.txt");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const json restarted = Dump("restarted");
    EXPECT_EQ(restarted["field"]["crops"]["wheat"], baled["field"]["crops"]["wheat"]);
    EXPECT_EQ(restarted["field"]["swaths"], baled["field"]["swaths"]);
    ASSERT_EQ(restarted["bales"]["count"], made);
    for (int i = 0; i < made; ++i)
        EXPECT_LT(
            Distance(restarted["bales"]["ground"][i]["position"], baled["bales"]["ground"][i]["position"]),
            0.05);
    EXPECT_EQ(restarted["clock"]["days"], baled["clock"]["days"]);
    EXPECT_EQ(restarted["clock"]["hours"], baled["clock"]["hours"]);
}

TEST_F(FarmLoop, TheGrainGoesThroughThePipeToTheSiloAndPaysForAMachine) {
    // A strip of field 2's ripe wheat; then the header off and the combine stood beside the tipping
    // trailer, whose box is where the pipe's end swings to.
    const std::string script = kHarvestAndStandBesideTheTrailer + D("harvested") +
                               "tap pipeOpenClose\n"
                               "wait 8\n" +
                               D("unloaded") +
                               "tap pipeOpenClose\n"
                               "wait 1.5\n"
                               // On to the small tractor (forage harvester, crawler, small tractor), the
                               // loaded trailer behind it with its box in the grain silo's bay.
                               "tap changeTractorButton\n"
                               "frames 3\n"
                               "tap changeTractorButton\n"
                               "frames 3\n"
                               "tap changeTractorButton\n"
                               "frames 3\n"
                               "place SmallTractor -32.9 4.05 -8.5 270\n"
                               "place TippingTrailer -28.5 4 -8.5 270\n"
                               "wait 1.5\n"
                               "tap attachButton\n"
                               "wait 2\n" +
                               D("atTheSilo") +
                               "tap workButton\n"
                               "wait 5\n" +
                               D("sold") +
                               "tap exitTractorButton\n"
                               "wait 1\n"
                               "tap storeButton\n"
                               "frames 2\n"
                               "tap equipmentButton\n"
                               "frames 2\n" +
                               D("browsing") +
                               "tap selectButton\n"
                               "wait 1\n" +
                               D("bought") + "quit\n";
    FarmResult r = PlayInEnglish(script, "sell.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto tankOf = [](const json& dump) { return Named(dump["vehicles"], "CombineHarvester")["tank"]; };
    auto trailerOf = [](const json& dump) { return Named(dump["implements"], "TippingTrailer"); };

    const json harvested = Dump("harvested");
    ASSERT_TRUE(harvested.is_object()) << r.output;
    const double grain = tankOf(harvested)["fill"].get<double>();
    EXPECT_GT(grain, 200.0);
    EXPECT_EQ(tankOf(harvested)["crop"], "wheat");
    EXPECT_EQ(trailerOf(harvested)["fill"].get<double>(), 0.0);
    const int64_t start = harvested["farm"]["money"].get<int64_t>();

    // Every unit that left the tank is in the trailer, as wheat.
    const json unloaded = Dump("unloaded");
    EXPECT_EQ(tankOf(unloaded)["fill"].get<double>(), 0.0);
    EXPECT_EQ(trailerOf(unloaded)["fill"].get<double>(), grain);
    EXPECT_EQ(trailerOf(unloaded)["fillCrop"], "wheat");

    const json atTheSilo = Dump("atTheSilo");
    EXPECT_EQ(trailerOf(atTheSilo)["attachedTo"], "SmallTractor");
    EXPECT_EQ(trailerOf(atTheSilo)["fill"].get<double>(), grain) << "nothing lost on the way";
    const double price = Named(atTheSilo["farm"]["sellPoints"], "GrainSilo")["prices"]["wheat"].get<double>();

    // Tipped and sold at the day's price; the money is in the balance.
    const json sold = Dump("sold");
    EXPECT_EQ(trailerOf(sold)["fill"].get<double>(), 0.0);
    EXPECT_EQ(trailerOf(sold)["fillCrop"], "noCrop");
    const int64_t takings = std::llround(grain * price);
    EXPECT_EQ(sold["farm"]["money"].get<int64_t>(), start + takings);

    // The store's first piece of equipment at its shown price, out of that balance.
    const json browsing = Dump("browsing"), bought = Dump("bought");
    const int64_t cost = browsing["store"]["price"].get<int64_t>();
    ASSERT_GT(cost, 0);
    EXPECT_EQ(bought["farm"]["money"].get<int64_t>(), start + takings - cost);
    EXPECT_EQ(bought["implements"].size(), browsing["implements"].size() + 1) << "delivered to the bay";
}

} // namespace
