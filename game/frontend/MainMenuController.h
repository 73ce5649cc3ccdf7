#pragma once
// The main menu scene's controller: applies the stored settings before the first frame (even when the
// settings panel was never opened) and carries the menu buttons' operations.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace engine {
class GameObject;
}

class SettingsController;

class MainMenuController : public engine::Component {
public:
    engine::Handle<SettingsController> controller;
    engine::Handle<engine::GameObject> missionsPanel;
    engine::Handle<engine::GameObject> settingsPanel;

    // Game speed 1, target frame rate 60, LoadSettings, then the settings controller's start-up.
    void Start() override;
    // The stored graphics profile's resolution (1 ... 5; any other value does nothing).
    void LoadSettings();
    // "Farming" through the loading screen on this object or its ancestors.
    void OpenFarming();
    void OpenMissionsPanel();
    void CloseMissionsPnael();
    void SettingsButton();
    void CloseSettingsPanel();
    // Opens an https address with the system's handler; anything else is refused and logged.
    void OpenURL(const std::string& url);
    void QuitButton();
};
