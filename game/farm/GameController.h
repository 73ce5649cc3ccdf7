#pragma once
// The farm scene's central component, on the "Canvas" object: the front that the scene's controls, the
// vehicles, the implements and the clock call. It holds the scene's references and the state the rest
// of the game reads (walking or driving, the vehicle list and the active vehicle, the attach offer, the
// night state, the store's browsing), runs the start-up and the frame in their order, and forwards every
// other operation to the unit of its concern:
//   VehicleSeat    walking and driving: the controls' routing, entering, leaving, changing vehicle,
//                  the vehicle finder, the lamps at night
//   HudReadouts    the load bar, the crop, seed and work icons, the hitch sound, the implement index and
//                  the speed read-outs
//   WorkButtons    attach and unhitch, index, work, change seed, and the buttons' visibility
//   GamePause      pause and resume, the clock's speed, the map routine, save, main menu, restart, a
//                  finished mission
//   VehicleStore   browsing, the preview and its variants, buying and the spawn check
// The back key reaches the pause and store operations through BackKeyRouter beside it.
//
// Scene references are public handles set by the content builder and never assigned by this code.
// Runtime state is public as well so the script dump and tests can read it; only this component and its
// units write it.
#include "game/farm/GamePause.h"
#include "game/farm/HudReadouts.h"
#include "game/farm/VehicleSeat.h"
#include "game/farm/VehicleStore.h"
#include "game/farm/WorkButtons.h"
#include "game/specializations/CropType.h"
#include "game/specializations/MethodDelegate.h"
#include "game/specializations/VehicleHud.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Image;
class Joystick;
class RectTransform;
class Slider;
class TextGraphic;
struct Sprite;
} // namespace engine

class PlayerController;
class TractorController;

class GameController : public VehicleHud {
public:
    engine::Handle<engine::Slider> timeSpeedChanger;
    const engine::Template* player = nullptr;
    engine::Handle<PlayerController> playerController;
    engine::Handle<engine::Transform> playerSpawnPoint;
    engine::Handle<engine::Slider> accelerateSlider; // -0.2 ... 1; negative values x5 reach the vehicle
    engine::Handle<engine::Slider> steeringSlider;   // -1 ... 1: the vehicle's target HorizontalInput
    engine::Handle<engine::TextGraphic> activeImplementIndexText;
    engine::Handle<engine::GameObject> vehicleControlPanel;
    engine::Handle<engine::GameObject> playerControlPanel;
    engine::Handle<engine::Joystick> playerMoveJoyStick;
    engine::Handle<engine::GameObject> fillVolumeBar;
    engine::Handle<engine::TextGraphic> volumePercentageText;
    engine::Handle<engine::RectTransform> volumePercentageBar; // pivot at its left end
    engine::Handle<engine::GameObject> levelCompletedPanel;
    engine::Handle<engine::Image> cropIcon;
    engine::Handle<engine::Image> seedIcon;
    engine::Handle<engine::Image> workIcon;
    // Every driven vehicle, in the order found; the index is the vehicle number. Only grows.
    std::vector<engine::Handle<TractorController>> tractorController;
    engine::Handle<engine::GameObject> attachButton;
    engine::Handle<engine::GameObject> indexButton;
    engine::Handle<engine::GameObject> workButton;
    engine::Handle<engine::GameObject> changeSeedButton;
    engine::Handle<engine::GameObject> changeTractorButton;
    engine::Handle<engine::GameObject> tractorChangeButton;
    engine::Handle<engine::GameObject> enterTractorButton;
    engine::Handle<engine::GameObject> exitTractorButton;
    engine::Handle<engine::GameObject> pipeOpenClose;
    int32_t activeVehicleNumber = 0;
    bool resetAccelerate = false;
    bool resetSteering = false;
    bool isWalking = false;
    engine::Handle<engine::TextGraphic> kphText;
    engine::Handle<engine::GameObject> pauseMenu;
    engine::Handle<engine::TextGraphic> timeMultiplierText;
    engine::Handle<engine::GameObject> storeMenu;
    engine::Handle<engine::GameObject> vehicleSpawnArea;
    engine::Handle<engine::Image> mapImage;
    engine::Handle<engine::GameObject> closestTractor;
    bool isNight = false;
    MethodDelegate attachDelegate;
    std::shared_ptr<engine::AudioClip> attachDetachSound;
    std::vector<std::shared_ptr<engine::Sprite>> cropIcons; // index = crop value - 1 (0 is wheat)
    float horizontal = 0;
    bool workButtonChecked = false;
    bool isTractorSelected = false;
    int32_t currentSelectedIndex = 0;
    std::vector<const engine::Template*> templatesToInstantiate;
    engine::Handle<engine::GameObject> previewObject;
    engine::Handle<engine::TextGraphic> motorInfoText;
    engine::Handle<engine::TextGraphic> designInfoText;
    engine::Handle<engine::TextGraphic> selectButtonText;
    engine::Handle<engine::Image> colorConfigIcon;

