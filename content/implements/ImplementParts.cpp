#include "content/implements/ImplementParts.h"

#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/VariantParts.h"
#include "content/vehicles/WheelVisuals.h"

#include "game/equipment/DirtAndWearController.h"
#include "game/equipment/WheelColliderExtension.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace farming {

namespace {

// Spring travel of an implement wheel, and the share of it the static load may use.
constexpr float kWheelTravel = 0.2f;
constexpr float kRestCompressionShare = 0.6f;

} // namespace

ImplementBuild BeginImplement(std::string_view name, VehicleType type, std::string_view displayKey,
                              float mass, Vector3 centerOfMass, Color paint) {
    ImplementBuild b;
    b.root = GameObject::Create(name);
    b.root->SetLayer(Layers::Implement);
    // The body before the controller: the controller takes its mass for the working drag when it wakes.
    b.body = b.root->AddComponent<Rigidbody>();
    b.body->SetMass(mass);
    b.body->SetDrag(0.05f);
    b.body->SetAngularDrag(0.5f);
    b.body->SetCenterOfMass(centerOfMass);
    b.ic = b.root->AddComponent<ImplementController>();
    b.ic->vehicleType = type;
    b.ic->implementName = std::string(displayKey);
    // Implements and trailers get as dirty as what pulls them: the plough more than anything.
    b.root->AddComponent<DirtAndWearController>();

    b.paintColor = paint;
    ImplementMaterials& m = b.materials;
    m.paint = PaintMaterial("Implement_" + std::string(name), paint);
    m.dark = PlainMaterial("DarkMetal", {0.16f, 0.16f, 0.17f, 1}, 0.35f);
    m.steel = PlainMaterial("WornSteel", {0.62f, 0.63f, 0.65f, 1}, 0.7f);
    m.rubber = PlainMaterial("TyreRubber", {0.08f, 0.08f, 0.08f, 1}, 0.1f);
    m.rim = PaintMaterial("ImplementRim", {0.85f, 0.85f, 0.82f, 1}, 0.4f);
    m.black = PlainMaterial("BlackPlastic", {0.05f, 0.05f, 0.05f, 1}, 0.3f);
    m.grain = PlainMaterial("GrainLoad", {0.84f, 0.69f, 0.34f, 1}, 0.05f);
    return b;
}

