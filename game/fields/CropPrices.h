#pragma once
// What the farmyard's sell points pay for a unit of each crop on a game day. Each crop has a base
// price; a day's price lies within 10 % of it, moved by a fixed function of the day and the crop, so
// the same day always pays the same and the prices of one day do not all move together.
#include "game/specializations/CropType.h"

#include <array>
#include <cstdint>
#include <string_view>

// What can be sold: the crops, and straw (in bales, by their straw units), which is no crop kind.
enum class SaleGood : int32_t { wheat = 1, barley = 2, maize = 3, sugarBeet = 4, silage = 5, straw = 6 };

struct CropPrices {
    CropPrices() = delete;

    static constexpr std::array<SaleGood, 6> kGoods{SaleGood::wheat,     SaleGood::barley, SaleGood::maize,
                                                    SaleGood::sugarBeet, SaleGood::silage, SaleGood::straw};
    // The most a day moves a price from its base, as a share of it.
    static constexpr double kSwing = 0.10;

    // The price of one unit with no day's move.
    static double BasePrice(SaleGood good);
    // The price of one unit on a game day, in hundredths (whole cents).
    static double Price(SaleGood good, int32_t day);
    // The day's move: -1 ... 1, a share of kSwing.
    static double DayMove(SaleGood good, int32_t day);
    // A loaded crop as a good (noCrop: none, false).
    static bool ForCrop(CropType crop, SaleGood& good);
    // The good's text key (the crop's name, or straw).
    static std::string_view NameKey(SaleGood good);
    // "wheat", ... "straw": the good's name in the dump.
    static std::string_view Id(SaleGood good);
};
