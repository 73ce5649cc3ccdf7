#pragma once
// The farm's store: what it sells and where it delivers.
//
// The spawn area "vehicleSpawnArea" lies on open ground north of the farmyard, hidden until a kind is
// chosen in the store:
//   child 0 "PreviewStand"   a turntable turned by FloorRotator; its child 0 "PreviewPoint" is where the
//                            preview stands, on the disc
//   child 1 "VehicleSpawn"   where a bought vehicle is delivered, facing the yard (south)
//   child 2 "EquipmentSpawn" where bought equipment is delivered, facing the yard
//   child 3 "StoreCamera"    the store's view of the stand, the preview a little left of the middle so
//                            the panel's column on the right leaves it clear
// The delivery bays are painted on the ground around the two spawn points (no colliders: the spawn
// check allows the ground alone), 17 m from the stand, so no preview reaches into them.
//
// The stock is StoreStock(), one line per template, vehicles and equipment in any order: Spawnmanager
// sorts them. The load textures (entry 0 grain, entry 1 maize and silage) are painted at start-up.
#include "content/farm/FarmTerrain.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine

class Spawnmanager;

namespace farming {

inline constexpr engine::Vector3 kStoreStandAt{-10.0f, kPlateauHeight, 62.0f};
inline constexpr engine::Vector3 kVehicleDeliveryAt{-22.0f, kPlateauHeight + 0.05f, 50.0f};
inline constexpr engine::Vector3 kEquipmentDeliveryAt{2.0f, kPlateauHeight + 0.05f, 50.0f};
inline constexpr float kDeliveryYaw = 180.0f; // facing the yard

// Everything the store sells, in store order.
const std::vector<const engine::Template* (*)()>& StoreStock();
// Each stocked template's price with its first motor, in StoreStock() order.
const std::vector<int64_t>& StorePrices();

// What a new free farm starts with: any one machine of the store, with its strongest motor, but not
// two of the dearest. A mission starts from a figure of its own, every time.
inline constexpr int64_t kFreeFarmStartingMoney = 200'000;
inline constexpr int64_t kMissionStartingMoney = 50'000;

// The spawn area (hidden) and the painted bays and the pad round it (always there).
engine::GameObject* BuildStoreSpawnArea();

// The stock and the load textures on the store's component.
void SetUpStore(Spawnmanager& store);

} // namespace farming
