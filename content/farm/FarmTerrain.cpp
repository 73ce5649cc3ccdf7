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
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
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

// Distance from a point to a field's outline (0 inside).
float OutlineDistance(const FieldOutline& field, float x, float z) {
    if (InsideOutline(field, x, z)) return 0.0f;
    float best = std::numeric_limits<float>::max();
    const auto& c = field.corners;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        const float ex = c[i].x - c[j].x, ez = c[i].z - c[j].z;
        const float len2 = ex * ex + ez * ez;
        const float t = len2 > 0.0f ? Mathf::Clamp01(((x - c[j].x) * ex + (z - c[j].z) * ez) / len2) : 0.0f;
        const float dx = x - (c[j].x + t * ex), dz = z - (c[j].z + t * ez);
        best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
}

// Each field's bounding box, worked out once: the distance to the box is a cheap lower bound of the
// distance to the field, so most fields are ruled out without walking their outline.
struct FieldBox {
    float x0, x1, z0, z1;
};
const std::array<FieldBox, kFieldPlan.size()>& FieldBoxes() {
    static const std::array<FieldBox, kFieldPlan.size()> boxes = [] {
        std::array<FieldBox, kFieldPlan.size()> b{};
        for (size_t i = 0; i < kFieldPlan.size(); ++i) {
            FieldBox& box = b[i];
            box = {kFieldPlan[i].corners[0].x, kFieldPlan[i].corners[0].x, kFieldPlan[i].corners[0].z,
                   kFieldPlan[i].corners[0].z};
            for (const FieldCorner& c : kFieldPlan[i].corners) {
                box.x0 = std::min(box.x0, c.x);
                box.x1 = std::max(box.x1, c.x);
                box.z0 = std::min(box.z0, c.z);
                box.z1 = std::max(box.z1, c.z);
            }
        }
        return b;
    }();
    return boxes;
}

// Distance to the nearest field of the plan (0 on a field), exact where it is below `below`; at or
// past it the answer is only known to be at least `below`, which is all a caller looking for the
// nearest of several things needs. The terrain asks this for every height sample and texel.
float FieldDistance(float x, float z, float below = std::numeric_limits<float>::max()) {
    float best = below;
    const auto& boxes = FieldBoxes();
    for (size_t i = 0; i < kFieldPlan.size(); ++i) {
        const FieldBox& b = boxes[i];
        if (RectDistance(x, z, b.x0, b.x1, b.z0, b.z1) >= best) continue;
        best = std::min(best, OutlineDistance(kFieldPlan[i], x, z));
        if (best == 0.0f) break;
    }
    return best;
}

// Grows from 0 with a smooth start and then by one metre a metre: a slope that begins without a step.
float Ramp(float d) {
    constexpr float kEase = 6.0f;
    if (d <= 0.0f) return 0.0f;
    return d < kEase ? d * d / (2.0f * kEase) : d - kEase * 0.5f;
}

// The lie of the land under the fields: level round the yard and field 1, rising gently (2 %) to the
// east under fields 3 and 4 and falling gently (1.5 %) to the south under field 5, so some work is done
// on a slope a tractor still pulls up.
float Tilt(float x, float z) {
    return 0.02f * Ramp(x - 116.0f) - 0.015f * Ramp(-56.0f - z);
}

// Height in metres at a world point: the tilted plateau over the yard, the fields and the lane between
// them, then rolling hills of a few metres that grow with distance.
float HeightAt(float x, float z) {
    const float nearYard =
        std::min(RectDistance(x, z, kYardX0 - 10, kYardX1 + 10, kYardZ0 - 10, kYardZ1 + 60),
                 RectDistance(x, z, kYardX1, kFieldX0, -12, 12));
    // The level ground reaches 10 m round the fields: a field further than that past the yard or the
    // lane cannot be the nearest level ground.
    float flat = nearYard;
    if (const float toField = FieldDistance(x, z, nearYard + 10.0f); toField < nearYard + 10.0f)
        flat = std::min(nearYard, std::max(0.0f, toField - 10.0f));
    const float rise = SmoothStep(0.0f, 70.0f, flat);
    const float rolling = 3.0f * std::sin(x * 0.021f + 1.3f) * std::cos(z * 0.017f - 0.4f) +
                          2.0f * std::sin((x + z) * 0.035f) + 1.5f * std::cos(x * 0.05f - z * 0.03f);
    const float hills = std::max(0.0f, 5.0f + rolling) + flat * 0.06f;
    // Behind the fence the ground banks up steeply to the edge: the world's end is a ridge, not a cliff.
    const float toEdge =
        std::min(kTerrainSize * 0.5f - std::fabs(x - (kTerrainOrigin.x + kTerrainSize * 0.5f)),
                 kTerrainSize * 0.5f - std::fabs(z - (kTerrainOrigin.z + kTerrainSize * 0.5f)));
    const float bank = 8.0f * (1.0f - SmoothStep(1.0f, kBorderInset - 1.0f, toEdge));
    return kPlateauHeight + Tilt(x, z) + rise * hills + bank;
}

// Runs rows(begin, end) over [0, count) split across the machine's cores. The terrain's heights and
// its two control images are a million independent samples each, worked out from the land plan alone:
// a phone's cores build them in a fraction of the time one takes, and the result is the same.
template <class Rows> void ParallelRows(int count, const Rows& rows) {
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int per = (count + threads - 1) / threads;
    std::vector<std::thread> helpers;
    for (int begin = per; begin < count; begin += per)
        helpers.emplace_back([&rows, begin, end = std::min(begin + per, count)] { rows(begin, end); });
    rows(0, std::min(per, count));
    for (std::thread& t : helpers)
        t.join();
}