    // Engine calls. Creation places the walking player and collects every vehicle tagged "tractor";
    // the first frame sets time, the terrain data, the volume and the vehicle-change buttons; every
    // frame routes the controls of the state the player is in.
    void Awake() override;
    void Start() override;
    void Update() override;
    // While driving: the work buttons' visibility.
    void LateUpdate() override;
    // Sent to the background (true) the game pauses unless the store is open; coming back does nothing.
    void OnApplicationPause(bool pause) override { pause_.OnApplicationPause(pause); }

    // Driving controls, bound to the sliders' events, and vehicle changes (VehicleSeat).
    void AccelerateSlider() { seat_.AccelerateSlider(); }
    void AccelerateSliderDown() { seat_.AccelerateSliderDown(); }
    void AccelerateSliderUp() { seat_.AccelerateSliderUp(); }
    void SteerSlider() {}
    void SteerSliderDown() { seat_.SteerSliderDown(); }
    void SteerSliderUp() { seat_.SteerSliderUp(); }
    void ChangeTractor() { seat_.ChangeTractor(); }
    void ChangeCamerButton() { seat_.ChangeCamerButton(); }

    // Walking controls (VehicleSeat).
    void PlayerJump() { seat_.PlayerJump(); }
    void PlayerFlasLight() { seat_.PlayerFlasLight(); }
    void EnterTractor() { seat_.EnterTractor(); }
    void ExitTractor() { seat_.ExitTractor(); }

    // Pause menu, time speed, map and scene exit (GamePause).
    void PauseButton() { pause_.PauseButton(); }
    void BackButton() { pause_.BackButton(); }
    void TimeSpeedChanger() { pause_.TimeSpeedChanger(); }
    void GotoHomePage() { pause_.GotoHomePage(); }
    // Empty: the pause menu's save button runs SaveGame.
    void SaveGameButton() {}
    void RestartGame() { pause_.RestartGame(); }
    void MissionCompleted() { pause_.MissionCompleted(); }
    // The game's save action: the clock and the field's files, told in a toast. False when something
    // could not be written.
    bool SaveGame() { return pause_.SaveGame(); }

