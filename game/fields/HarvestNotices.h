#pragma once
// What a harvesting machine tells the player when it leaves crop standing: a crop it cannot cut, a
// tank holding another crop, a full tank. Each is said once until the owner resets the notices (a
// header at each work start, the forage harvester each time it is entered); a full tank is said again
// each time a step fills it up.
#include "game/fields/CropHarvest.h"

#include <string_view>

class HarvestNotices {
public:
    // `machineKey` is the text key of the machine's name, for the wrong-crop message.
    void Tell(const CropHarvest::Outcome& outcome, std::string_view machineKey);
    void Reset() { toldWrongCrop_ = toldRefused_ = toldFull_ = false; }

    // The texts, in the player's language.
    static std::string WrongCropText(std::string_view machineKey, CropType crop);
    static std::string OtherCropText(CropType held);

private:
    bool toldWrongCrop_ = false, toldRefused_ = false, toldFull_ = false;
};
