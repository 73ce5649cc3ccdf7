#pragma once
// The pieces of an implement's work pass that do not need the terrain's textures: the pass's timing,
// its ground ray and the corners of the work area. The pass itself is ImplementController::UpdateTerrain;
// what it paints goes through ImplementController::PaintWorkArea, the one place where the field-state
// texture and the rotation mask are written.
#include "game/specializations/VehicleType.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}

// The parallelogram an implement works, as world positions of three corners: `start` is corner A,
// `width` the corner reached along the working width, `height` the corner reached along the working
// length. The fourth corner is width + height - start.
struct WorkArea {
    engine::Vector3 start{0, 0, 0};
    engine::Vector3 width{0, 0, 0};
    engine::Vector3 height{0, 0, 0};
};

namespace WorkPass {

// Ten steps a second of game time: paused or frozen time makes no steps.
inline constexpr float stepSeconds = 0.1f;
// The ground ray starts this far above the reference node, along world up...
inline constexpr float rayLift = 0.5f;
// ...and reaches this far down the node's own down axis, so only ground within half a metre of the node
// counts: a raised implement keeps working without marking the ground.
inline constexpr float rayLength = 1.0f;

// Whether the ground ray from groundReferenceNode meets the terrain: a collider on the physics layer
// "terrain" that carries the tag "terrain". False without a node or a hit.
bool TouchesTerrain(const engine::GameObject* groundReferenceNode);

// Whether an implement of this kind works the soil and so marks the ground it passes. A header cuts the
// crop above the ground and leaves firm stubble: were its pass to mark the ground as worked, the
// harvester's own wheels would sink in the soft strip it had just made and it would bog down on every
// field. A baler's pick-up only lifts the straw off the stubble, and a bale trailer loads what lies on
// it: neither marks the ground.
constexpr bool WorksTheSoil(VehicleType kind) {
    return kind != VehicleType::Cutter && kind != VehicleType::MaizeCutter && kind != VehicleType::Baler &&
           kind != VehicleType::BaleTrailer;
}

// The work area from the three corner nodes' current world positions; a missing node counts as the
// origin (content must set all three).
WorkArea WorkAreaOf(const engine::GameObject* start, const engine::GameObject* width,
                    const engine::GameObject* height);

} // namespace WorkPass
