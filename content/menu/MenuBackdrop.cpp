#include "content/menu/MenuBackdrop.h"

#include "content/common/LowPolyMeshes.h"
#include "content/common/SkyTextures.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <cmath>
#include <memory>

using namespace engine;
using farming::AddBox;
using farming::AddCylinder;
using farming::AddNode;
using farming::AddPart;
using farming::PaintMaterial;
using farming::PlainMaterial;

namespace menu {

namespace {

// Where the camera looks from and at: from a low hill well south-west of the yard, far enough back that
// the barn, the tractor and the field all fit the right two thirds of the picture (the menu's card
// covers the left third).
const Vector3 kEye{-28.6f, 8.0f, -41.0f};
const Vector3 kLookAt{-10.8f, 2.0f, 16.3f};

// Sways the camera a few metres to either side of its post and back, once every forty seconds, always
// looking at the same point: the scene stays alive without drawing the eye from the buttons. Unscaled
// time, so it moves whatever the game speed.
class CameraDrift : public Component {
public:
    Vector3 eye;
    Vector3 lookAt;
    float sway = 3.0f;    // metres to either side
    float period = 40.0f; // seconds for a full swing
    void Start() override { Place(0.0f); }
    void Update() override { Place(Time::unscaledTime()); }

private:
    void Place(float t) {
        const float phase = std::sin(t * 2.0f * 3.14159265f / period);
        const Vector3 side = Vector3::Cross(Vector3::up(), (lookAt - eye).normalized());
        const Vector3 at = eye + side * (phase * sway);
        transform()->SetPositionAndRotation(at, Quaternion::LookRotation(lookAt - at));
    }
};

farming::SkyLook EveningSky() {
    farming::SkyLook s;
    s.name = "MenuSky";
    s.zenith = {0.22f, 0.36f, 0.66f, 1};
    s.horizon = {0.98f, 0.76f, 0.52f, 1};
    s.ground = {0.32f, 0.3f, 0.26f, 1};
    s.glowDirection = Vector3{0.55f, 0.18f, 0.8f}.normalized();
    s.glowColor = {1.0f, 0.82f, 0.5f, 1};
    s.glowRadius = 50.0f;
    return s;
}

void SkyAndLight() {
    auto sky = Material::Create("Skybox/Blended");
    sky->SetFloat("_GradientSky", 0.0f);
    sky->SetFloat("_Blend", 0.0f);
    sky->SetTexture("_Tex", farming::MakeSkyTexture(EveningSky()));
    RenderSettings::skybox = sky;
    RenderSettings::customReflection.reset();
    RenderSettings::ambientSkyColor = {0.46f, 0.42f, 0.44f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.86f, 0.74f, 0.6f, 1};
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 320.0f;

    // Low and warm, from behind the camera's right shoulder, so the barn and the tractor are lit on
    // the sides the camera sees and throw long shadows across the yard.
    GameObject* sunObject = GameObject::Create("MenuSun");
    sunObject->SetRotation(Quaternion::Euler(28.0f, 20.0f, 0.0f));
    Light* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = {1.0f, 0.86f, 0.68f, 1};
    sun->intensity = 1.2f;
    sun->shadows = LightShadows::Hard;
    RenderSettings::sun = sun;
}

void Ground() {
    auto meadow = PlainMaterial("MenuMeadow", {0.36f, 0.52f, 0.22f, 1}, 0.05f);
    auto yard = PlainMaterial("MenuYard", {0.58f, 0.53f, 0.45f, 1}, 0.05f);
    auto soil = PlainMaterial("MenuSoil", {0.42f, 0.3f, 0.2f, 1}, 0.05f);
    auto furrow = PlainMaterial("MenuFurrow", {0.33f, 0.23f, 0.15f, 1}, 0.05f);
    auto hill = PlainMaterial("MenuHill", {0.3f, 0.44f, 0.22f, 1}, 0.05f);

    AddPart(nullptr, "MenuMeadow", Meshes::Plane(700, 700), meadow, {0, 0, 0});
    AddBox(nullptr, "MenuYard", {26, 0.04f, 22}, yard, {-2, 0.02f, 8});
    // The track out of the yard towards the camera, where the tractor stands.
    AddBox(nullptr, "MenuTrack", {5, 0.04f, 17}, yard, {-9.5f, 0.02f, -10.5f}, {0, -8, 0});
    // The field to the right of the yard: soil with darker furrows along it.
    GameObject* field = AddBox(nullptr, "MenuField", {34, 0.05f, 44}, soil, {30, 0.025f, 14});
    for (int i = 0; i < 16; ++i)
        AddBox(field, "MenuFurrow", {0.9f, 0.03f, 43}, furrow, {-15.5f + i * 2.1f, 0.03f, 0});
    // Hills on the horizon: flattened spheres, half sunk.
    const struct {
        Vector3 at;
        Vector3 scale;
    } hills[] = {{{-90, -18, 190}, {2.2f, 0.55f, 1.0f}},
                 {{30, -26, 240}, {3.0f, 0.6f, 1.2f}},
                 {{160, -20, 170}, {2.0f, 0.5f, 1.0f}},
                 {{230, -22, 40}, {1.2f, 0.5f, 2.4f}}};
    for (const auto& h : hills) {
        GameObject* o = AddPart(nullptr, "MenuHill", Meshes::Sphere(60, 24, 12), hill, h.at);
        o->transform()->SetLocalScale(h.scale);
    }
}

void Barn() {
    auto red = PlainMaterial("BarnRed", {0.58f, 0.14f, 0.1f, 1}, 0.1f);
    auto white = PlainMaterial("Trim", {0.92f, 0.9f, 0.85f, 1}, 0.1f);
    auto roof = PlainMaterial("RoofGrey", {0.32f, 0.33f, 0.36f, 1}, 0.3f);
    auto wood = PlainMaterial("Wood", {0.45f, 0.32f, 0.2f, 1}, 0.1f);
    auto steel = PlainMaterial("Steel", {0.66f, 0.68f, 0.7f, 1}, 0.6f);

    // Its long side to the camera, the doors facing the yard.
    GameObject* barn = AddNode(nullptr, "MenuBarn", {-6, 0, 20}, {0, 90, 0});
    AddBox(barn, "BarnWalls", {12, 6.5f, 18}, red, {0, 3.25f, 0});
    AddPart(barn, "BarnRoof", farming::GableRoofMesh(12, 18, 4.0f), roof, {0, 6.5f, 0});
    AddBox(barn, "BarnDoor", {0.2f, 4.6f, 5.5f}, wood, {-6.05f, 2.3f, 0}, {0, 0, 0});
    AddBox(barn, "DoorCrossA", {0.1f, 0.3f, 7.0f}, white, {-6.2f, 2.3f, 0}, {40, 0, 0});
    AddBox(barn, "DoorCrossB", {0.1f, 0.3f, 7.0f}, white, {-6.2f, 2.3f, 0}, {-40, 0, 0});
    AddBox(barn, "DoorFrame", {0.15f, 0.35f, 6.0f}, white, {-6.15f, 4.7f, 0});

    GameObject* silo = AddNode(nullptr, "MenuSilo", {-18, 0, 24});
    AddCylinder(silo, "SiloTank", 2.6f, 12, steel, {0, 6, 0}, {0, 0, 0}, 24);
    AddPart(silo, "SiloDome", Meshes::Sphere(2.65f, 20, 10), steel, {0, 12, 0});

    // Round bales by the barn.
    // A fence along the yard's front edge, open where the track leaves the yard.
    for (int i = 0; i < 10; ++i)
        AddBox(nullptr, "FencePost", {0.15f, 1.2f, 0.15f}, wood, {-6.0f + i * 2.0f, 0.6f, -3.5f});
    AddBox(nullptr, "FenceRail", {18.2f, 0.12f, 0.08f}, wood, {3.0f, 0.95f, -3.5f});
    AddBox(nullptr, "FenceRail", {18.2f, 0.12f, 0.08f}, wood, {3.0f, 0.5f, -3.5f});
    auto straw = PlainMaterial("Straw", {0.86f, 0.74f, 0.42f, 1}, 0.05f);
    for (int i = 0; i < 3; ++i)
        AddCylinder(nullptr, "HayBale", 0.75f, 1.2f, straw, {-13.0f + i * 1.7f, 0.75f, 12.0f}, {0, 90, 90},
                    16);
}

// A tractor on the track in the foreground, turned three-quarters to the camera: body, bonnet, cab and
// four tyres.
void Tractor() {
    auto paint = PaintMaterial("MenuTractorPaint", {0.1f, 0.5f, 0.18f, 1});
    auto dark = PlainMaterial("MenuTractorDark", {0.12f, 0.12f, 0.13f, 1}, 0.3f);
    auto rim = PaintMaterial("MenuTractorRim", {0.95f, 0.78f, 0.1f, 1});
    auto glass = farming::GlassMaterial();
    auto rubber = PlainMaterial("MenuTyre", {0.08f, 0.08f, 0.08f, 1}, 0.1f);

    GameObject* tractor = AddNode(nullptr, "MenuTractor", {-10.5f, 0, -15.0f}, {0, 150, 0});
    AddBox(tractor, "Chassis", {1.0f, 0.5f, 3.4f}, dark, {0, 0.75f, 0.2f});
    AddBox(tractor, "Bonnet", {1.05f, 0.95f, 1.9f}, paint, {0, 1.35f, 1.0f});
    AddBox(tractor, "Grille", {0.9f, 0.7f, 0.06f}, dark, {0, 1.3f, 1.97f});
    AddBox(tractor, "CabFloor", {1.6f, 0.25f, 1.5f}, paint, {0, 1.25f, -0.85f});
    AddBox(tractor, "CabGlass", {1.5f, 1.35f, 1.4f}, glass, {0, 2.05f, -0.85f});
    AddBox(tractor, "CabRoof", {1.7f, 0.14f, 1.6f}, paint, {0, 2.8f, -0.85f});
    AddCylinder(tractor, "Exhaust", 0.06f, 1.2f, dark, {0.4f, 2.3f, 1.5f});
    struct Wheel {
        Vector3 at;
        float radius, width;
    };
    for (const Wheel& w :
         {Wheel{{-0.95f, 0.85f, -0.9f}, 0.85f, 0.5f}, Wheel{{0.95f, 0.85f, -0.9f}, 0.85f, 0.5f},
          Wheel{{-0.8f, 0.5f, 1.5f}, 0.5f, 0.32f}, Wheel{{0.8f, 0.5f, 1.5f}, 0.5f, 0.32f}}) {
        GameObject* tyre = AddPart(tractor, "Tyre", farming::TyreMesh(w.radius, w.width, 16), rubber, w.at);
        tyre->GetComponent<MeshRenderer>()->SetSharedMaterials({rubber, rim});
    }
}

void Trees() {
    auto bark = PlainMaterial("MenuBark", {0.36f, 0.25f, 0.16f, 1}, 0.05f);
    auto leaves = PlainMaterial("MenuLeaves", {0.2f, 0.4f, 0.16f, 1}, 0.05f);
    auto leavesLight = PlainMaterial("MenuLeavesLight", {0.3f, 0.48f, 0.18f, 1}, 0.05f);
    // Along the far side of the field and behind the barn.
    const Vector3 trees[] = {{18, 0, 42},  {25, 0, 44},  {33, 0, 41}, {41, 0, 45}, {49, 0, 40},
                             {-30, 0, 34}, {-24, 0, 40}, {8, 0, 38},  {55, 0, 22}};
    int i = 0;
    for (const Vector3& at : trees) {
        const float size = 1.0f + 0.18f * static_cast<float>((i * 7) % 4);
        GameObject* tree = AddNode(nullptr, "MenuTree", at);
        AddCylinder(tree, "Trunk", 0.25f * size, 3.0f * size, bark, {0, 1.5f * size, 0});
        AddPart(tree, "Crown", Meshes::Sphere(2.2f * size, 14, 8), (i % 2) ? leaves : leavesLight,
                {0, 4.2f * size, 0});
        ++i;
    }
}

} // namespace

Camera* BuildMenuBackdrop() {
    SkyAndLight();
    Ground();
    Barn();
    Tractor();
    Trees();

    GameObject* eye = GameObject::Create("MenuCamera");
    eye->SetTag("MainCamera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 42.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 800.0f;
    auto* drift = eye->AddComponent<CameraDrift>();
    drift->eye = kEye;
    drift->lookAt = kLookAt;
    return camera;
}

} // namespace menu
