#pragma once
// The main menu, scene 0 ("MainMenu"): a view of a small farm (MenuBackdrop.h) behind the "Canvas" with
// MainMenuController and the loading screen. On the left a card with the game's title and the buttons
// "farmButton", "missionsButton", "settingsButton", "webButton" and "quitButton"; over it, hidden
// until opened, "missionsPanel" (one button per mission, "mission1Button", "mission2Button" ..., in
// scene order, and "closeMissionsButton") and "settingsPanel" (SettingsPanel.h). Escape closes
// whichever panel is open.
namespace engine {
class SceneBuildContext;
}

namespace menu {

// The address the website button opens.
inline constexpr const char* kWebsite = "https://www.debian.org/";

void BuildMainMenuScene(engine::SceneBuildContext& context);

} // namespace menu
