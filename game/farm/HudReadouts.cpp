/*
 * Writes driving values into the HUD's widgets. The methods that update a widget fetch it through
 * the hub on each call and skip the write when its handle is empty, so a scene may lack some of
 * them. Nothing here polls: a read-out keeps its last content until its method is called again.
 */
#include "game/farm/HudReadouts.h"

#include "game/farm/GameController.h"
#include "game/vehicles/TractorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

// The zero test keeps the division defined. A load of 30 in a capacity of 120 gives 0.25: the bar
// is scaled to a quarter along x and the label reads %25.
void HudReadouts::UpdateFillVolume(float fillVolume, float maxCapacity) {
    if (maxCapacity == 0.0f) return;
    const float r = fillVolume / maxCapacity;
    if (engine::RectTransform* bar = hub_.volumePercentageBar.get())
        bar->transform()->SetLocalScale({r, 1.0f, 1.0f});
    if (engine::TextGraphic* label = hub_.volumePercentageText.get()) {
        // Appended, not prefixed with operator+: GCC 12 warns falsely about the prefix's overlapping copy.
        std::string text(1, '%');
        text += std::to_string(std::lround(r * 100.0f));
        label->SetText(text);
    }
}

void HudReadouts::FillVolumeBarShowHide(bool state) {
    if (engine::GameObject* group = hub_.fillVolumeBar.get()) group->SetActive(state);
}

void HudReadouts::UpdateCropIcon(CropType cropType) {
    const int index = CropArrayIndex(cropType);
    engine::Image* icon = hub_.cropIcon.get();
    const auto& icons = hub_.cropIcons;
    if (index < 0 || !icon || index >= static_cast<int>(icons.size())) return;
    icon->SetSprite(icons[static_cast<size_t>(index)]);
}

// Counts from 1, so 1 shows cropIcons[0] and an index equal to the array's size is still valid,
// hence `>` where UpdateCropIcon has `>=`. Zero or less keeps the present icon.
void HudReadouts::UpdateSeedIcon(int index) {
    engine::Image* icon = hub_.seedIcon.get();
    const auto& icons = hub_.cropIcons;
    if (index <= 0 || !icon || index > static_cast<int>(icons.size())) return;
    icon->SetSprite(icons[static_cast<size_t>(index - 1)]);
}

void HudReadouts::UpdateWorkIcon() {
    if (engine::Image* icon = hub_.workIcon.get())
        icon->SetColor(hub_.workButtonChecked ? settings.working : settings.workIdle);
}

void HudReadouts::PlayAttachSound(engine::Vector3 position) {
    engine::AudioSource::PlayClipAtPoint(hub_.attachDetachSound, position, settings.attachSoundVolume);
}

void HudReadouts::UpdateImplementIndexText() {
    engine::TextGraphic* label = hub_.activeImplementIndexText.get();
    TractorController* vehicle = hub_.ActiveVehicle();
    if (!label || !vehicle) return;
    // The active index counts from 0, so index 0 of three hitched objects reads 1/3.
    label->SetText(std::to_string(vehicle->ActiveAttachedObject() + 1) + "/" +
                   std::to_string(vehicle->attachedObjects.size()));
}

void HudReadouts::UpdateSpeedText(const TractorController& vehicle) {
    engine::TextGraphic* label = hub_.kphText.get();
    if (!label) return;
    const long kph = std::lround(vehicle.Kph());
    // Rounding comes first and the sign is set aside until after the padding: -5.2 reads -05,
    // while -0.4 reads 00 without a minus.
    std::string digits = std::to_string(kph < 0 ? -kph : kph);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    label->SetText(kph < 0 ? "-" + digits : digits);
}
