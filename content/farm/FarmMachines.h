#pragma once
// The farm's implements, trailers and harvesters where the player finds them at the start:
//
//   mounted implements in a row south of the tractors, hitch ends towards them (facing +Z):
//     "Plough", "Cultivator", "Planter", then past the seed pallet "BeetDrill";
//   the combine and its two headers in the yard's north-west, each header ahead of where the
//     combine drives up to it: "CombineHarvester", "GrainHeader", "MaizeHeader";
//   the forage harvester in the yard's north-east: "ForageHarvester";
//   the drawbar machines along the lane, north of its fence, drawbars towards the field (facing +X):
//     "TippingTrailer", "SecondTrailer" (half full of wheat), "BaleTrailer", "Seeder", "Baler";
//   the crawler tractor west of the two wheeled tractors, facing the same way: "CrawlerTractor".
//
// Every spot is flat ground clear of the buildings and of the tractors' way out of the yard, and the
// hitch points stand several metres apart, so a vehicle's hitch search (radius 1) or a rear hitch's
// (1.5) never reaches two of them.
#include "platform/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {
class Template;
}

namespace farming {

struct FarmMachinePlacement {
    std::string_view name; // the root's name, the template's too
    const engine::Template& (*machine)();
    engine::Vector3 position; // the root, on the ground
    float yaw;                // degrees
};

// In placement order.
const std::vector<FarmMachinePlacement>& FarmMachinePlacements();

// Instantiates every machine at its place. Called once the tractors stand, so the harvesters come
// after them in the scene controller's vehicle list.
void PlaceFarmMachines();

} // namespace farming
