#pragma once
// The grid cells under a work area, chosen exactly as the work pass's paint chooses its texels (the
// crop and swath grids have one cell per field-state texel), so what is planted, cleared or cut is
// what the ground shows as worked.
#include "game/fields/WorkPass.h"

#include <cstdint>

namespace engine {
class Terrain;
}

namespace WorkCells {

// The block of cells that bounds the area, clipped to a square grid of `gridSize` cells a side.
struct Block {
    int32_t x0 = 0, z0 = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Calls f(x, z) for every cell inside the parallelogram, row by row (z outer, x inner); returns the
// block it looked in. Nothing without a terrain or for an area off the grid.
template <class F>
Block ForEach(const WorkArea& area, const engine::Terrain* terrain, int32_t gridSize, F&& f);

// The same block and inside test, without a callback (the template below uses them).
struct Shape {
    Block block;
    int32_t px = 0, pz = 0, qx = 0, qz = 0, rx = 0, rz = 0; // corners in block coordinates
    bool Inside(int32_t i, int32_t j) const;
};
Shape ShapeOf(const WorkArea& area, const engine::Terrain* terrain, int32_t gridSize);

template <class F>
Block ForEach(const WorkArea& area, const engine::Terrain* terrain, int32_t gridSize, F&& f) {
    const Shape shape = ShapeOf(area, terrain, gridSize);
    for (int32_t j = 0; j < shape.block.height; ++j)
        for (int32_t i = 0; i < shape.block.width; ++i)
            if (shape.Inside(i, j)) f(shape.block.x0 + i, shape.block.z0 + j);
    return shape.block;
}

} // namespace WorkCells
