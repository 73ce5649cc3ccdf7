/*
 * Hands the message to the device layer with the fixed short duration.
 */
#include "game/specializations/ShowToast.h"

#include "platform/device/Device.h"

void ShowToast::Show(std::string_view ToastMessage) {
    engine::Device::ShowToast(ToastMessage, kShortDuration);
}
