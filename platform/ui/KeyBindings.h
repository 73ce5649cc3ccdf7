#pragma once
// Keyboard shortcuts onto named UI controls, filled by content. A bound key acts on the control the way a
// finger would: a button gets its press on key down and its release and click on key up; a slider gets a
// press, then moves while the key is held, then a release (what the slider does on release, a spring
// back for example, is the game's own reaction to that release), or steps it from notch to notch (see
// BindSliderNotches); a joystick is deflected by its four keys.
// Controls are looked up by name among active objects when the key goes down. A key acts only where a
// finger could: a hidden control, or one covered at its centre by another raycast target drawn over it
// (a later sibling panel such as a pause menu), ignores its key, and a button clicks on key up only if
// it is still reachable. While the time scale is 0 a key neither starts moving a slider or the stick
// nor moves a held slider on: their effect would only land once time runs again. Key names are as
// Input spells them ("Up", "W", "E", "Escape").
#include <string_view>

namespace engine {

struct KeyBindings {
    static void BindButton(std::string_view key, std::string_view buttonName);
    // direction +1 or -1; the slider moves rangePerSecond of its whole range per second held.
    static void BindSlider(std::string_view key, std::string_view sliderName, float direction,
                           float rangePerSecond = 1.0f);
    // A throttle on the keyboard: each press steps the slider to its next notch in `direction` and it
    // stays there when the key is let go (the control hears a press and the new value, but no release,
    // so nothing springs back). Notches divide the range above 0 into notchesAbove and the range
    // below 0 into notchesBelow equal steps; 0 is always one. Held, the key steps on every
    // repeatSeconds after a first pause, but a held key stops at 0: going through it takes a new press.
    static void BindSliderNotches(std::string_view key, std::string_view sliderName, float direction,
                                  int notchesAbove, int notchesBelow, float repeatSeconds = 0.1f);
    static void BindJoystick(std::string_view up, std::string_view left, std::string_view down,
                             std::string_view right, std::string_view joystickName);
    static void Clear();
    static int bindingCount();
    // Run by the UI system every frame after the finger events; dt in unscaled seconds.
    static void Process(float dt);
};

} // namespace engine
