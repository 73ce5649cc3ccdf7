#pragma once
// The walking farmer, as the template "Player": a capsule body on a rigid body that keeps upright,
// tagged "Player", with PlayerController, the eye camera (far clip from "viewDistance" is set by the
// controller), a flashlight that starts off, and the ground-ray origin just above the soles (the ray of
// 0.12 m must reach the ground while standing). Children: "PlayerCamera", "Flashlight",
// "GroundRayOrigin", and a simple low-poly figure.
namespace engine {
class Template;
}

namespace farming {

const engine::Template& PlayerTemplate();

} // namespace farming
