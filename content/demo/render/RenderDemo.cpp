/*
 * Assembles a complete scene in one pass: sky and fog, sun, camera, terrain, a turning pedestal
 * with a smoking box, a lamp post and rows of instanced plants. The helpers above it produce the
 * terrain data, textures and mesh objects. The terrain must have its data before the props are
 * placed, because the pedestal, post and plants take their heights from it. The field patch
 * constants are shared by the painted strips and the planting loops, so the two stay aligned.
 */
#include "content/demo/render/RenderDemo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace demo {
namespace {

// Turns its object about the world's up axis.
class Turntable : public Component {
public:
    // At 30 degrees a second a full turn takes 12 seconds, whatever the frame rate.
    float degreesPerSecond = 30.0f;
    void Update() override {
        transform()->Rotate(Vector3::up(), degreesPerSecond * Time::deltaTime(), Space::World);
    }
};

constexpr float kTerrainSize = 128.0f;
constexpr float kTerrainHeight = 20.0f;
// One more than the 128 intervals between samples, which puts the samples exactly 1 m apart over
// the 128 m terrain.
constexpr int kHeightSamples = 129;
constexpr int kAlphaRes = 256;
// The field patch in alphamap texels (0.5 m each), in front of the camera beyond the pedestal.
constexpr int kFieldX0 = 100, kFieldX1 = 200, kFieldZ0 = 150, kFieldZ1 = 230;

std::shared_ptr<TerrainData> MakeTerrainData() {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(kHeightSamples);
    data->SetSize({kTerrainSize, kTerrainHeight, kTerrainSize});
    std::vector<float> h(static_cast<size_t>(kHeightSamples) * kHeightSamples);
    for (int z = 0; z < kHeightSamples; ++z)
        for (int x = 0; x < kHeightSamples; ++x) {
            // Dividing by the sample count less one puts the last sample right on the far edge:
            // 128 * 128 / 128 = 128 m.
            const float mx = x * kTerrainSize / (kHeightSamples - 1),
                        mz = z * kTerrainSize / (kHeightSamples - 1);
            // A round hill behind the pedestal and a gentle swell across the ground.
            const float dx = mx - 112.0f, dz = mz - 118.0f;
            // A bell curve with a spread of 14 m: full height at the centre, about 0.61 of it 14 m
            // away.
            const float hill = std::exp(-(dx * dx + dz * dz) / (2 * 14.0f * 14.0f));
            // Adding 2 keeps the sum of sine and cosine from going negative, so the swell runs
            // from 0 to 0.12.
            const float swell = 0.03f * (std::sin(mx * 0.08f) + std::cos(mz * 0.06f) + 2.0f);
            // The largest possible sum is 0.9 + 0.12 * 0.25 = 0.93, so the cap only matters if the
            // hill or swell is raised.
            h[static_cast<size_t>(z) * kHeightSamples + x] = std::fmin(hill * 0.9f + swell * 0.25f, 1.0f);
        }
    data->SetHeights(0, 0, kHeightSamples, kHeightSamples, h);
    data->SetAlphamapResolution(kAlphaRes);

    // Grass everywhere, soil in a worn ring around the pedestal.
    std::vector<float> w(static_cast<size_t>(kAlphaRes) * kAlphaRes * TerrainData::kLayers, 0.0f);
    for (int z = 0; z < kAlphaRes; ++z)
        for (int x = 0; x < kAlphaRes; ++x) {
            // Measured at texel centres and from the middle of the terrain, where the pedestal
            // stands. Texel 127 gives 127.5 * 0.5 - 64 = -0.25 m.
            const float mx = (x + 0.5f) * kTerrainSize / kAlphaRes - 64.0f,
                        mz = (z + 0.5f) * kTerrainSize / kAlphaRes - 64.0f;
            const float r = std::sqrt(mx * mx + mz * mz);
            // Full soil at 5.5 m from the centre, fading to none at 3.5 m and 7.5 m; at 4.5 m it
            // is 0.5.
            const float soil = Mathf::Clamp01(1.0f - std::fabs(r - 5.5f) / 2.0f);
            float* t = &w[(static_cast<size_t>(z) * kAlphaRes + x) * TerrainData::kLayers];
            // The two weights sum to 1, and the remaining layers keep the zero they were filled
            // with.
            t[0] = 1.0f - soil;
            t[1] = soil;
        }
    data->SetAlphamaps(0, 0, kAlphaRes, kAlphaRes, w);

    // The field patch in the field-state layers (control texture 3): alpha marks field ground, and four
    // strips show the worked looks, with unworked field beyond them.
    Texture2D& field = *data->alphamapTexture(3);
    // Unworked field is grey: none of its channels reads as worked (each stays at or below 0.5).
    const Color looks[5] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}, {0.4f, 0.4f, 0.4f, 1}};
    const int x0 = kFieldX0, x1 = kFieldX1, z0 = kFieldZ0, z1 = kFieldZ1;
    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) {
            // Five strips of 20 texels, or 10 m, each. At x = 165 this gives 65 * 5 / 100 = 3, the
            // strip from 160 to 179 where the plants are placed later.
            const int strip = std::min((x - x0) * 5 / (x1 - x0), 4);
            field.SetPixel(x, z, looks[strip]);
        }
    // Takes a corner and a size, not two corners, hence the differences.
    field.ApplyBlock(x0, z0, x1 - x0, z1 - z0);
    return data;
}

