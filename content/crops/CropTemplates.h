#pragma once
// The crop and swath templates of the fields, and the one call that gives a field terrain its crop
// and swath grids.
#include "game/specializations/CropType.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class Template;
} // namespace engine

namespace farming {

// "Wheat", "Barley", "Maize", "SugarBeet": a root tagged with the crop's tag carrying its
// CropController, and a first child "Plant" with the mesh filter that shows the stage. Null for kinds
// that never stand on a field.
const engine::Template* CropTemplate(CropType kind);
// "StrawSwath": a root node and a first child "Straw" whose height scale shows the amount.
const engine::Template& SwathTemplate();
// The material every crop is drawn with (colours come from the meshes).
std::shared_ptr<engine::Material> CropMaterial();

// Adds the crop grid (TerrainCropExpansion) and the swath grid (TerrainBulkExpansion) with their
// templates to a field terrain's object, and the morning growth pass. Call before the object wakes
// (while its scene is built): the grids load their files when they wake.
void AddFieldState(engine::GameObject& terrainObject);

} // namespace farming
