// The day's prices: a fixed function of the day and the good, within 10 % of each good's base, so a
// script can predict what a load will fetch.
#include "game/fields/CropPrices.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct DayPrice {
    SaleGood good;
    int day;
    double price;
};

TEST(CropPrices, EachDayPaysItsOwnPriceForEachGood) {
    const DayPrice table[] = {
        {SaleGood::wheat, 0, 2.13},     {SaleGood::barley, 0, 1.90}, {SaleGood::maize, 0, 2.24},
        {SaleGood::sugarBeet, 0, 0.86}, {SaleGood::silage, 0, 0.57}, {SaleGood::straw, 0, 0.38},
        {SaleGood::wheat, 1, 2.15},     {SaleGood::maize, 1, 2.62},  {SaleGood::straw, 2, 0.44},
        {SaleGood::barley, 7, 2.14},    {SaleGood::wheat, 30, 2.05}, {SaleGood::silage, 365, 0.66},
    };
    for (const DayPrice& c : table) {
        SCOPED_TRACE(std::string(CropPrices::Id(c.good)) + " day " + std::to_string(c.day));
        EXPECT_DOUBLE_EQ(CropPrices::Price(c.good, c.day), c.price);
    }
}

TEST(CropPrices, StayWithinTenPercentOfTheBaseAndMoveFromDayToDay) {
    for (SaleGood good : CropPrices::kGoods) {
        SCOPED_TRACE(std::string(CropPrices::Id(good)));
        const double base = CropPrices::BasePrice(good);
        ASSERT_GT(base, 0.0);
        std::set<double> seen;
        for (int day = 0; day < 400; ++day) {
            const double price = CropPrices::Price(good, day);
            // Rounded to the cent, so the bound holds to half a cent.
            EXPECT_GE(price, base * 0.9 - 0.005) << "day " << day;
            EXPECT_LE(price, base * 1.1 + 0.005) << "day " << day;
            EXPECT_EQ(price, CropPrices::Price(good, day)) << "the same day pays the same";
            seen.insert(price);
        }
        EXPECT_GT(seen.size(), 5u) << "prices move";
    }
}

TEST(CropPrices, TheLoadedCropsAreGoodsAndNoCropIsNone) {
    SaleGood good = SaleGood::straw;
    EXPECT_FALSE(CropPrices::ForCrop(CropType::noCrop, good));
    for (CropType crop :
         {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet, CropType::silage}) {
        ASSERT_TRUE(CropPrices::ForCrop(crop, good));
        EXPECT_EQ(static_cast<int>(good), static_cast<int>(crop));
    }
}

} // namespace