// Every texel carries the same yaw in degrees in its red channel. The float format lets a value
// such as 30 be stored as it is, and point filtering keeps neighbouring angles from being blended
// if they ever differ.
std::shared_ptr<Texture2D> MakeRotationMask(float yawDeg) {
    auto mask = std::make_shared<Texture2D>(kAlphaRes, kAlphaRes, TextureFormat::RFloat, false);
    mask->filterMode = FilterMode::Point;
    std::vector<Color> block(static_cast<size_t>(kAlphaRes) * kAlphaRes, Color{yawDeg, 0, 0, 1});
    mask->SetPixels(0, 0, kAlphaRes, kAlphaRes, block.data());
    mask->Apply(false);
    return mask;
}

std::shared_ptr<Texture2D> MakeCheckerTexture() {
    auto tex = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Squares of 8 texels, eight to a side; a square is white when its column and row
            // numbers add up to an even number.
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            tex->SetPixel(x, y, on ? Color{1, 1, 1, 1} : Color{0.8f, 0.8f, 0.8f, 1});
        }
    tex->Apply();
    return tex;
}

// Both pointers are taken by value and moved on, so a caller keeps its own handle and can give one
// material to several objects, as the pedestal and lamp post do with the stone.
GameObject* MakeMeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

} // namespace

