#pragma once
// The seed pallet in the farmyard: a wooden pallet stacked with seed sacks, beside the row of mounted
// implements, where a sower that stands next to it refills (game/fields/SeedPallet). Scenery: a static
// collider, nothing moves.
#include "content/farm/FarmTerrain.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace farming {

// Between the maize planter and the beet drill, clear of the tractors' way out of the yard (north) and
// of the machine shed's open side (south).
inline constexpr engine::Vector3 kSeedPalletAt{3.0f, kPlateauHeight, -12.0f};

// The pallet object "SeedPallet" at `at` (its base on the ground).
engine::GameObject* BuildSeedPallet(engine::Vector3 at = kSeedPalletAt);

} // namespace farming
