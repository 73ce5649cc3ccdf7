/*
 * Buys goods by the unit at the day's price and keeps each point's running totals. Awake and
 * OnDestroy maintain a shared list of points that For searches by good, while At asks physics for
 * trigger areas around a position and lets Contains decide. Sell does not test where the goods
 * are, so the caller picks the point first.
 */
#include "game/fields/SellPoint.h"

#include "game/frontend/LocalizeText.h"
#include "game/specializations/FarmAccount.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kMaxAreas = 16;

// The scene's points, in creation order: For() must not search the whole scene on every press.
std::vector<SellPoint*>& Points() {
    static std::vector<SellPoint*> points;
    return points;
}

} // namespace

void SellPoint::Awake() {
    Points().push_back(this);
}

void SellPoint::OnDestroy() {
    auto& points = Points();
    // The rest keep their order, so For still returns the oldest match, and no dangling pointer
    // stays behind.
    points.erase(std::remove(points.begin(), points.end(), this), points.end());
}

bool SellPoint::Takes(SaleGood good) const {
    return std::find(takes.begin(), takes.end(), good) != takes.end();
}

bool SellPoint::Contains(engine::Vector3 world) const {
    const engine::Vector3 local = transform()->InverseTransformPoint(world) - areaCentre;
    return std::fabs(local.x) <= areaHalfSize.x && std::fabs(local.y) <= areaHalfSize.y &&
           std::fabs(local.z) <= areaHalfSize.z;
}

int64_t SellPoint::Sell(SaleGood good, double units, int32_t day) {
    // Negating the comparison refuses NaN as well as zero and negative amounts, so neither total
    // can be spoiled by one.
    if (!Takes(good) || !(units > 0.0)) return 0;
    const double worth = units * CropPrices::Price(good, day);
    FarmAccount* account = FarmAccount::Find();
    // With no account in the scene the sale still counts: 10 units at 2.26 are worth 22.6 and add
    // 23 to the takings.
    const int64_t paid = account ? account->Credit(worth) : std::llround(worth);
    unitsSold += units;
    takings += paid;
    return paid;
}

std::string SellPoint::PriceLines(int32_t day) const {
    std::string lines;
    for (SaleGood good : takes) {
        if (!lines.empty()) lines += "\n";
        lines += LocalizeText::GetValueFromKey(CropPrices::NameKey(good)) + "  " +
                 FormatUnitPrice(CropPrices::Price(good, day));
    }
    return lines;
}

SellPoint* SellPoint::At(engine::Vector3 world) {
    std::array<engine::Collider*, kMaxAreas> areas{};
    const int n = engine::Physics::OverlapSphereNonAlloc(world, 0.05f, areas.data(), kMaxAreas,
                                                         1u << engine::Layers::Trigger, true);
    for (int i = 0; i < n; ++i) {
        SellPoint* point = areas[i] ? areas[i]->GetComponentInParent<SellPoint>() : nullptr;
        // The small query sphere can touch a box from just outside, so the exact test decides.
        if (point && point->enabled() && point->Contains(world)) return point;
    }
    return nullptr;
}

SellPoint* SellPoint::For(SaleGood good) {
    for (SellPoint* point : Points())
        if (point->Takes(good)) return point;
    return nullptr;
}

std::string SellPoint::FormatUnitPrice(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "$ %.2f", price);
    return text;
}
