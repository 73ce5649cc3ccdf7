#pragma once
// The settings panel "settingsPanel": SettingsController and one picker row per setting, each a
// caption, a "<" button, the value and a ">" button. The pickers are named after the controller's
// fields ("graphics", "viewDistance", "shadowsOnOff", "shadowsDistance", "soundLevel", "fullScreen"),
// their arrows "<picker>Previous" and "<picker>Next", their values "<picker>Value"; the ranges are the
// stored settings' own (GameSettings.h), and every change runs the controller's matching apply
// operation. "closeSettingsButton" hides the panel. Built hidden.
#include <functional>

namespace engine {
class GameObject;
}

class SettingsController;

namespace menu {

SettingsController* BuildSettingsPanel(engine::GameObject* canvasRoot, std::function<void()> close);

} // namespace menu
