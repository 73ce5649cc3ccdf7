#pragma once
// The farm's two tractors, as templates built from procedural low-poly parts:
//
//   "SmallTractor"  a light two-wheel-drive utility tractor: short narrow hood, small steering front
//                   wheels, big driven rear wheels, a cab that one design swaps for a roll bar.
//   "LargeTractor"  a heavy four-wheel-drive tractor: long high hood, big front wheels that are driven
//                   too, a tall square cab, an optional front weight.
//
// Each root carries the tag "tractor" with the body's collider, TractorController, MotorConfigurations
// (two motors), DesignConfigurations, BaseColorConfiguration (paint "_Color"), four WheelPhysics
// wheels with their visible wheels, outdoor and cab cameras, exhaust smoke and flap, lamps and brake
// lamps, a steering wheel, a rev needle, the four engine sounds and an exit point on the left.
//
// Names inside a tractor that tests and scripts use: "ExitPoint", "OutdoorCamera", "CabCamera",
// "SteeringWheel", "RevNeedle", "ExhaustFlap", "ExhaustSmoke", "Wheel_FL", "Wheel_FR", "Wheel_RL",
// "Wheel_RR" (the visible wheels) and "Physics_FL" ... (the physics wheels).

namespace engine {
class Template;
}

namespace farming {

const engine::Template& SmallTractorTemplate();
const engine::Template& LargeTractorTemplate();

} // namespace farming