GameObject* AddSolid(ImplementBuild& b, GameObject* parent, std::string_view name, Vector3 size,
                     Vector3 centre) {
    GameObject* o = AddNode(parent ? parent : b.root, name, centre);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

GameObject* AddHitchPoint(ImplementBuild& b, std::string_view tag, Vector3 at) {
    // The mount stays at the body's origin: couplings take the hitch point's local position as the
    // joint's anchor in the body's frame.
    GameObject* mount = AddNode(b.root, "Hitch", {0, 0, 0});
    GameObject* point = AddNode(mount, "InputAttacherJoint", at);
    point->SetTag(tag);
    point->SetLayer(Layers::Implement);
    // Solid, not a trigger: the rear hitches' search leaves triggers out.
    point->AddComponent<BoxCollider>()->SetSize({0.12f, 0.12f, 0.12f});
    b.ic->inputAttacherJoint.Reset(point);
    return point;
}

GameObject* AddTopLinkPoint(ImplementBuild& b, Vector3 at) {
    GameObject* point = AddNode(b.root, "TopLinkPoint", at);
    b.ic->topArm.Reset(point);
    return point;
}

void AddClip(ImplementBuild& b, std::string_view name, GameObject* part, Vector3 toPosition, Vector3 toEuler,
             float seconds) {
    // A clip played forward runs from its end pose to its start pose: the pose as built is the end.
    Animationn clip;
    clip.animName = std::string(name);
    clip.part.Reset(part);
    clip.endTrans = part->localPosition();
    clip.endRot = part->localEulerAngles();
    clip.startTrans = toPosition;
    clip.startRot = toEuler;
    clip.startTime = 0.0f;
    clip.endTime = seconds;
    b.ic->animations.push_back(std::make_shared<Animations>(clip));
}

GameObject* AddSupportLeg(ImplementBuild& b, std::string_view name, Vector3 top, float lift) {
    const ImplementMaterials& m = b.materials;
    const float length = top.y;
    AddBox(b.root, "LegSleeve", {0.1f, 0.3f, 0.1f}, m.dark, top + Vector3{0, -0.12f, 0});
    GameObject* leg = AddNode(b.root, name, {top.x, 0, top.z});
    AddBox(leg, "LegTube", {0.07f, length, 0.07f}, m.steel, {0, length * 0.5f, 0});
    AddBox(leg, "LegFoot", {0.22f, 0.04f, 0.22f}, m.dark, {0, 0.02f, 0});
    // Tall enough that a leg pushed down by its clip faster than the solver can lift the body still
    // meets the ground from above: a thin foot let a dropped implement sink through it.
    AddSolid(b, leg, "LegFootCollider", {0.22f, 0.3f, 0.22f}, {0, 0.15f, 0});
    AddClip(b, WellKnownNames::moveSupportAnimation, leg, {top.x, lift, top.z}, {0, 0, 0}, 0.8f);
    return leg;
}

WheelPhysics* AddImplementWheel(ImplementBuild& b, std::string_view name, Vector3 centre, float radius,
                                float width, float load) {
    const ImplementMaterials& m = b.materials;
    if (!b.visuals) b.visuals = b.root->AddComponent<WheelVisuals>();
    // Stiff enough that the static load uses a little over half the travel.
    const float spring = std::max(20000.0f, load * 9.81f / (kWheelTravel * kRestCompressionShare));
    const float compression = load * 9.81f / spring;
    GameObject* mount = AddNode(b.root, "Physics_" + std::string(name),
                                {centre.x, radius + kWheelTravel - compression, centre.z});
    auto* wheel = mount->AddComponent<WheelPhysics>();
    wheel->Radius = radius;
    wheel->suspensionDistance = kWheelTravel;
    wheel->suspensionSpring = spring;
    wheel->suspensionDamper = spring * 0.12f;
    wheel->mass = 30.0f;
    wheel->rollingResistance = 0.01f;
    mount->AddComponent<WheelColliderExtension>();

    GameObject* tyre = AddPart(b.root, "Wheel_" + std::string(name), TyreMesh(radius, width, 12), m.rubber,
                               {centre.x, radius, centre.z});
    tyre->GetComponent<MeshRenderer>()->SetSharedMaterials({m.rubber, m.rim});
    b.visuals->wheels.push_back({Handle<WheelPhysics>(wheel), Handle<Transform>(tyre), 0.0f});
    b.ic->wheelColliders.emplace_back(wheel);
    b.ic->wheels.emplace_back(tyre);
    return wheel;
}

void AddWorkArea(ImplementBuild& b, GameObject* parent, float halfWidth, float frontZ, float rearZ, float y,
                 TerrainPaintType paint) {
    GameObject* area = AddNode(parent, "WorkArea", {0, 0, 0});
    b.ic->start.Reset(AddNode(area, "WorkAreaStart", {-halfWidth, y, rearZ}));
    b.ic->width.Reset(AddNode(area, "WorkAreaWidth", {halfWidth, y, rearZ}));
    b.ic->height.Reset(AddNode(area, "WorkAreaHeight", {-halfWidth, y, frontZ}));
    b.ic->groundReferenceNode.Reset(AddNode(area, "GroundReferenceNode", {0, y, frontZ}));
    b.ic->terrainLayerIndex = paint;
}

GameObject* FinishImplement(ImplementBuild& b) {
    AddOptionalPartDesigns(b.root, AddWarningBoards(b.root, b.materials.paint),
                           TextKeys::designWarningBoards);
    const Color own = b.paintColor;
    AddColourVariants(b.root, PaintedRenderers(b.root, b.materials.paint),
                      ImplementColours({own.r, own.g, own.b, own.a}));
    return b.root;
}

} // namespace farming
