#pragma once
// The `hash` script command: one 64-bit hash over the exact bits of every rigid body's position and
// rotation in the live scenes, in creation order. Two runs of one script hash alike only when the
// simulation played bit for bit the same, which is what the determinism test compares.
#include <cstdint>

namespace engine {
class World;
}

namespace app {

struct StateHash {
    uint64_t hash = 0;
    int bodies = 0;
};

StateHash HashBodies(const engine::World& world);

} // namespace app
