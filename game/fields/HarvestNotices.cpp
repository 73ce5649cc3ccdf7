#include "game/fields/HarvestNotices.h"

#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ShowToast.h"

#include <string>

namespace {

void Replace(std::string& text, std::string_view mark, std::string_view by) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), by);
}

} // namespace

std::string HarvestNotices::WrongCropText(std::string_view machineKey, CropType crop) {
    std::string text = LocalizeText::GetValueFromKey(TextKeys::cannotCutCrop);
    Replace(text, "{machine}", LocalizeText::GetValueFromKey(machineKey));
    Replace(text, "{crop}", LocalizeText::GetValueFromKey(TextKeys::CropName(crop)));
    return text;
}

std::string HarvestNotices::OtherCropText(CropType held) {
    std::string text = LocalizeText::GetValueFromKey(TextKeys::tankHoldsOtherCrop);
    Replace(text, "{crop}", LocalizeText::GetValueFromKey(TextKeys::CropName(held)));
    return text;
}

void HarvestNotices::Tell(const CropHarvest::Outcome& outcome, std::string_view machineKey) {
    // A step that cut and then ran out of room filled the tank up again: news, however often it was
    // full before.
    const bool filledUp = outcome.full && (outcome.cut > 0 || !toldFull_);
    // The most pressing first; a newer toast replaces the one on screen, so one a step.
    if (filledUp) {
        toldFull_ = true;
        ShowToast::Show(LocalizeText::GetValueFromKey(TextKeys::tankFull));
    } else if (outcome.refused != CropType::noCrop && !toldRefused_) {
        toldRefused_ = true;
        ShowToast::Show(OtherCropText(outcome.refused));
    } else if (outcome.wrongCrop != CropType::noCrop && !toldWrongCrop_) {
        toldWrongCrop_ = true;
        ShowToast::Show(WrongCropText(machineKey, outcome.wrongCrop));
    }
}
