#pragma once
// Short messages for the player ("Game saved"), gone after about two seconds.
//
// On a phone this is the system toast. On the desktop there is no system toast, so the message goes to
// the engine's toast overlay (drawn near the bottom of the window while the device system runs, and
// written to the log), which the player sees in the same place and for the same time. Headless runs keep
// it in Device::toasts() for scripts and tests.
#include <string_view>

struct ShowToast {
    ShowToast() = delete;
    // Seconds a message stays: the short duration of a phone toast.
    static constexpr float kShortDuration = 2.0f;
    // Shows the message; a newer message replaces the one on screen.
    static void Show(std::string_view ToastMessage);
};
