#pragma once
// The driving HUD's read-outs, owned by the scene controller and written through its scene handles:
// the load bar and its percentage, the icons of the loaded crop, of the seed and of the work state,
// the hitch sound, the implement index label and the speed read-out. It keeps no state of its own:
// vehicles and implements report every change through the scene controller's HUD operations, and the
// driving frame refreshes the speed.
#include "game/specializations/CropType.h"
#include "game/specializations/CustomColors.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class GameController;
class TractorController;

struct HudSettings {
    engine::Color workIdle{1, 1, 1, 1};
    engine::Color working = CustomColors::orange;
    float attachSoundVolume = 1.0f;
};

class HudReadouts {
public:
    explicit HudReadouts(GameController& hub) : hub_(hub) {}

    HudSettings settings;

    // Nothing changes for a capacity of 0; else the bar's width is the load's share and the label
    // reads "%" and the share in whole percent.
    void UpdateFillVolume(float fillVolume, float maxCapacity);
    void FillVolumeBarShowHide(bool state);
    // A crop value names its icon (cropIcons at value - 1); no crop (0) leaves the icon as it is.
    void UpdateCropIcon(CropType cropType);
    void UpdateSeedIcon(int index);
    // The work icon's tint from the scene controller's workButtonChecked.
    void UpdateWorkIcon();
    void PlayAttachSound(engine::Vector3 position);
    // "(active hitched object + 1)/(number hitched)" of the active vehicle.
    void UpdateImplementIndexText();
    // The speed read-out: the vehicle's Kph, at least two digits.
    void UpdateSpeedText(const TractorController& vehicle);

private:
    GameController& hub_;
};
