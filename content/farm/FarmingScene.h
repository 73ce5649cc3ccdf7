#pragma once
// The free-play farm, the scene "Farming": daylight sky and sun ("SunLight" under its pivot), the
// terrain "BaseTerrain" with the farmyard, its barn, silo and shed, the field, the two tractors
// parked in the yard ("SmallTractor" and "LargeTractor", in that order the scene controller's
// vehicles 0 and 1), the player's spawn point beside the small tractor, the store's spawn area, and
// the "Canvas" with the scene controller and the HUD (FarmHud.h).
//
// Missions are this farm with something added: BuildFarm takes the additions as options.
#include "content/farm/FarmTerrain.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>

namespace engine {
class SceneBuildContext;
}

class GameController;

namespace farming {

// The yard just outside the barn's doors, on the ground: where a mission can ask for a vehicle.
inline constexpr engine::Vector3 kBarnDoorYard{-16.0f, kPlateauHeight, 10.0f};
// Where the tractors stand at the start, facing down the yard (+Z) towards the open plateau.
inline constexpr engine::Vector3 kSmallTractorAt{0.0f, kPlateauHeight, 0.0f};
inline constexpr engine::Vector3 kLargeTractorAt{7.0f, kPlateauHeight, 1.5f};

struct FarmSceneOptions {
    // Runs last, in the final build step, once the Canvas and its scene controller exist: a mission
    // adds its markers, goal and panels here (panels added to the Canvas draw over the HUD).
    std::function<void(GameController& controller)> addContent;
    // The farm's money at the start, and whether the balance is the saved one (the free farm only).
    int64_t startingMoney = 0;
    bool keepsMoney = false;
};

// The farm with the additions of the options, in the loading steps of `context`.
void BuildFarm(engine::SceneBuildContext& context, FarmSceneOptions options);

// The free-play farm: the farm as it stands.
void BuildFarmingScene(engine::SceneBuildContext& context);

} // namespace farming
