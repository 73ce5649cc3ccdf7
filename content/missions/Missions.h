#pragma once
// The missions, in the order of the scene list and of the main menu's missions panel: mission n is
// scene n (the menu's first mission button loads scene 1), named "Mission<n>". Each is the farm with a
// goal marked in the world, a goal line at the top of the screen, an introduction over the paused game
// and a completion panel with a way back to the main menu (MissionScene.h).
#include <span>
#include <string_view>

namespace engine {
class SceneBuildContext;
}

namespace missions {

struct MissionInfo {
    std::string_view scene;   // its name in the scene list
    std::string_view nameKey; // the caption of its button in the missions panel
};

std::span<const MissionInfo> All();

// Builds mission `number` (1 ... All().size()) into the scene being loaded.
void BuildMission(engine::SceneBuildContext& context, int number);

} // namespace missions
