#pragma once
// The straw a combine leaves behind it: a swath line on the one-metre lattice of the swath grid, under
// the point where the straw leaves the machine (the first of its strawParts, the chopper at its tail).
// The straw cut since the last swath waits in the combine's TempWindrow and is laid as the tail comes
// onto the next lattice cell, so a straight run lays a swath every metre, a standing combine holds its
// straw until it moves on, and a second run over the same line thickens the swaths already there.
#include "platform/math/Vector3.h"

#include <cstdint>
#include <optional>

class TerrainBulkExpansion;
class TractorController;

class StrawSwathLine {
public:
    // Straw left a unit of grain cut: the rest of the plant.
    static constexpr float kStrawPerGrain = 0.5f;

    // Where the straw leaves `combine`, in world space; none without a straw part.
    static std::optional<engine::Vector3> DropPoint(const TractorController& combine);

    // Adds the straw of `grain` units of grain to the combine's windrow and lays what waits there on
    // the lattice cell under its drop point, once that is a cell other than the last one seen. The
    // swath's heading is the combine's. Returns the straw laid (0 while it waits).
    float Add(TractorController& combine, TerrainBulkExpansion& swaths, float grain);

    // The next swath waits for the tail to move on from wherever it is then.
    void Reset() { last_.reset(); }

private:
    struct Cell {
        int32_t x = 0, z = 0;
        bool operator==(const Cell&) const = default;
    };
    std::optional<Cell> last_;
};
