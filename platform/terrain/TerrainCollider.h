#pragma once
// Gives a terrain its heightfield collider on the "terrain" physics layer and keeps it in step with the
// heights. Lives apart from Terrain so the terrain does not depend on physics; link
// engine_terrain_physics to use it.
namespace engine {

class Terrain;

// Sets the terrain's onHeightsChanged hook (replacing any) so that a HeightfieldCollider on the
// terrain's object holds the current heights, and puts the object on the terrain layer. Runs the hook
// at once when the terrain already has data.
void AttachTerrainCollider(Terrain& terrain);

}  // namespace engine
