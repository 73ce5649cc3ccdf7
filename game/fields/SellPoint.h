#pragma once
// A place in the farmyard that buys what is tipped or unloaded in its marked area: the grain silo
// (wheat, barley, maize), the silage bunker (silage, sugar beet), the straw stack (straw, by the bale).
// The area is a trigger box on the "trigger" layer under the point's object, as the straw stack's is,
// so a trailer finds the point it stands in by one query. A sale pays the day's price a unit
// (CropPrices) into the farm's account and is counted.
#include "game/fields/CropPrices.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

class SellPoint : public engine::Component {
public:
    // template: what it buys, its name's text key, and the area (a box in the object's frame).
    std::vector<SaleGood> takes;
    std::string nameKey;
    engine::Vector3 areaCentre{0, 0, 0};
    engine::Vector3 areaHalfSize{4, 3, 6};
    // What it bought since the scene started: units and takings.
    double unitsSold = 0.0;
    int64_t takings = 0;

    void Awake() override;
    void OnDestroy() override;

    bool Takes(SaleGood good) const;
    bool Contains(engine::Vector3 world) const;
    // Buys `units` of the good at the day's price into the scene's account; returns the takings (0
    // when it does not take the good).
    int64_t Sell(SaleGood good, double units, int32_t day);
    // One line a good it takes: "Wheat  $ 2.20".
    std::string PriceLines(int32_t day) const;

    // The point whose area holds the point, or null.
    static SellPoint* At(engine::Vector3 world);
    // The scene's first point that takes the good, or null.
    static SellPoint* For(SaleGood good);
    // "$ 2.20": a unit price.
    static std::string FormatUnitPrice(double price);
};
