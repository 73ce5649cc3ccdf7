#pragma once
// The farm's on-screen display: the "Canvas" object with the scene controller GameController and every
// control and read-out it refers to, each named after the controller's field ("enterTractorButton",
// "accelerateSlider", "kphText" ...), controls bound to an operation without a field named after the
// operation ("PauseButton", "ChangeCamerButton", "PlayerJump", "PlayerFlasLight"), and
// labels that localize themselves named after their string-table key.
//
//   playerControlPanel   walking: "playerMoveJoyStick", "PlayerJump", "PlayerFlasLight",
//                        "enterTractorButton", "tractorChangeButton", "storeButton"
//   vehicleControlPanel  driving (hidden at start): "accelerateSlider" (vertical, -0.2 ... 1),
//                        "steeringSlider" (horizontal, -1 ... 1), "ChangeCamerButton",
//                        "changeTractorButton", "exitTractorButton", the work buttons, and the HUD:
//                        "kphText", "activeImplementIndexText", "fillVolumeBar" with
//                        "volumePercentageBar" and "volumePercentageText", "cropIcon", "seedIcon",
//                        "workIcon", "hitchMarker" (shown while a hitch is offered, HitchMarker), and
//                        "fieldEntryLine" with "fieldEntryText" (a few seconds on entering a field,
//                        FieldEntryLine; in the top band on a wide screen, under the marker otherwise)
//   pauseMenu            (hidden at start) the title, "mapFrame" with "mapImage" and its first child
//                        "playerIcon", and the "pauseControls" card: "resumeButton", "timeSpeedChanger"
//                        (whole steps 1 ... 6, starting at 2) with "timeMultiplierText", "saveButton",
//                        "homeButton", "restartButton" (it asks first: "restartQuestion", RestartPanel.h)
//   always               "PauseButton", the F1 hint, "fpsText", the first-run guide's "guidePanel"
//                        (GuidePanel.h: on the free farm until finished or closed); hidden: "pauseMenu",
//                        "storeMenu" (its layout in StorePanel.h), "levelCompletedPanel", "HelpOverlay",
//                        then the loading screen's panel
//
// Desktop keys (KeyBindings, refilled here): W/S and Up/Down the accelerate slider, A/D and
// Left/Right the steering slider, WASD the joystick, E enter/leave, C camera, Tab change vehicle,
// Space jump, F flashlight, Q attach, R work, T next hitched object, G change seed, U the
// combine's pipe ("pipeOpenClose", shown by GrainPipeButton); F1 toggles the
// help overlay. Escape is the back key (BackKeyRouter on the Canvas): it closes the help overlay or the
// restart question first, then the store, then the pause menu; otherwise it pauses, except while a
// panel that holds time shows ("levelCompletedPanel", a mission's dialogue).
namespace engine {
class GameObject;
class Template;
class Transform;
} // namespace engine

class GameController;

namespace farming {

struct FarmHudSetup {
    const engine::Template* player = nullptr;
    engine::Transform* playerSpawnPoint = nullptr;
    engine::GameObject* vehicleSpawnArea = nullptr;
};

GameController* BuildFarmCanvas(const FarmHudSetup& setup);

// The desktop key bindings of the farm (cleared and refilled).
void BindFarmKeys();

} // namespace farming
