/*
 * Looks up the field terrain and takes its material's two field-state textures into the shared
 * statics. LoadData clears those statics first, then fills them by way of the scene object, its
 * terrain component and the material that MaterialOf picks. A missing terrain ends the load early,
 * while a missing texture only leaves its own pointer empty.
 */
#include "game/fields/TerrainDatas.h"

#include "game/specializations/WellKnownNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/TerrainData.h"

void TerrainDatas::LoadData() {
    // Dropped before the search, so the early return below cannot leave a previous scene's terrain
    // or textures behind.
    detailMap1.reset();
    rotMask.reset();
    terrainMat.reset();
    terrain.Reset(nullptr);
    textureSize = 0;
    textureSize2 = 0;

    engine::GameObject* object = engine::GameObject::Find(WellKnownNames::baseTerrain);
    engine::Terrain* found = object ? object->GetComponent<engine::Terrain>() : nullptr;
    if (!found || !found->terrainData()) {
        engine::Log::WarnOnce(
            "TerrainDatas.noTerrain",
            "TerrainDatas: no \"BaseTerrain\" terrain in the scene; fields will not be painted");
        return;
    }
    terrain.Reset(found);
    textureSize2 = found->terrainData()->heightmapResolution();

    terrainMat = MaterialOf(*object);
    if (terrainMat) {
        detailMap1 = terrainMat->GetTextureShared("_detailMap1");
        rotMask = terrainMat->GetTextureShared("_RotationMask");
    }
    // One missing texture does not clear the other, so a reader has to check each pointer it uses.
    if (!detailMap1 || !rotMask) {
        engine::Log::WarnOnce(
            "TerrainDatas.noTextures",
            "TerrainDatas: the terrain material has no \"_detailMap1\" or \"_RotationMask\"; "
            "fields will not be painted");
    }
    textureSize = detailMap1 ? detailMap1->width() : 0;
}

std::shared_ptr<engine::Material> TerrainDatas::MaterialOf(const engine::GameObject& object) {
    // The material comes from the terrain on the object's first child; a terrain that draws itself (no such
    // child) holds its own.
    const engine::Terrain* source = object.GetComponent<engine::Terrain>();
    // The count comes first because a childless object has no child 0 to ask.
    if (object.transform()->childCount() > 0)
        if (auto* child = object.transform()->GetChild(0)->gameObject()->GetComponent<engine::Terrain>())
            source = child;
    return source ? source->materialTemplate() : nullptr;
}
