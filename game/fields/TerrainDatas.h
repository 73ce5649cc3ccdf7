#pragma once
// The field terrain and its field-state textures, held once per farm scene. Static only: there is one
// field terrain in a scene, and the work passes of every implement paint the same two textures.
//
// The terrain is a weak handle, so a reader after the scene is gone (a map routine outliving a scene
// change, the next scene before it sets its own) finds no terrain instead of a destroyed one. The
// textures are shared pointers: a reader holding one after the scene changed reads stale texels, never
// freed memory.
#include "platform/core/Handle.h"
#include "platform/terrain/Terrain.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Material;
class Texture2D;
} // namespace engine

class TerrainDatas {
public:
    TerrainDatas() = delete;

    // The field-state texture (the terrain material's "_detailMap1": the terrain's control texture 3).
    // Texel colours: red ploughed, green cultivated, blue sown, black planted rows; alpha above 0.5
    // marks field ground, the only ground ever painted.
    static inline std::shared_ptr<engine::Texture2D> detailMap1;
    // The rotation mask ("_RotationMask"): the work heading in degrees in red, unscaled (-168.75 ... 180),
    // so it must be a float texture (the farm's is one-channel, RFloat). Same size as detailMap1.
    static inline std::shared_ptr<engine::Texture2D> rotMask;
    // The terrain material that holds both textures.
    static inline std::shared_ptr<engine::Material> terrainMat;
    // The field terrain (the scene object "BaseTerrain").
    static inline engine::Handle<engine::Terrain> terrain;
    // Width of detailMap1 in texels (also its height).
    static inline int32_t textureSize = 0;
    // The heightmap resolution of `terrain`, in samples per side: the scale of the pause menu's map.
    static inline int32_t textureSize2 = 0;

    // Fills every field from the scene object "BaseTerrain". Called once by the scene controller when the
    // farm scene starts, before any work pass. Without that object, or without the textures, the fields
    // stay empty (and logged once): painting, wheel sinking and dirt then do nothing.
    static void LoadData();
    // The material that holds the field textures of a terrain object: the terrain component's on its first
    // child, else its own. Null when neither has one.
    static std::shared_ptr<engine::Material> MaterialOf(const engine::GameObject& terrainObject);
};
