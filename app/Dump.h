#pragma once
// The `dump FILE` snapshot of a running game, as JSON, for end-to-end tests and bug reports.
// Keys keep their meaning once written; new keys are added as the game grows:
//   scene, sceneIndex, loading, timeScale, frame, time {seconds, unscaledSeconds},
//   walking (true on foot, false driving, null without a scene controller), activeVehicle (the
//   driven vehicle's number, null while walking), player {position, yaw} (null while driving),
//   vehicles [{name, position, yaw, speed, kph, entered, attached (hitch point names), activeAttached,
//   tankFill, tankCrop, exitPoint}] in the controller's vehicle order, implements [],
//   field {terrain {position, size, alphamapResolution} (null without a field terrain), fieldTexels,
//   painted {plow, cultivator, sow, plantedRow}, probes [{point, texel, state, heading, crop, swath}]},
//   (positions [x, y, z] in metres, yaw in degrees 0 ... 360 with 0 along +Z, speed in m/s),
//   language (the text language code, "en" or "tr"), audio {backend, masterVolume},
//   ui { NAME: {active, text?, fontSize?, color?, fillAmount?, value?, horizontal?, vertical?, rect} } for
//   every named object under a canvas, inactive ones included: text and fontSize (canvas units) for labels,
//   color for images and labels, fillAmount for filled images, value for sliders, horizontal and vertical for
//   joysticks; rect is [x, y, width, height] on screen in pixels, origin bottom-left, stats {render {frames,
//   drawCalls, shadowDrawCalls, triangles, instances} of the last rendered frame (null when nothing renders:
//   headless without --null-render), heap {allocations since start, liveBytes} (null when the binary has no
//   counting heap)}.
// A name that occurs more than once under the canvases is written as NAME, then NAME#2, NAME#3 ... in
// hierarchy order. Colours are [r, g, b, a] in 0 ... 1.
#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class World;
}

namespace app {

nlohmann::ordered_json BuildDump(engine::World& world);
// The `probe X Z` command: the next dump reports this world point in field.probes (the ground's
// height there, the field-state texel the game reads for it, that texel's colour and stored heading),
// then forgets it. Probes are reported in the order they were asked for.
void AddFieldProbe(float x, float z);
// Written whole and atomically; false and *error naming the file when it cannot be written.
bool WriteDump(engine::World& world, const std::string& path, std::string* error);

} // namespace app
