#pragma once
// The farm's two driven harvesters, built from the same parts as the tractors:
//
//   "CombineHarvester"  vehicleType CombineHarvester, rigid frame: big driven front wheels, steering
//                       rear wheels, the cab up front, a grain tank behind it with its load display
//                       ("TankLoad", FillVolumeController on the root, tankCapacity), an unloading pipe
//                       folded along the left side, and the feeder house that carries a header: the
//                       mount "BottomArmBack" turns about its local X (down for larger angles) with the
//                       header hitch "AttacherJointBack" at its front end. harvestParts: 0 the straw
//                       chopper (grain), 1 the stalk deflector (maize).
//   "ForageHarvester"   vehicleType ForageHarvester: the same layout with a fixed row-independent
//                       maize header, the chopper housing and a turning spout on top; no tank.
//
// Both roots carry the tag "tractor" with TractorController, MotorConfigurations, BaseColorConfiguration,
// WheelVisuals, cameras, lamps, engine sounds and an exit point on the left.

namespace engine {
class Template;
}

namespace farming {

const engine::Template& CombineHarvesterTemplate();
const engine::Template& ForageHarvesterTemplate();

} // namespace farming
