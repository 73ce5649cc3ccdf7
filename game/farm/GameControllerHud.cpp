// The HUD read-outs that vehicles and implements update when their state changes.
#include "game/farm/GameController.h"

#include "game/specializations/CustomColors.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

// Pushes vehicle and implement state into the HUD: fill level, crop and seed icons, the work
// button's tint and the attach sound. Each widget is reached through a handle that is checked
// before use, so a missing one skips only its own update. The two icon methods share the sprite
// list cropIcons but count into it from different bases.
void GameController::UpdateFillVolume(float fillVolume, float maxCapacity) {
    if (maxCapacity == 0.0f) return;
    // The ratio is not clamped: 50 of 200 gives 0.25, a quarter-length bar and the label "%25".
    const float r = fillVolume / maxCapacity;
    if (engine::RectTransform* bar = volumePercentageBar.get()) bar->transform()->SetLocalScale({r, 1.0f, 1.0f});
    if (engine::TextGraphic* label = volumePercentageText.get()) {
        // Appended, not prefixed with operator+: GCC 12 warns falsely about the prefix's overlapping copy.
        std::string text(1, '%');
        text += std::to_string(std::lround(r * 100.0f));
        label->SetText(text);
    }
}

void GameController::FillVolumeBarShowHide(bool state) {
    if (engine::GameObject* group = fillVolumeBar.get()) group->SetActive(state);
}

void GameController::UpdateCropIcon(CropType cropType) {
    const int index = CropArrayIndex(cropType);
    engine::Image* icon = cropIcon.get();
    if (index < 0 || !icon || index >= static_cast<int>(cropIcons.size())) return;
    icon->SetSprite(cropIcons[static_cast<size_t>(index)]);
}

void GameController::UpdateSeedIcon(int index) {
    engine::Image* icon = seedIcon.get();
    // Seed indices count from 1: index 1 shows cropIcons[0], and an index equal to the list's size
    // is still valid.
    if (index <= 0 || !icon || index > static_cast<int>(cropIcons.size())) return;
    icon->SetSprite(cropIcons[static_cast<size_t>(index - 1)]);
}

void GameController::UpdateWorkIcon() {
    if (engine::Image* icon = workIcon.get())
        icon->SetColor(workButtonChecked ? CustomColors::orange : engine::Color::white());
}

void GameController::PlayAttachSound(engine::Vector3 position) {
    engine::AudioSource::PlayClipAtPoint(attachDetachSound, position, 1.0f);
}
