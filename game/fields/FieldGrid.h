#pragma once
// Geometry both field grids share (the crop grid and the swath grid): one cell per alphamap texel, half
// a metre apart, counted from the terrain's corner.
#include <cstdint>

namespace engine {
class Terrain;
}

namespace FieldGrid {

// The ground height (world Y) of cell (x, z) of a grid `gridWidth` cells wide over `terrain`. A heightmap
// with a sample per cell (one more than the grid) is read straight; any other is sampled under the cell,
// so crops and swaths still stand on the ground. 0 without a terrain.
float CellHeight(const engine::Terrain* terrain, int32_t gridWidth, int32_t x, int32_t z);

} // namespace FieldGrid
