/*
 * Runs a tip as a cycle of three phases that Update advances once a frame. Press checks load and
 * place and records the point, good, day and amount; raising then tilts the box and drains the
 * load, Finish sells it, and lowering returns the box to rest. The sale works from those recorded
 * values because the trailer itself is empty by then. A slower check in Update announces prices,
 * but only while the box rests.
 */
#include "game/fields/TrailerTipping.h"

#include "game/fields/ImplementController.h"
#include "game/fields/SellPoint.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/DayTime.h"
#include "game/specializations/FarmAccount.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The search resumes behind the inserted text, so a replacement that contains the mark itself is
// not expanded again.
void Replace(std::string& text, std::string_view mark, std::string_view by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

std::string GoodName(SaleGood good) {
    return LocalizeText::GetValueFromKey(CropPrices::NameKey(good));
}

} // namespace

void TrailerTipping::Awake() {
    ic_ = GetComponent<ImplementController>();
    if (engine::GameObject* b = box.get()) {
        restPosition_ = b->transform()->localPosition();
        restRotation_ = b->transform()->localRotation();
    }
    // Starting from the current work state keeps an implement that is already working from
    // counting as pressed on the first update.
    if (ic_) wasActive_ = ic_->isActive;
}

void TrailerTipping::Update() {
    if (!ic_) return;
    // The work button's press is a change of the work state, whichever way (a coupling stops it too,
    // but only while attached does a change come from the button).
    if (ic_->isActive != wasActive_) {
        // Recorded even when detached, so a stop caused by uncoupling is used up here and not
        // taken for a press after the next coupling.
        wasActive_ = ic_->isActive;
        if (ic_->IsAttached()) Press();
    }
    const float dt = engine::Time::deltaTime();
    if (phase_ == Phase::raising) {
        sinceStart_ += dt;
        SetTilt(std::min(1.0f, sinceStart_ / settings.raiseSeconds));
        const float flowStart = settings.raiseSeconds * 0.5f;
        // Negative until the box is half up, hence the clamp. With the default settings the flow
        // runs from 0.5 s to 2 s: at 1.25 s flowed is 0.5 and half of startLoad_ is left.
        const float flowed = engine::Mathf::Clamp01((sinceStart_ - flowStart) / settings.flowSeconds);
        ic_->SetFillUnit(static_cast<float>(startLoad_ * (1.0 - flowed)));
        if (flowed >= 1.0f) Finish();
    } else if (phase_ == Phase::lowering) {
        SetTilt(std::max(0.0f, tilt_ - dt / settings.raiseSeconds));
        if (tilt_ <= 0.0f) phase_ = Phase::resting;
    }

    // Arriving with a load at a point that buys it tells the day's price.
    sinceArrivalCheck_ += dt;
    if (sinceArrivalCheck_ < settings.arrivalCheckSeconds) return;
    sinceArrivalCheck_ = 0.0f;
    SellPoint* here = ic_->IsAttached() ? SellPoint::At(transform()->TransformPoint(probe)) : nullptr;
    if (here == lastArrival_) return;
    // Remembered before the checks below, so a point reached empty or in mid-tip stays silent
    // until a check finds the trailer away from it or uncoupled.
    lastArrival_ = here;
    SaleGood good;
    if (!here || phase_ != Phase::resting || ic_->FillUnit() <= 0.0f ||
        !CropPrices::ForCrop(ic_->TrailerCropType(), good) || !here->Takes(good))
        return;
    std::string text = LocalizeText::GetValueFromKey(TextKeys::sellPointPrice);
    Replace(text, "{place}", LocalizeText::GetValueFromKey(here->nameKey));
    Replace(text, "{crop}", GoodName(good));
    Replace(text, "{price}", SellPoint::FormatUnitPrice(CropPrices::Price(good, DayTime::Days)));
    LocalizeText::Showtoast(text);
}

bool TrailerTipping::Press() {
    // Refusing a press outside the resting phase keeps a running tip from overwriting its recorded
    // load and sale.
    if (!ic_ || phase_ != Phase::resting || ic_->FillUnit() <= 0.0f) return false;
    SaleGood good;
    if (!CropPrices::ForCrop(ic_->TrailerCropType(), good)) return false;
    SellPoint* here = SellPoint::At(transform()->TransformPoint(probe));
    if (!here || !here->Takes(good)) {
        SellPoint* buyer = SellPoint::For(good);
        std::string text = LocalizeText::GetValueFromKey(buyer ? TextKeys::tipAt : TextKeys::noSellPoint);
        if (buyer) Replace(text, "{place}", LocalizeText::GetValueFromKey(buyer->nameKey));
        Replace(text, "{crop}", GoodName(good));
        LocalizeText::Showtoast(text);
        return false;
    }
    point_.Reset(here);
    good_ = good;
    // The price is the one of the day the load went in, however long the tip takes.
    day_ = DayTime::Days;
    startLoad_ = ic_->FillUnit();
    sinceStart_ = 0.0f;
    phase_ = Phase::raising;
    return true;
}

void TrailerTipping::Finish() {
    ic_->SetFillUnit(0.0f);
    ic_->SetTrailerCropType(CropType::noCrop);
    SellPoint* point = point_.get();
    lastSoldUnits_ = startLoad_;
    // Sells the amount recorded at the press, not the fill, which is already 0; without a point
    // the takings are 0.
    lastTakings_ = point ? point->Sell(good_, startLoad_, day_) : 0;
    std::string text = LocalizeText::GetValueFromKey(TextKeys::sold);
    // The units grouped as the money is: "4,000".
    Replace(text, "{amount}", FarmAccount::Format(std::llround(startLoad_)).substr(2));
    Replace(text, "{crop}", GoodName(good_));
    Replace(text, "{money}", FarmAccount::Format(lastTakings_));
    LocalizeText::Showtoast(text);
    phase_ = Phase::lowering;
}

void TrailerTipping::SetTilt(float tilt) {
    tilt_ = engine::Mathf::Clamp01(tilt);
    engine::GameObject* b = box.get();
    if (!b) return;
    // Front up about the hinge at the rear: a positive turn about +X lowers +Z, so the turn is negative.
    const engine::Quaternion turn = engine::Quaternion::Euler(-settings.tipAngle * tilt_, 0, 0);
    // Both values start from the rest pose, not the current one, so no error builds up over the
    // frames and tilt 0 restores the pose. Turning the offset from the hinge leaves the hinge
    // itself in place.
    b->transform()->SetLocalRotation(turn * restRotation_);
    b->transform()->SetLocalPosition(hinge + turn * (restPosition_ - hinge));
}