std::shared_ptr<TerrainData> MakeData() {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(kHeightSamples);
    data->SetSize({kTerrainSize, kTerrainHeight, kTerrainSize});
    std::vector<float> h(static_cast<size_t>(kHeightSamples) * kHeightSamples);
    const float step = kTerrainSize / (kHeightSamples - 1);
    ParallelRows(kHeightSamples, [&](int j0, int j1) {
        for (int j = j0; j < j1; ++j)
            for (int i = 0; i < kHeightSamples; ++i) {
                const float x = kTerrainOrigin.x + i * step, z = kTerrainOrigin.z + j * step;
                h[static_cast<size_t>(j) * kHeightSamples + i] =
                    std::min(HeightAt(x, z) / kTerrainHeight, 1.0f);
            }
    });
    data->SetHeights(0, 0, kHeightSamples, kHeightSamples, h);
    data->SetAlphamapResolution(kAlphamapResolution);

    // Splat control 0: r grass, g soil, b gravel; control 3 holds the field ground. Written straight
    // into the two RGBA8 images: a float weight block of 1024 x 1024 x 16 layers would take 64 MB, and
    // even a colour per texel 16 MB an image, for what fits in 4 MB each.
    const int n = kAlphamapResolution;
    const float texel = kTerrainSize / n;
    uint8_t* ground = data->alphamapTexture(0)->data32();
    uint8_t* field = data->alphamapTexture(3)->data32(); // cleared to no weight by the resolution set
    ParallelRows(n, [&](int j0, int j1) {
        for (int j = j0; j < j1; ++j)
            for (int i = 0; i < n; ++i) {
                const float x = kTerrainOrigin.x + (i + 0.5f) * texel,
                            z = kTerrainOrigin.z + (j + 0.5f) * texel;
                const size_t k = (static_cast<size_t>(j) * n + i) * 4;
                float gravel =
                    1.0f - SmoothStep(0.0f, 3.0f, RectDistance(x, z, kYardX0, kYardX1, kYardZ0, kYardZ1));
                // The lane from the yard to the fields, and a worn headland track round every field.
                float soil =
                    1.0f - SmoothStep(2.0f, 3.5f, std::fabs(z) + std::max(0.0f, kYardX1 - x) * 10.0f);
                const float toField = FieldDistance(x, z, 4.0f); // only "on a field" and "within 4 m" matter
                if (toField < 4.0f) soil = std::max(soil, 0.8f);
                if (toField == 0.0f) {
                    soil = 1.0f;
                    kUnworkedField.ToRGBA8(field + k);
                }
                soil = std::min(soil, 1.0f - gravel);
                const float grass = std::max(0.0f, 1.0f - gravel - soil);
                Color{grass, soil, gravel, 0}.ToRGBA8(ground + k);
            }
    });
    data->alphamapTexture(0)->Apply(false);
    data->alphamapTexture(3)->Apply(false);
    return data;
}

} // namespace

float FarmGroundHeight(float x, float z) {
    return std::min(HeightAt(x, z), kTerrainHeight);
}

bool OnField(float x, float z) {
    return FieldAt(x, z) != nullptr;
}

Terrain* BuildFarmTerrain() {
    GameObject* object = GameObject::Create(WellKnownNames::baseTerrain);
    object->SetTag(ObjectTags::terrain);
    object->SetLayer(Layers::Terrain);
    object->SetPosition(kTerrainOrigin);
    auto* terrain = object->AddComponent<Terrain>();
    terrain->chunkCells = FarmTerrainSettings::chunkCells;
    terrain->SetTerrainData(MakeData());
    auto material = Material::Create("Custom/Terrain");
    material->SetColor("_GrassColor", {0.3f, 0.48f, 0.17f, 1});
    material->SetColor("_SoilColor", {0.43f, 0.32f, 0.21f, 1});
    // The field state is control texture 3 itself: its alpha is the field mask, its colour how the
    // ground was worked. Clamped, so filtering at the terrain's edge never reads the far side.
    const std::shared_ptr<Texture2D>& fieldState = terrain->terrainData()->alphamapTexture(3);
    fieldState->wrapMode = WrapMode::Clamp;
    material->SetTexture("_detailMap1", fieldState);
    // The heading each texel was worked in, in degrees. One float a texel (the mask holds -168.75 ...
    // 180, and nothing else: four channels would take 16 MB for a 4 MB job), no mip levels and point
    // sampled: a blend of two headings is no heading at all.
    auto rotation =
        std::make_shared<Texture2D>(kAlphamapResolution, kAlphamapResolution, TextureFormat::RFloat, false);
    rotation->name = "_RotationMask";
    rotation->filterMode = FilterMode::Point;
    rotation->wrapMode = WrapMode::Clamp;
    material->SetTexture("_RotationMask", rotation);
    terrain->SetMaterialTemplate(material);
    terrain->castShadows = false;
    AttachTerrainCollider(*terrain);
    // The field terrain of this scene and its field textures, for everything built before the scene
    // controller's start-up loads them (vehicles that read the ground, the pause menu's map).
    TerrainDatas::terrain.Reset(terrain);
    TerrainDatas::terrainMat = material;
    TerrainDatas::detailMap1 = fieldState;
    TerrainDatas::rotMask = rotation;
    TerrainDatas::textureSize = fieldState->width();
    TerrainDatas::textureSize2 = terrain->terrainData()->heightmapResolution();
    return terrain;
}

} // namespace farming
