#pragma once
// The farm's crawler tractor, "CrawlerTractor": a heavy tractor on two rubber tracks, for pulling the
// plough on soft ground.
//
// It drives on ten hidden road wheels (WheelPhysics, five under each track, all driven; the front ones
// steer one way and the rear ones the other, so it turns about its middle). Each track is one belt mesh
// drawn with the crawler shader ("Track_L", "Track_R", each with its CrawlerController): the tread
// scrolls with the road wheels, the rear sprocket, the front idler and three rollers turn with it, and
// the belt follows road wheel 0 (under its middle) and road wheel 1 (the next one ahead). The road wheels
// do not sink into ploughed ground: the tracks spread the load.
//
// Otherwise it is built like the other tractors: the tag "tractor" with the body's collider,
// TractorController, MotorConfigurations (two motors), DesignConfigurations (standard, front weight),
// BaseColorConfiguration, DirtAndWearController, the three-point hitch and the drawbar behind the
// tracks, outdoor and cab cameras, lamps, exhaust, engine sounds and an exit point on the left.
// Names tests use: "Track_L", "Track_R", "Physics_L0" ... "Physics_L4", "Physics_R0" ... "Physics_R4",
// "Sprocket_L", "Idler_L" (and _R), "ExitPoint".

namespace engine {
class Template;
}

namespace farming {

const engine::Template& CrawlerTractorTemplate();

} // namespace farming
