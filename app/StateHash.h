#pragma once
// The `hash` script command: 64-bit hashes over the exact state of the farm, one a part, so two runs
// of one script that part from each other show where:
//   bodies  the bits of every rigid body's position and rotation in the live scenes, in creation order;
//   field   the field-state texture's bytes and the heading of every texel of the work-heading mask;
//   crops   every occupied cell of the crop grid: its cell, kind and stage (not the plant's small
//           random offset and turn, which a restored field draws afresh);
//   swaths  every swath of the swath grid: its cell, kind and the bits of its straw amount.
// A part the scene lacks (no field terrain: the menu, a loading screen) hashes as the empty part.
// Two runs hash alike only when they played bit for bit the same, which the determinism test compares.
#include <cstdint>

namespace engine {
class World;
}

namespace app {

struct StateHash {
    uint64_t hash = 0; // the bodies
    int bodies = 0;
    uint64_t field = 0;
    uint64_t crops = 0;
    int64_t cropCount = 0;
    uint64_t swaths = 0;
    int64_t swathCount = 0;
};

StateHash HashState(const engine::World& world);

} // namespace app
