#pragma once
// The field terrain and the sizes everything that maps world positions onto it shares, held once per
// farm scene. Static only: there is one field terrain in a scene.
//
// The terrain is a weak handle, so a reader after the scene is gone (a map routine outliving a scene
// change, the next scene before it sets its own) finds no terrain instead of a destroyed one.
#include "platform/core/Handle.h"
#include "platform/terrain/Terrain.h"

#include <cstdint>

class TerrainDatas {
public:
    TerrainDatas() = delete;

    // The field terrain (the scene object "BaseTerrain").
    static inline engine::Handle<engine::Terrain> terrain;
    // The heightmap resolution of `terrain`, in samples per side: the scale of the pause menu's map.
    static inline int32_t textureSize2 = 0;
};
