#pragma once
// The free-play farm, the scene "Farming": daylight sky and sun ("SunLight" under its pivot), the
// terrain "BaseTerrain" with the farmyard, its barn, silo and shed, the field, the two tractors
// parked in the yard ("SmallTractor" and "LargeTractor", in that order the scene controller's
// vehicles 0 and 1), the player's spawn point beside the small tractor, the store's spawn area, and
// the "Canvas" with the scene controller and the HUD (FarmHud.h).
namespace engine {
class SceneBuildContext;
}

namespace farming {

void BuildFarmingScene(engine::SceneBuildContext& context);

} // namespace farming
