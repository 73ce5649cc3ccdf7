#pragma once
// What the main menu stands in front of: a small farm at golden hour seen from a low hill (meadow, a red
// barn with its silo, a tractor parked in front, a worked field, a row of trees, hills on the horizon)
// under a generated evening sky, with the camera drifting slowly across it. Everything is a handful of
// shared low-poly meshes without colliders or bodies: the menu loads in a frame and costs little to draw.
namespace engine {
class Camera;
}

namespace menu {

// The sky, the light, the scenery and the camera; returns the camera.
engine::Camera* BuildMenuBackdrop();

} // namespace menu
