#pragma once
// The crops' stage meshes, procedural and low-poly: every plant of a field draws one of these through
// an instanced batch, so each is a few dozen triangles. Colours are vertex colours (the crop material
// is white); uv.y is the height up the plant, which the crop shader sways and shades by.
//
// Stages, by the look they must give from the driver's seat: 1 young (a low green tuft), 2 growing
// (taller, fuller), 3 eared (green ears or cobs), 4 ripening (green turning yellow), 5 ripe (golden),
// cut (short pale stubble).
#include "game/specializations/CropType.h"

#include <memory>

namespace engine {
class Mesh;
}

namespace farming {

enum class CropStageLook { Young = 1, Growing = 2, Eared = 3, Ripening = 4, Ripe = 5, Cut = 6 };

// Shared per kind and stage while anything uses it.
std::shared_ptr<engine::Mesh> CropStageMesh(CropType kind, CropStageLook stage);
// A straw swath one metre long along local Z, lying on the ground; about 0.25 m high at scale 1.
std::shared_ptr<engine::Mesh> SwathMesh();

} // namespace farming
