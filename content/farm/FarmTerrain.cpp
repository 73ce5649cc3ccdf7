#include "content/farm/FarmTerrain.h"

#include "game/fields/TerrainDatas.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace farming {

namespace {

float SmoothStep(float a, float b, float x) {
    const float t = Mathf::Clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// Distance from a point to an axis-aligned rectangle (0 inside).
float RectDistance(float x, float z, float x0, float x1, float z0, float z1) {
    const float dx = std::max({x0 - x, 0.0f, x - x1});
    const float dz = std::max({z0 - z, 0.0f, z - z1});
    return std::sqrt(dx * dx + dz * dz);
}

// Height in metres at a world point: flat over the yard, the field and the lane between them, then
// rolling hills of a few metres that grow with distance.
float HeightAt(float x, float z) {
    const float flat = std::min({RectDistance(x, z, kYardX0 - 10, kYardX1 + 10, kYardZ0 - 10, kYardZ1 + 60),
                                 RectDistance(x, z, kFieldX0 - 10, kFieldX1 + 10, kFieldZ0 - 10, kFieldZ1 + 10),
                                 RectDistance(x, z, kYardX1, kFieldX0, -12, 12)});
    const float rise = SmoothStep(0.0f, 70.0f, flat);
    const float rolling = 3.0f * std::sin(x * 0.021f + 1.3f) * std::cos(z * 0.017f - 0.4f) +
                          2.0f * std::sin((x + z) * 0.035f) + 1.5f * std::cos(x * 0.05f - z * 0.03f);
    const float hills = std::max(0.0f, 5.0f + rolling) + flat * 0.06f;
    // Behind the fence the ground banks up steeply to the edge: the world's end is a ridge, not a cliff.
    const float toEdge = std::min(kTerrainSize * 0.5f - std::fabs(x - (kTerrainOrigin.x + kTerrainSize * 0.5f)),
                                  kTerrainSize * 0.5f - std::fabs(z - (kTerrainOrigin.z + kTerrainSize * 0.5f)));
    const float bank = 8.0f * (1.0f - SmoothStep(1.0f, kBorderInset - 1.0f, toEdge));
    return kPlateauHeight + rise * hills + bank;
}

std::shared_ptr<TerrainData> MakeData() {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(kHeightSamples);
    data->SetSize({kTerrainSize, kTerrainHeight, kTerrainSize});
    std::vector<float> h(static_cast<size_t>(kHeightSamples) * kHeightSamples);
    const float step = kTerrainSize / (kHeightSamples - 1);
    for (int j = 0; j < kHeightSamples; ++j)
        for (int i = 0; i < kHeightSamples; ++i) {
            const float x = kTerrainOrigin.x + i * step, z = kTerrainOrigin.z + j * step;
            h[static_cast<size_t>(j) * kHeightSamples + i] = std::min(HeightAt(x, z) / kTerrainHeight, 1.0f);
        }
    data->SetHeights(0, 0, kHeightSamples, kHeightSamples, h);
    data->SetAlphamapResolution(kAlphamapResolution);

    // Splat control 0: r grass, g soil, b gravel; control 3 holds the field ground. Written straight
    // into the two RGBA8 images: a float weight block of 1024 x 1024 x 16 layers would take 64 MB, and
    // even a colour per texel 16 MB an image, for what fits in 4 MB each.
    const int n = kAlphamapResolution;
    const float texel = kTerrainSize / n;
    uint8_t* ground = data->alphamapTexture(0)->data32();
    uint8_t* field = data->alphamapTexture(3)->data32();  // cleared to no weight by the resolution set
    const Color unworked{0.4f, 0.4f, 0.4f, 1.0f};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = kTerrainOrigin.x + (i + 0.5f) * texel, z = kTerrainOrigin.z + (j + 0.5f) * texel;
            const size_t k = (static_cast<size_t>(j) * n + i) * 4;
            float gravel = 1.0f - SmoothStep(0.0f, 3.0f, RectDistance(x, z, kYardX0, kYardX1, kYardZ0, kYardZ1));
            // The lane from the yard to the field, and a worn track round the field's edge.
            float soil = 1.0f - SmoothStep(2.0f, 3.5f, std::fabs(z) + std::max(0.0f, kYardX1 - x) * 10.0f);
            if (x > kFieldX0 - 4 && x < kFieldX1 + 4 && z > kFieldZ0 - 4 && z < kFieldZ1 + 4) soil = std::max(soil, 0.8f);
            if (OnField(x, z)) {
                soil = 1.0f;
                unworked.ToRGBA8(field + k);
            }
            soil = std::min(soil, 1.0f - gravel);
            const float grass = std::max(0.0f, 1.0f - gravel - soil);
            Color{grass, soil, gravel, 0}.ToRGBA8(ground + k);
        }
    data->alphamapTexture(0)->Apply(false);
    data->alphamapTexture(3)->Apply(false);
    return data;
}

} // namespace

float FarmGroundHeight(float x, float z) { return std::min(HeightAt(x, z), kTerrainHeight); }

bool OnField(float x, float z) { return x >= kFieldX0 && x < kFieldX1 && z >= kFieldZ0 && z < kFieldZ1; }

Terrain* BuildFarmTerrain() {
    GameObject* object = GameObject::Create(WellKnownNames::baseTerrain);
    object->SetTag(ObjectTags::terrain);
    object->SetLayer(Layers::Terrain);
    object->SetPosition(kTerrainOrigin);
    auto* terrain = object->AddComponent<Terrain>();
    terrain->SetTerrainData(MakeData());
    auto material = Material::Create("Custom/Terrain");
    material->SetColor("_GrassColor", {0.3f, 0.48f, 0.17f, 1});
    material->SetColor("_SoilColor", {0.43f, 0.32f, 0.21f, 1});
    terrain->SetMaterialTemplate(material);
    terrain->castShadows = false;
    AttachTerrainCollider(*terrain);
    // The field terrain of this scene, for everything that maps world positions onto it (the pause
    // menu's map among them).
    TerrainDatas::terrain.Reset(terrain);
    TerrainDatas::textureSize2 = terrain->terrainData()->heightmapResolution();
    return terrain;
}

} // namespace farming
