/*
 * Looks up layer names in a fixed table and keeps a process-wide matrix with one 32-bit row per
 * layer, where bit b of row a means that a and b collide. Changes are written to both rows to keep
 * it symmetric, and each raises a version number that readers can compare with the last one they
 * saw.
 */
#include "platform/physics/Layers.h"

#include "platform/core/Check.h"
#include "platform/core/Log.h"

#include <array>

namespace engine {

namespace {
// Layers 14 to 31 have no name (value-initialised to "").
constexpr std::string_view kNames[Layers::Count] = {
    "Default", "TransparentFX", "Ignore Raycast", "",          "Water",  "UI",      "",
    "",        "terrain",       "vehicle",        "implement", "player", "trigger", "bale"};

// Every layer collides with every layer until told otherwise.
constexpr std::array<uint32_t, Layers::Count> AllCollide() {
    std::array<uint32_t, Layers::Count> m{};
    for (uint32_t& row : m)
        row = 0xFFFFFFFFu;
    return m;
}
std::array<uint32_t, Layers::Count> gMatrix = AllCollide(); // constant-initialised
uint32_t gVersion = 1;
bool Valid(int layer) {
    return layer >= 0 && layer < Layers::Count;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so without this test an empty name would match
    // layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    return Valid(layer) ? kNames[layer] : std::string_view{};
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        // "terrain" and "vehicle" are layers 8 and 9 and give 0x300.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    FARM_EXPECT_OR_RETURN_VOID(Valid(a) && Valid(b), Str("IgnoreLayerCollision of layers ", a, " and ", b));
    if (ignore) {
        // For layers 9 and 13 this clears bit 13 of row 9 and bit 9 of row 13.
        gMatrix[a] &= ~(1u << b);
        gMatrix[b] &= ~(1u << a);
    } else {
        gMatrix[a] |= 1u << b;
        gMatrix[b] |= 1u << a;
    }
    ++gVersion;
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
    FARM_EXPECT_OR_RETURN(Valid(a) && Valid(b), false,
                          Str("GetIgnoreLayerCollision of layers ", a, " and ", b));
    return (gMatrix[a] & (1u << b)) == 0;
}

uint32_t Layers::CollisionMask(int layer) {
    // An invalid layer collides with nothing.
    if (!Valid(layer)) return 0;
    return gMatrix[layer];
}

void Layers::ResetCollisionMatrix() {
    gMatrix = AllCollide();
    ++gVersion;
}

uint32_t Layers::matrixVersion() {
    return gVersion;
}

} // namespace engine
