/*
 * Works out prices from the good and the day alone, with nothing stored: Price scales BasePrice by
 * the hashed DayMove. ForCrop and NameKey cast between CropType and SaleGood by number, so the
 * values the two enums share must stay equal.
 */
#include "game/fields/CropPrices.h"

#include "game/frontend/TextKeys.h"

#include <cmath>

double CropPrices::BasePrice(SaleGood good) {
    // Per unit: a full large tipping trailer of wheat (12,000) pays for a plough and a cultivator.
    switch (good) {
    case SaleGood::wheat:
        return 2.20;
    case SaleGood::barley:
        return 2.00;
    case SaleGood::maize:
        return 2.40;
    case SaleGood::sugarBeet:
        return 0.90;
    case SaleGood::silage:
        return 0.60;
    case SaleGood::straw:
        return 0.40;
    }
    return 0.0;
}

double CropPrices::DayMove(SaleGood good, int32_t day) {
    // A small integer hash of (day, good): neighbouring days and goods land far apart.
    uint32_t h = static_cast<uint32_t>(day) * 0x9E3779B1u ^ static_cast<uint32_t>(good) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The remainder is 0 ... 2000, so the move runs from -1 to 1 in steps of 0.001; a remainder of
    // 1500 gives 0.5.
    return (static_cast<double>(h % 2001u) - 1000.0) / 1000.0;
}

double CropPrices::Price(SaleGood good, int32_t day) {
    const double price = BasePrice(good) * (1.0 + kSwing * DayMove(good, day));
    // Wheat on a day with move 0.5: 2.20 * 1.05 = 2.31.
    return std::round(price * 100.0) / 100.0;
}

bool CropPrices::ForCrop(CropType crop, SaleGood& good) {
    if (crop == CropType::noCrop) return false;
    // On false, good keeps its old value, so callers must check the result first.
    good = static_cast<SaleGood>(static_cast<int32_t>(crop));
    return true;
}

std::string_view CropPrices::NameKey(SaleGood good) {
    // Straw has no CropType, so it must be caught before the cast.
    if (good == SaleGood::straw) return TextKeys::straw;
    return TextKeys::CropName(static_cast<CropType>(static_cast<int32_t>(good)));
}

std::string_view CropPrices::Id(SaleGood good) {
    switch (good) {
    case SaleGood::wheat:
        return "wheat";
    case SaleGood::barley:
        return "barley";
    case SaleGood::maize:
        return "maize";
    case SaleGood::sugarBeet:
        return "sugarBeet";
    case SaleGood::silage:
        return "silage";
    case SaleGood::straw:
        return "straw";
    }
    return "";
}
