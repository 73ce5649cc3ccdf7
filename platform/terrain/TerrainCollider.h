#pragma once
// Gives a terrain its heightfield collider on the "terrain" physics layer and keeps it in step with the
// heights. Lives apart from Terrain so the terrain does not depend on physics; link
// engine_terrain_physics to use it.
namespace engine {

class Terrain;

// Sets the terrain's onHeightsRegionChanged hook (replacing any; onHeightsChanged stays free for other
// callers) so that a HeightfieldCollider on the terrain's object holds the current heights, and puts
// the object on the terrain layer. An edit of a block rewrites only those samples of the collider; a
// new resolution or size sets the whole field. Runs the hook at once when the terrain already has data.
void AttachTerrainCollider(Terrain& terrain);

} // namespace engine