    // The store (VehicleStore), bound to the store panel's controls.
    void OpenStore() { store_.OpenStore(); }
    void CloseStore() { store_.CloseStore(); }
    void TypeSelectorButton(bool isTractor) { store_.TypeSelectorButton(isTractor); }
    void NextSelect() { store_.NextSelect(); }
    void PreviousSelect() { store_.PreviousSelect(); }
    void SelectButton() { store_.SelectButton(); }
    void ColorNext() { store_.StepVariant(StoreVariant::color, +1); }
    void ColorPrevious() { store_.StepVariant(StoreVariant::color, -1); }
    void DesignNext() { store_.StepVariant(StoreVariant::design, +1); }
    void DesignPrevious() { store_.StepVariant(StoreVariant::design, -1); }
    void TractorMotorNext() { store_.StepVariant(StoreVariant::motor, +1); }
    void TractorMotorPrevious() { store_.StepVariant(StoreVariant::motor, -1); }
    void CheckForUnlock() { store_.CheckForUnlock(); }
    void LoadPreview() { store_.LoadPreview(); }
    void DestroyPreview() { store_.DestroyPreview(); }
    void UpdateMotorText() { store_.UpdateMotorText(); }
    void UpdateDesignText() { store_.UpdateDesignText(); }
    void UpdateColorIcon(engine::Vector4 color) { store_.UpdateColorIcon(color); }
    engine::GameObject* SpawnObjectOnMap(engine::Vector3 position, engine::Quaternion rotation,
                                         bool isTractor) {
        return store_.SpawnObjectOnMap(position, rotation, isTractor);
    }

    // Attach offer and night state.
    void DelegateCheck(const MethodDelegate& m, bool isActive) override;
    const MethodDelegate& AttachDelegate() const override { return attachDelegate; }
    void SetAttachDelegate(const MethodDelegate& m) override { attachDelegate = m; }
    bool IsNight() const override { return isNight; }
    void SetIsNight(bool value);
    void OnIsNightChanged(bool value) { seat_.OnIsNightChanged(value); }

    // Work controls, the four work buttons (WorkButtons).
    void AttachButton() { work_.AttachButton(); }
    void IndexButton() { work_.IndexButton(); }
    void WorkButton() { work_.WorkButton(); }
    void ChangeSeed() { work_.ChangeSeed(); }

    void CheckTractorChangeButton() { seat_.CheckTractorChangeButton(); }
    // Finds the nearest vehicle around the player and shows the enter button when there is one.
    void VehicleFinder() { seat_.VehicleFinder(); }
    // "(active hitched object + 1)/(number hitched)" of the active vehicle.
    void UpdateImplementIndexText() { hud_.UpdateImplementIndexText(); }

    // HUD read-outs, called by vehicles and implements (HudReadouts).
    void UpdateFillVolume(float fillVolume, float maxCapacity) override {
        hud_.UpdateFillVolume(fillVolume, maxCapacity);
    }
    void FillVolumeBarShowHide(bool state) override { hud_.FillVolumeBarShowHide(state); }
    void UpdateCropIcon(CropType cropType) override { hud_.UpdateCropIcon(cropType); }
    void UpdateSeedIcon(int index) { hud_.UpdateSeedIcon(index); }
    void UpdateSeedIcon(CropType cropType) override { UpdateSeedIcon(static_cast<int>(cropType)); }
    bool WorkButtonChecked() const override { return workButtonChecked; }
    void SetWorkButtonChecked(bool value) override { workButtonChecked = value; }
    void UpdateWorkIcon() override { hud_.UpdateWorkIcon(); }
    void PlayAttachSound(engine::Vector3 position) override { hud_.PlayAttachSound(position); }

    // The active vehicle, or null while none is valid.
    TractorController* ActiveVehicle() const;
    TractorController* ActiveTractor() const override { return ActiveVehicle(); }

    // The units behind the operations above, one a concern.
    HudReadouts& hud() { return hud_; }
    const HudReadouts& hud() const { return hud_; }
    WorkButtons& work() { return work_; }
    const WorkButtons& work() const { return work_; }
    GamePause& pause() { return pause_; }
    const GamePause& pause() const { return pause_; }
    VehicleStore& store() { return store_; }
    const VehicleStore& store() const { return store_; }
    VehicleSeat& seat() { return seat_; }
    const VehicleSeat& seat() const { return seat_; }

private:
    HudReadouts hud_{*this};
    WorkButtons work_{*this};
    GamePause pause_{*this};
    VehicleStore store_{*this};
    VehicleSeat seat_{*this};
};
