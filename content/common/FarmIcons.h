#pragma once
// HUD icons drawn by code: one per crop kind from wheat to silage (the order of the crop values, so
// entry 0 is wheat), a seed bag and the work gear. White-ish where the image colour should tint them
// (the work icon turns orange while working).
#include <memory>
#include <vector>

namespace engine {
struct Sprite;
}

namespace farming {

std::vector<std::shared_ptr<engine::Sprite>> CropIcons();
std::shared_ptr<engine::Sprite> SeedIcon();
std::shared_ptr<engine::Sprite> WorkIcon();

} // namespace farming
