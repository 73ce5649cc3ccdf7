/*
 * Assembles tyres, steering wheels, roofs and simple solids from boxes and cylinders, and hangs
 * them on scene nodes. The larger shapes append transformed primitives into a single mesh and then
 * recalculate its bounds. AddBox and AddCylinder fetch their mesh and hand it to AddPart, which
 * gets its posed node from AddNode. Meshes and materials come through SharedWhileUsed, so a change
 * to a returned one reaches all its holders, and it is built again only after the last holder has
 * let go.
 */
#include "content/common/LowPolyMeshes.h"

#include "content/common/SharedWhileUsed.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <string>
#include <tuple>

using namespace engine;

namespace farming {

namespace {

// Shapes lying along X are cylinders (axis Y) turned by 90 degrees about Z.
const Quaternion kAlongX = Quaternion::Euler(0, 0, 90);

} // namespace

// The key compares the floats exactly, so radii that differ by a rounding error give two meshes.
// Capturing by reference is fine because the builder runs, if at all, before SharedWhileUsed
// returns.
std::shared_ptr<Mesh> TyreMesh(float radius, float width, int lugs) {
    return SharedWhileUsed(std::make_tuple(radius, width, lugs), [&] {
        auto mesh = std::make_shared<Mesh>("Tyre");
        const float carcass = radius * 0.93f;
        // Rubber: the carcass with a bulge either side, then the lugs.
        mesh->Append(*Meshes::Cylinder(carcass, width, 28), Matrix4x4::TRS({0, 0, 0}, kAlongX, {1, 1, 1}));
        mesh->Append(*Meshes::Cylinder(carcass * 0.97f, width * 1.08f, 28),
                     Matrix4x4::TRS({0, 0, 0}, kAlongX, {1, 1, 1}));
        // The extra centimetre sinks each lug 5 mm into the carcass and lets it stand 5 mm past
        // the radius. For radius 0.8 the carcass is 0.744 and the depth 0.066, so a lug spans
        // 0.739 to 0.805 from the axle.
        const float lugDepth = radius - carcass + 0.01f;
        const float lugLength = width * 0.55f;
        auto lug = Meshes::Box({lugLength, lugDepth, radius * 0.16f});
        for (int i = 0; i < lugs; ++i) {
            // Two rows, offset by half a pitch and angled, read as the chevron tread of a tractor tyre.
            for (int side = 0; side < 2; ++side) {
                // With 20 lugs the pitch is 18 degrees: one row sits at 0, 18, 36 and the other at
                // 9, 27, 45. With zero lugs the loop is skipped, so nothing is divided by zero.
                const float a = (i + side * 0.5f) * 360.0f / lugs;
                const float sign = side ? 1.0f : -1.0f;
                const Quaternion turn = Quaternion::Euler(a, 0, 0);
                const Vector3 centre =
                    turn * Vector3{sign * width * 0.24f, carcass + lugDepth * 0.5f - 0.005f, 0};
                // The lug is first yawed in its own frame and then carried round the axle; the
                // reverse order would tilt it differently at each position.
                const Quaternion r = turn * Quaternion::Euler(0, sign * 28.0f, 0);
                mesh->Append(*lug, Matrix4x4::TRS(centre, r, {1, 1, 1}));
            }
        }
        // Rim and hub as the second submesh (painted).
        mesh->Append(*Meshes::Cylinder(radius * 0.6f, width * 1.14f, 20),
                     Matrix4x4::TRS({0, 0, 0}, kAlongX, {1, 1, 1}), true);
        // Only the rim passes true, which opens the second submesh. The hub and nuts follow it
        // into the same one, so the rim has to be appended first.
        mesh->Append(*Meshes::Cylinder(radius * 0.2f, width * 1.3f, 12),
                     Matrix4x4::TRS({0, 0, 0}, kAlongX, {1, 1, 1}));
        // Wheel nuts make the spin visible.
        auto nut = Meshes::Box({width * 1.36f, radius * 0.07f, radius * 0.07f});
        // Each nut is one bar running right through the wheel. At 1.36 widths it is longer than
        // the hub's 1.3, so its ends show on both sides, at 0.3 of the radius between hub and rim
        // edge.
        for (int i = 0; i < 6; ++i) {
            const Quaternion turn = Quaternion::Euler(i * 60.0f, 0, 0);
            mesh->Append(*nut, Matrix4x4::TRS(turn * Vector3{0, radius * 0.3f, 0}, turn, {1, 1, 1}));
        }
        // Comes after the last append, so the bounds take in the lugs and nuts, which reach
        // farthest out and sideways.
        mesh->RecalculateBounds();
        return mesh;
    });
}

std::shared_ptr<Mesh> SteeringWheelMesh(float radius) {
    return SharedWhileUsed(radius, [&] {
        auto mesh = std::make_shared<Mesh>("SteeringWheel");
        const int segments = 14;
        const float thick = radius * 0.16f;
        // Side of a regular 14-sided polygon, made 5 percent longer so neighbouring boxes overlap
        // at the corners. For radius 0.2 the side is 0.089 and the box 0.0935.
        const float chord = 2 * radius * std::sin(Mathf::PI / segments) * 1.05f;
        auto piece = Meshes::Box({chord, thick, thick});
        for (int i = 0; i < segments; ++i) {
            const float a = i * 360.0f / segments;
            const Quaternion turn = Quaternion::Euler(0, a, 0);
            mesh->Append(*piece, Matrix4x4::TRS(turn * Vector3{0, 0, radius}, turn, {1, 1, 1}));
        }
        // As long as the radius and centred halfway out, a spoke runs from the middle, where the
        // hub hides its end, to the centre line of the rim.
        auto spoke = Meshes::Box({thick * 0.6f, thick * 0.5f, radius});
        for (int i = 0; i < 3; ++i) {
            const Quaternion turn = Quaternion::Euler(0, 90.0f + i * 120.0f, 0);
            mesh->Append(*spoke, Matrix4x4::TRS(turn * Vector3{0, 0, radius * 0.5f}, turn, {1, 1, 1}));
        }
        mesh->Append(*Meshes::Cylinder(radius * 0.22f, thick, 10), Matrix4x4::identity());
        mesh->RecalculateBounds();
        return mesh;
    });
}

std::shared_ptr<Mesh> GableRoofMesh(float width, float length, float ridge) {
    return SharedWhileUsed(std::make_tuple(width, length, ridge), [&] {
        // Two sloping boards meeting at the ridge, with a little overhang.
        auto mesh = std::make_shared<Mesh>("Roof");
        // The overhang is 0.4 on each side, and the 0.8 added to the length gives the same at each
        // gable. Width 6 and ridge 2 give half 3.4, slope 3.94 and an angle of about 30.5 degrees.
        const float half = width * 0.5f + 0.4f;
        const float slope = std::sqrt(half * half + ridge * ridge);
        const float angle = std::atan2(ridge, half) * Mathf::Rad2Deg;
        auto board = Meshes::Box({slope, 0.18f, length + 0.8f});
        // A board centred halfway between eave and ridge has its inner end at x 0 and ridge
        // height, and its outer end at height 0. The opposite angles make both boards rise towards
        // the middle.
        mesh->Append(*board, Matrix4x4::TRS({-half * 0.5f, ridge * 0.5f, 0}, Quaternion::Euler(0, 0, angle),
                                            {1, 1, 1}));
        mesh->Append(*board, Matrix4x4::TRS({half * 0.5f, ridge * 0.5f, 0}, Quaternion::Euler(0, 0, -angle),
                                            {1, 1, 1}));
        mesh->RecalculateBounds();
        return mesh;
    });
}

// Only the name is the key: while a material of that name is alive, the colour and gloss of later
// calls are ignored. Another look needs another name. PlainMaterial has its own cache, so the same
// name there gives a separate material.
std::shared_ptr<Material> PaintMaterial(std::string_view name, Color color, float gloss) {
    return SharedWhileUsed(std::string(name), [&] {
        auto m = Material::Create("Custom/VehicleShader");
        m->name = std::string(name);
        m->SetColor(color);
        m->SetFloat("_Glossiness", gloss);
        m->SetVector("RDT", {0.0f, 0.05f, 0, 0});
        return m;
    });
}

std::shared_ptr<Material> PlainMaterial(std::string_view name, Color color, float gloss) {
    return SharedWhileUsed(std::string(name), [&] {
        auto m = Material::Create("Standard");
        m->name = std::string(name);
        m->SetColor(color);
        m->SetFloat("_Glossiness", gloss);
        return m;
    });
}

std::shared_ptr<Material> GlassMaterial() {
    // The constant key means there is a single glass material for all callers.
    return SharedWhileUsed(0, [] {
        auto m = Material::Create("Standard");
        m->name = "Glass";
        m->SetColor({0.6f, 0.75f, 0.85f, 0.16f});
        m->SetFloat("_Glossiness", 0.9f);
        m->renderQueue = 3000;
        m->doubleSided = true;
        return m;
    });
}

std::shared_ptr<Material> LampMaterial(std::string_view name, Color color) {
    return SharedWhileUsed(std::string(name), [&] {
        auto m = Material::Create("Standard");
        m->name = std::string(name);
        m->SetColor(color);
        m->SetFloat("_Glossiness", 0.8f);
        // This instance is shared by name, so lighting it directly would light all lamps that use
        // it.
        m->SetColor("_Emission", {0, 0, 0, 1});
        return m;
    });
}

// Without a parent the node stays a root and the pose is its world pose. Angles are in degrees.
GameObject* AddNode(GameObject* parent, std::string_view name, Vector3 localPosition, Vector3 localEuler) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->SetParent(parent, false);
    o->SetLocalPosition(localPosition);
    o->SetLocalRotation(Quaternion::Euler(localEuler));
    return o;
}

