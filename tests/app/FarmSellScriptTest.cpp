// Selling a load and spending the money, end to end through the farm binary as a player plays it: the
// small tractor hitches the half-full small trailer standing in the grain silo's bay, the work button
// tips the wheat, the trailer comes away empty and the balance rises by load x the day's wheat price;
// then, on foot, the store sells a plough for its shown price out of that balance. Each step is read
// back from the dump: the trailer's load and crop, the tip, the silo's prices, the HUD's balance and
// the store's lines.
#include "FarmRun.h"

#include <cmath>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

class FarmSell : public FarmScript {};

TEST_F(FarmSell, TipWheatAtTheSiloThenBuyAPloughWithTheMoney) {
    const std::string script =
        "frames 3\n"
        "tap enterTractorButton\n"
        // Facing west, the trailer behind the tractor with its box's middle in the silo's bay.
        "place SmallTractor -33.1 4.05 -8.5 270\n"
        "place SecondTrailer -28.5 4 -8.5 270\n"
        "wait 1.5\n"
        "tap attachButton\n"
        "wait 2\n" +
        D("hitched") +
        "tap workButton\n"
        "wait 1\n" +
        D("tipping") + "wait 4\n" + D("sold") +
        "key Escape\n"
        "frames 2\n" +
        D("paused") +
        "key Escape\n"
        "tap exitTractorButton\n"
        "wait 1\n"
        "tap storeButton\n"
        "frames 2\n"
        "tap equipmentButton\n"
        "frames 2\n" +
        D("browsing") + "tap selectButton\nwait 1\n" + D("bought") + "quit\n";
    const FarmResult run = PlayInEnglish(script, "sell.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const json hitched = Dump("hitched");
    const json& full = Named(hitched["implements"], "SecondTrailer");
    ASSERT_TRUE(full["attached"].get<bool>());
    ASSERT_EQ(full["fillCrop"], "wheat");
    const double load = full["fill"].get<double>();
    ASSERT_GT(load, 0.0);
    const int64_t start = hitched["farm"]["money"].get<int64_t>();
    EXPECT_EQ(start, 200000) << "a new farm's money";
    const json& silo = Named(hitched["farm"]["sellPoints"], "GrainSilo");
    const double wheat = silo["prices"]["wheat"].get<double>();
    EXPECT_EQ(wheat, hitched["farm"]["priceList"]["wheat"].get<double>());
    EXPECT_FALSE(silo["prices"].contains("silage")) << "the silo buys grain only";

    const json tipping = Dump("tipping");
    const json& tipper = Named(tipping["farm"]["tippers"], "SecondTrailer");
    EXPECT_EQ(tipper["phase"], "raising");
    EXPECT_GT(tipper["tilt"].get<double>(), 0.5);
    const double midway = Named(tipping["implements"], "SecondTrailer")["fill"].get<double>();
    EXPECT_LT(midway, load);
    EXPECT_GT(midway, 0.0);
    EXPECT_EQ(tipping["farm"]["money"].get<int64_t>(), start) << "paid when the load is out";

    const json sold = Dump("sold");
    const json& empty = Named(sold["implements"], "SecondTrailer");
    EXPECT_EQ(empty["fill"].get<double>(), 0.0);
    EXPECT_EQ(empty["fillCrop"], "noCrop");
    const int64_t takings = std::llround(load * wheat);
    const int64_t balance = sold["farm"]["money"].get<int64_t>();
    EXPECT_EQ(balance, start + takings);
    EXPECT_EQ(Named(sold["farm"]["sellPoints"], "GrainSilo")["takings"].get<int64_t>(), takings);
    EXPECT_EQ(Named(sold["farm"]["tippers"], "SecondTrailer")["phase"], "resting");
    EXPECT_EQ(sold["ui"]["moneyText2"]["text"],
              "$ " + std::to_string(balance / 1000) + "," +
                  std::string(3 - std::to_string(balance % 1000).size(), '0') +
                  std::to_string(balance % 1000));

    const json paused = Dump("paused");
    EXPECT_TRUE(paused["ui"]["balanceText"]["active"].get<bool>());
    EXPECT_NE(paused["ui"]["balanceText"]["text"].get<std::string>().find(
                  sold["ui"]["moneyText2"]["text"].get<std::string>()),
              std::string::npos);
    EXPECT_NE(paused["ui"]["priceListText"]["text"].get<std::string>().find("Wheat"), std::string::npos);

    const json browsing = Dump("browsing");
    ASSERT_EQ(browsing["store"]["preview"], "Plough");
    const int64_t price = browsing["store"]["price"].get<int64_t>();
    EXPECT_GT(price, 0);
    EXPECT_LT(price, takings) << "the load pays for a plough";
    EXPECT_NE(browsing["store"]["priceLine"]["text"].get<std::string>().find("Price: $ "), std::string::npos);

    const json bought = Dump("bought");
    EXPECT_EQ(bought["store"]["result"]["text"], "Purchase successful!");
    EXPECT_EQ(bought["farm"]["money"].get<int64_t>(), balance - price);
    int ploughs = 0;
    for (const json& implement : bought["implements"])
        ploughs += implement["name"] == "Plough" ? 1 : 0;
    EXPECT_EQ(ploughs, 2) << "the yard's plough and the bought one";
}

} // namespace
