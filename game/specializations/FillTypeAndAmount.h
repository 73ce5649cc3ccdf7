#pragma once
// An amount of one crop kind. Shared by reference (hold it through a pointer) when it is passed around.
#include "game/specializations/CropType.h"

struct FillTypeAndAmount {
    float amount = 0.0f;
    CropType cropType = CropType::noCrop;
};
