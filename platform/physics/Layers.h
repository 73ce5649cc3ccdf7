#pragma once
// The 32 physics layers: a fixed name table and the collision matrix that says which layers touch.
// A collider's layer is its scene object's layer(). The matrix is process-wide, like the name table;
// tests that change it put it back with ResetCollisionMatrix().
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct Layers {
    static constexpr int Count = 32;
    // Fixed layer numbers; content refers to them by name through NameToLayer.
    static constexpr int Default = 0;       // "Default"
    static constexpr int TransparentFX = 1; // "TransparentFX"
    static constexpr int IgnoreRaycast = 2; // "Ignore Raycast": left out of the default ray mask
    static constexpr int Water = 4;         // "Water"
    static constexpr int UI = 5;            // "UI"
    static constexpr int Terrain = 8;       // "terrain": the terrain's heightfield
    static constexpr int Vehicle = 9;       // "vehicle"
    static constexpr int Implement = 10;    // "implement"
    static constexpr int Player = 11;       // "player"
    static constexpr int Trigger = 12;      // "trigger"
    static constexpr int Bale = 13;         // "bale": loose bales, found by the loaders' queries alone

    // The layer with this exact name, or -1 (also for the empty name).
    static int NameToLayer(std::string_view name);
    // The name of a layer, "" for unnamed layers and numbers outside 0 ... 31.
    static std::string_view LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    // Collision matrix (symmetric). All pairs collide until told otherwise.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers that layer collides with, as a bit mask.
    static uint32_t CollisionMask(int layer);
    static void ResetCollisionMatrix();
    // Moves on with every change of the matrix, so the physics world knows to refresh its filters.
    static uint32_t matrixVersion();
};

} // namespace engine
