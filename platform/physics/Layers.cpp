#include "platform/physics/Layers.h"

namespace engine {

namespace {
constexpr std::string_view kNames[Layers::Count] = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "terrain", "vehicle", "implement", "player", "trigger", "", "", "",
    "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
};

uint32_t gMatrix[Layers::Count] = {};
uint32_t gVersion = 1;
bool gInitialised = false;

void EnsureMatrix() {
    if (gInitialised) return;
    for (uint32_t& row : gMatrix) row = 0xFFFFFFFFu;
    gInitialised = true;
}
bool Valid(int layer) { return layer >= 0 && layer < Layers::Count; }
} // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) { return Valid(layer) ? kNames[layer] : std::string_view{}; }

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) return;
    EnsureMatrix();
    if (ignore) {
        gMatrix[a] &= ~(1u << b);
        gMatrix[b] &= ~(1u << a);
    } else {
        gMatrix[a] |= 1u << b;
        gMatrix[b] |= 1u << a;
    }
    ++gVersion;
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    EnsureMatrix();
    return (gMatrix[a] & (1u << b)) == 0;
}

uint32_t Layers::CollisionMask(int layer) {
    if (!Valid(layer)) return 0;
    EnsureMatrix();
    return gMatrix[layer];
}

void Layers::ResetCollisionMatrix() {
    gInitialised = false;
    EnsureMatrix();
    ++gVersion;
}

uint32_t Layers::matrixVersion() { return gVersion; }

} // namespace engine
