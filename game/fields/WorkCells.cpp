/*
 * Turns a work area's three world corners into a clipped block of grid cells plus block-relative
 * corners, against which Inside then tests single cells.
 */
#include "game/fields/WorkCells.h"

#include "game/fields/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace WorkCells {

// The block and corners as MathUtil::DrawParallelogram takes them; the two must stay alike, which
// WorkCellsTest checks cell by cell against the paint.
Shape ShapeOf(const WorkArea& area, const engine::Terrain* terrain, int32_t gridSize) {
    Shape shape;
    if (!terrain || gridSize <= 0) return shape;
    const engine::Vector3 p = MathUtil::WorldToTerrainPosition(area.start, terrain, gridSize);
    const engine::Vector3 q = MathUtil::WorldToTerrainPosition(area.width, terrain, gridSize);
    const engine::Vector3 r = MathUtil::WorldToTerrainPosition(area.height, terrain, gridSize);
    const engine::Vector3 s = MathUtil::FindFourthVertex(q, p, r);
    const float n = static_cast<float>(gridSize);
    // An area wholly off one side has both limits clamped to the same edge, which gives size 0 and
    // so an empty shape.
    const float minX = std::clamp(std::min({p.x, q.x, r.x, s.x}), 0.0f, n);
    const float maxX = std::clamp(std::max({p.x, q.x, r.x, s.x}), 0.0f, n);
    const float minZ = std::clamp(std::min({p.z, q.z, r.z, s.z}), 0.0f, n);
    const float maxZ = std::clamp(std::max({p.z, q.z, r.z, s.z}), 0.0f, n);
    shape.block.x0 = static_cast<int32_t>(minX);
    shape.block.z0 = static_cast<int32_t>(minZ);
    // For limits 2.25 and 5.5, x0 is 2 and the width is ceil(3.25) = 4: columns 2 to 5.
    shape.block.width = static_cast<int32_t>(std::ceil(maxX - minX));
    shape.block.height = static_cast<int32_t>(std::ceil(maxZ - minZ));
    if (shape.block.empty()) return Shape{};
    // Corners are not clamped, so one off the grid may be negative here and a clipped area keeps
    // its slant.
    shape.px = static_cast<int32_t>(p.x - minX), shape.pz = static_cast<int32_t>(p.z - minZ);
    shape.qx = static_cast<int32_t>(q.x - minX), shape.qz = static_cast<int32_t>(q.z - minZ);
    shape.rx = static_cast<int32_t>(r.x - minX), shape.rz = static_cast<int32_t>(r.z - minZ);
    return shape;
}

// Expects offsets within the block; ForEach adds x0 and z0 only when it reports a cell.
bool Shape::Inside(int32_t i, int32_t j) const {
    return MathUtil::IsPointInParallelogram(pz, px, qz, qx, rz, rx, i, j);
}

} // namespace WorkCells