void BuildRenderDemo() {
    // Sky and scene-wide light.
    auto sky = Material::Create("Skybox/Blended");
    sky->SetFloat("_GradientSky", 1.0f);
    sky->SetColor("_ZenithColor", {0.32f, 0.52f, 0.86f, 1});
    sky->SetColor("_HorizonColor", {0.82f, 0.88f, 0.95f, 1});
    sky->SetFloat("_Blend", 0.0f);
    RenderSettings::skybox = sky;
    RenderSettings::ambientSkyColor = {0.42f, 0.46f, 0.55f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.78f, 0.84f, 0.92f, 1};
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 260.0f;

    GameObject* sunObject = GameObject::Create("SunLight");
    sunObject->SetRotation(Quaternion::Euler(32.0f, 65.0f, 0.0f));
    Light* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = {1.0f, 0.95f, 0.85f, 1};
    sun->intensity = 1.1f;
    sun->shadows = LightShadows::Hard;
    RenderSettings::sun = sun;

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->SetPosition({-9.0f, 6.5f, -15.0f});
    // Aimed after the position is set, because the direction is worked out from where the camera
    // stands.
    camObject->LookAt({3.0f, 1.0f, 8.0f});
    Camera* cam = camObject->AddComponent<Camera>();
    // The farthest terrain corner is about 108 m from the camera, well inside both the fog's end
    // at 260 m and this plane.
    cam->farClipPlane = 400.0f;
    cam->fieldOfView = 55.0f;

    // Terrain centred on the origin.
    auto data = MakeTerrainData();
    auto terrainMat = Material::Create("Custom/Terrain");
    terrainMat->SetTexture("_RotationMask", MakeRotationMask(30.0f));
    GameObject* terrainObject = GameObject::Create("BaseTerrain");
    terrainObject->SetTag("terrain");
    // Shifting by half the size puts the middle of the terrain at the origin, so terrain metre m
    // lies at world m - 64. The soil ring and the planting loops subtract the same 64 and must
    // change with the terrain size.
    terrainObject->SetPosition({-kTerrainSize * 0.5f, 0.0f, -kTerrainSize * 0.5f});
    Terrain* terrain = terrainObject->AddComponent<Terrain>();
    terrain->SetTerrainData(data);
    terrain->SetMaterialTemplate(terrainMat);
    const float ground = terrain->SampleHeight({0, 0, 0});

    // The pedestal with the lit box on top, turning.
    auto stone = Material::Create("Standard");
    stone->SetColor({0.62f, 0.62f, 0.66f, 1});
    stone->SetMainTexture(MakeCheckerTexture());
    GameObject* pedestal = MakeMeshObject("Pedestal", Meshes::Cylinder(2.2f, 1.0f, 32), stone);
    // Half the pedestal's 1 m height, so its base rests on the ground. The post is raised by 2.25
    // for its 4.5 m in the same way.
    pedestal->SetPosition({0.0f, ground + 0.5f, 0.0f});
    pedestal->AddComponent<Turntable>();

    auto paint = Material::Create("Custom/VehicleShader");
    paint->SetColor({0.8f, 0.12f, 0.08f, 1});
    paint->SetFloat("_Glossiness", 0.6f);
    paint->SetVector("RDT", {0.1f, 0.35f, 0, 0}); // (wear, dirt)
    GameObject* box = MakeMeshObject("LitBox", Meshes::Box({2.0f, 1.6f, 3.0f}), paint);
    box->SetParent(pedestal, false);
    // Half the pedestal plus half the box, 0.5 + 0.8, sets the box on top. As a child it turns
    // with the pedestal and takes the exhaust along.
    box->SetLocalPosition({0.0f, 1.3f, 0.0f});

    // Exhaust on the box.
    GameObject* exhaust = GameObject::Create("Exhaust");
    exhaust->SetParent(box, false);
    exhaust->SetLocalPosition({0.6f, 0.8f, -1.2f});
    ParticleSystem* smoke = exhaust->AddComponent<ParticleSystem>();
    smoke->startColor = {0.25f, 0.25f, 0.27f, 0.55f};

    // A lamp post by the pedestal; its long shadow shows the sun's shadow map.
    GameObject* post = MakeMeshObject("LampPost", Meshes::Cylinder(0.12f, 4.5f, 12), stone);
    post->SetPosition({-4.0f, terrain->SampleHeight({-4.0f, 0, -3.0f}) + 2.25f, -3.0f});
    GameObject* lampObject = GameObject::Create("Lamp");
    // The lamp is not a child of the post, so moving one means moving the other.
    lampObject->SetPosition({-4.0f, ground + 4.7f, -3.0f});
    Light* lamp = lampObject->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->color = {1.0f, 0.8f, 0.5f, 1};
    lamp->intensity = 0.8f;
    lamp->range = 8.0f;

    // Instanced plants on the planted-rows strip of the field.
    auto plantMat = Material::Create("Custom/InstancedCrop");
    plantMat->SetColor({0.35f, 0.62f, 0.2f, 1});
    plantMat->SetFloat("_Sway", 0.05f);
    plantMat->doubleSided = true;
    GameObject* plants = GameObject::Create("Plants");
    InstancedRenderer* rows = plants->AddComponent<InstancedRenderer>();
    rows->mesh = Meshes::CrossQuads(0.5f, 0.7f);
    rows->material = plantMat;
    // The planted strip is the fourth fifth of the patch.
    const float texel = kTerrainSize / kAlphaRes;
    // Multiplying before dividing matters in integers, where 3 / 5 alone would be 0. The strip
    // runs from texel 160 to 180, that is from 80 m to 90 m.
    const float stripX0 = (kFieldX0 + (kFieldX1 - kFieldX0) * 3 / 5) * texel;
    const float stripX1 = (kFieldX0 + (kFieldX1 - kFieldX0) * 4 / 5) * texel;
    // The margins, 1 m in z and 0.5 m in x, keep plants off the strip's borders.
    for (float mz = kFieldZ0 * texel + 1.0f; mz < kFieldZ1 * texel - 1.0f; mz += 0.8f)
        for (float mx = stripX0 + 0.5f; mx < stripX1 - 0.5f; mx += 0.9f) {
            const Vector3 p{mx - 64.0f, 0.0f, mz - 64.0f};
            const Vector3 at{p.x, terrain->SampleHeight(p), p.z};
            // The yaw comes from the position, so it is the same on every run yet differs between
            // neighbours: about 33 degrees per step in x and 9 per step in z.
            rows->Add(Matrix4x4::TRS(at, Quaternion::Euler(0, (mx * 37.0f + mz * 11.0f), 0), Vector3::one()));
        }
}

} // namespace demo
