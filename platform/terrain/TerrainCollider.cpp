#include "platform/terrain/TerrainCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace engine {

namespace {
void Refresh(Terrain& t) {
    if (!t.terrainData()) return;
    GameObject* o = t.gameObject();
    o->SetLayer(Layers::Terrain);
    auto* c = o->GetComponent<HeightfieldCollider>();
    if (!c) c = o->AddComponent<HeightfieldCollider>();
    const TerrainData& d = *t.terrainData();
    c->SetHeights(d.heightmapResolution(), d.heightmapResolution(), d.GetHeightsMetres(), d.size());
}
}  // namespace

void AttachTerrainCollider(Terrain& terrain) {
    terrain.onHeightsChanged = Refresh;
    if (terrain.terrainData()) Refresh(terrain);
}

}  // namespace engine
