#pragma once
// A demo screen of every UI widget, built into the scene being created: buttons that count taps and reset,
// continuous and whole-number sliders with read-outs, a filled bar, a vertical slider that springs back
// on release unless left at full, an on-screen joystick with its read-out, rich and plain labels, the
// Turkish sample "Çiftlik, ağaç, şeker pancarı, İyi", a toast button, and two controls a finger cannot
// reach (one hidden, one covered by a panel). Keyboard: Space taps the tap button, Up/Down move the
// vertical slider, WASD the joystick. The bindings table is cleared and refilled.
//
// Names of the objects scripts and tests use: "Canvas", "tapButton", "tapCountLabel", "resetButton",
// "demoSlider", "valueLabel", "fillImage", "speedSlider", "speedLabel", "accelerateSlider",
// "accelerateLabel", "demoJoystick", "joystickLabel", "turkishLabel", "richLabel", "plainText",
// "toastButton", "hiddenButton", "coveredButton", "coverPanel".
namespace content {

void BuildUiDemo();

} // namespace content