GameObject* AddPart(GameObject* parent, std::string_view name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, Vector3 localPosition, Vector3 localEuler) {
    GameObject* o = AddNode(parent, name, localPosition, localEuler);
    o->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

GameObject* AddBox(GameObject* parent, std::string_view name, Vector3 size,
                   std::shared_ptr<Material> material, Vector3 localPosition, Vector3 localEuler) {
    // The size is baked into the mesh instead of the node's scale, so children added to the box
    // are not stretched. The tuple supplies the ordering that the cache's map needs.
    auto mesh = SharedWhileUsed(std::make_tuple(size.x, size.y, size.z), [&] { return Meshes::Box(size); });
    return AddPart(parent, name, mesh, std::move(material), localPosition, localEuler);
}

GameObject* AddCylinder(GameObject* parent, std::string_view name, float radius, float length,
                        std::shared_ptr<Material> material, Vector3 localPosition, Vector3 localEuler,
                        int segments) {
    // Segments belong to the key, so the same cylinder with 12 and 16 sides gives two meshes.
    auto mesh = SharedWhileUsed(std::make_tuple(radius, length, segments),
                                [&] { return Meshes::Cylinder(radius, length, segments); });
    return AddPart(parent, name, mesh, std::move(material), localPosition, localEuler);
}

} // namespace farming
