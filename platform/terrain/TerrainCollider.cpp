/*
 * Copies a terrain's heights into a heightfield collider on the same object, through the terrain's
 * region hook. Each call writes either the whole field or one edited block, depending on whether
 * the collider's grid still matches the data.
 */
#include "platform/terrain/TerrainCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace engine {

namespace {
void Refresh(Terrain& t, const HeightRect& r) {
    if (!t.terrainData()) return;
    GameObject* o = t.gameObject();
    o->SetLayer(Layers::Terrain);
    auto* c = o->GetComponent<HeightfieldCollider>();
    if (!c) c = o->AddComponent<HeightfieldCollider>();
    const TerrainData& d = *t.terrainData();
    const int n = d.heightmapResolution();
    const Vector3 size = d.size();
    const bool sameField = c->samplesX() == n && c->samplesZ() == n && c->size().x == size.x &&
                           c->size().z == size.z && c->maxHeight() >= size.y;
    // A new size.y rescales every stored height, but SetSize reports the whole grid, so it takes
    // this path.
    const bool whole = r.x <= 0 && r.z <= 0 && r.w >= n && r.h >= n;
    if (!sameField || whole) {
        // Heights are 0 ... size.y by construction: with that range reserved, no later edit has to
        // rebuild the shape.
        c->SetHeightRange(0.0f, size.y);
        c->SetHeights(n, n, d.GetHeightsMetres(), size);
        return;
    }
    std::vector<float> block = d.GetHeights(r.x, r.z, r.w, r.h);
    // GetHeights returns 0 to 1 and the collider holds metres: 0.5 with size.y 30 becomes 15.
    for (float& h : block)
        h *= size.y;
    c->SetHeightsRegion(r.x, r.z, r.w, r.h, block);
}
} // namespace

void AttachTerrainCollider(Terrain& terrain) {
    terrain.onHeightsRegionChanged = Refresh;
    // Changes the terrain has already reported are not sent again to a new hook, so the current
    // heights are copied now.
    if (terrain.terrainData()) {
        const int n = terrain.terrainData()->heightmapResolution();
        Refresh(terrain, HeightRect{0, 0, n, n});
    }
}

} // namespace engine
