#include "content/vehicles/VehicleParts.h"

#include "content/common/LowPolyMeshes.h"
#include "content/common/SoundSources.h"
#include "content/vehicles/WheelVisuals.h"

#include "game/configurations/MotorConfigurations.h"
#include "game/equipment/WheelColliderExtension.h"
#include "game/vehicles/CameraCollisionControl.h"
#include "game/vehicles/TopArmController.h"
#include "game/vehicles/TractorController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace farming {

namespace {

MeshRenderer* Renderer(GameObject* o) {
    return o->GetComponent<MeshRenderer>();
}

} // namespace

VehicleMaterials VehicleMaterials::For(const std::string& vehicleName) {
    VehicleMaterials m;
    m.paint = PaintMaterial("Body_" + vehicleName, {1, 1, 1, 1});
    m.dark = PlainMaterial("DarkMetal", {0.16f, 0.16f, 0.17f, 1}, 0.35f);
    m.chrome = PlainMaterial("Chrome", {0.75f, 0.76f, 0.78f, 1}, 0.85f);
    m.black = PlainMaterial("BlackPlastic", {0.05f, 0.05f, 0.05f, 1}, 0.3f);
    m.seat = PlainMaterial("Seat", {0.12f, 0.12f, 0.13f, 1}, 0.15f);
    m.glass = GlassMaterial();
    return m;
}

GameObject* VehicleBuild::Paint(GameObject* o) {
    paintRenderers.emplace_back(Renderer(o));
    return o;
}

Rigidbody* AddVehicleBody(VehicleBuild& b, float mass, Vector3 centerOfMass, Vector3 boxSize,
                          Vector3 boxCenter) {
    auto* body = b.root->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.5f);
    body->SetCenterOfMass(centerOfMass);
    auto* box = b.root->AddComponent<BoxCollider>();
    box->SetSize(boxSize);
    box->SetCenter(boxCenter);
    b.tc->rigidbodies.emplace_back(body);
    return body;
}

void AddChassis(VehicleBuild& b, const HoodLayout& hood, const CabLayout& cab, const AxleLayout& front,
                const AxleLayout& rear) {
    GameObject* root = b.root;
    const VehicleMaterials& m = b.materials;
    const Vector3 h = hood.size;
    const float hoodCentreZ = hood.CentreZ();
    const float hoodCentreY = hood.CentreY();

    // Frame and engine block under the hood, the axle beams.
    AddBox(root, "Chassis", {h.x * 0.8f, h.y * 0.55f, h.z + 1.0f}, m.dark,
           {0, hood.bottomY - h.y * 0.1f, hoodCentreZ - 0.4f});
    AddCylinder(root, "FrontAxle", front.radius * 0.18f, front.halfTrack * 2.0f - front.width, m.dark,
                {0, front.radius, front.z}, {0, 0, 90});
    AddCylinder(root, "RearAxle", rear.radius * 0.16f, rear.halfTrack * 2.0f - rear.width, m.dark,
                {0, rear.radius, rear.z}, {0, 0, 90});
    // Gearbox housing between the rear wheels, up to the cab floor.
    AddBox(root, "Transmission", {h.x * 0.9f, cab.floorY - rear.radius * 0.6f, 1.2f}, m.dark,
           {0, (cab.floorY + rear.radius * 0.6f) * 0.5f, rear.z + 0.3f});

    // The hood with a rounded top edge, the grille and the badge stripe.
    b.Paint(AddBox(root, "Hood", h, m.paint, {0, hoodCentreY, hoodCentreZ}));
    b.Paint(AddCylinder(root, "HoodTop", h.x * 0.5f, h.z, m.paint,
                        {0, hoodCentreY + h.y * 0.5f - 0.02f, hoodCentreZ}, {90, 0, 0}, 20))
        ->SetLocalScale({1, 1, 0.25f});
    AddBox(root, "Grille", {h.x * 0.86f, h.y * 0.78f, 0.04f}, m.black,
           {0, hoodCentreY - 0.03f, hood.frontZ + 0.01f});
    for (int i = 0; i < 4; ++i)
        AddBox(root, "GrilleBar", {h.x * 0.8f, 0.025f, 0.05f}, m.chrome,
               {0, hoodCentreY - h.y * 0.3f + i * h.y * 0.18f, hood.frontZ + 0.02f});
    AddBox(root, "SideVents", {h.x + 0.02f, h.y * 0.25f, h.z * 0.4f}, m.black,
           {0, hoodCentreY, hood.frontZ - h.z * 0.3f});
    b.Paint(AddBox(root, "Dashboard", {cab.halfWidth * 1.6f, 0.45f, 0.3f}, m.paint,
                   {0, cab.floorY + 0.4f, cab.frontZ - 0.15f}));

    // Fenders over the rear wheels: a top plate and a front slope, painted.
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * rear.halfTrack;
        const float top = rear.radius * 2.0f + 0.1f;
        b.Paint(AddBox(root, side < 0 ? "FenderL" : "FenderR",
                       {rear.width + 0.12f, 0.06f, rear.radius * 1.4f}, m.paint, {x, top, rear.z}));
        b.Paint(AddBox(root, "FenderFront", {rear.width + 0.12f, 0.06f, rear.radius * 0.8f}, m.paint,
                       {x, top - rear.radius * 0.3f, rear.z + rear.radius * 0.95f}, {-40, 0, 0}));
        b.Paint(AddBox(root, "FenderBack", {rear.width + 0.12f, 0.06f, rear.radius * 0.7f}, m.paint,
                       {x, top - rear.radius * 0.28f, rear.z - rear.radius * 0.9f}, {45, 0, 0}));
        // Front mudguards ride over the steering wheels (fixed to the body: low-poly licence).
        b.Paint(AddBox(root, "FrontGuard", {front.width + 0.08f, 0.05f, front.radius * 1.3f}, m.paint,
                       {side * front.halfTrack, front.radius * 2.0f + 0.12f, front.z}));
    }
}

CabParts AddCab(VehicleBuild& b, const CabLayout& c) {
    GameObject* root = b.root;
    const VehicleMaterials& m = b.materials;

    // Floor, seat and the steering column.
    AddBox(root, "CabFloor", {c.halfWidth * 2.0f, 0.08f, c.frontZ - c.rearZ}, m.dark,
           {0, c.floorY, c.MidZ()});
    AddBox(root, "Seat", {0.5f, 0.12f, 0.48f}, m.seat, c.seat);
    AddBox(root, "SeatBack", {0.5f, 0.55f, 0.1f}, m.seat, c.seat + Vector3{0, 0.32f, -0.24f}, {-8, 0, 0});
    const Vector3 wheelAt{0, c.seat.y + 0.42f, c.frontZ - 0.38f};
    AddCylinder(root, "SteeringColumn", 0.035f, 0.55f, m.dark, wheelAt + Vector3{0, -0.22f, 0.16f},
                {-40, 0, 0}, 8);
    GameObject* wheelPivot = AddNode(root, "SteeringWheelPivot", wheelAt, {-40, 0, 0});
    GameObject* steering = AddPart(wheelPivot, "SteeringWheel", SteeringWheelMesh(0.16f), m.black, {0, 0, 0});
    b.tc->steeringWheel.Reset(steering);

    // The rev counter on the dashboard, facing the driver; its needle turns about its local Y.
    const Vector3 gaugeAt{0.0f, c.floorY + 0.66f, c.frontZ - 0.31f};
    AddCylinder(root, "RevGauge", 0.09f, 0.02f, m.black, gaugeAt, {-70, 0, 0}, 16);
    GameObject* needlePivot =
        AddNode(root, "RevNeedlePivot", gaugeAt + Vector3{0, 0.004f, -0.012f}, {-70, 0, 0});
    GameObject* needle = AddNode(needlePivot, "RevNeedle", {0, 0.012f, 0});
    AddBox(needle, "NeedleBlade", {0.012f, 0.006f, 0.075f},
           PlainMaterial("Needle", {1, 0.35f, 0.1f, 1}, 0.3f), {0, 0, 0.03f});
    b.tc->needleRpm.Reset(needle);
    b.tc->needleRpmMaxRot = 240;

    // The closed cab and the roll bar.
    CabParts parts;
    parts.cab = AddNode(root, "Cab", {0, 0, 0});
    GameObject* cab = parts.cab;
    const float postH = c.roofY - c.floorY;
    const float midY = c.MidY();
    const float w = c.halfWidth;
    for (float px : {-w, w})
        for (float pz : {c.frontZ, c.rearZ})
            AddBox(cab, "CabPost", {0.07f, postH, 0.07f}, m.black, {px, midY, pz});
    b.Paint(AddBox(cab, "CabRoof", {w * 2.0f + 0.2f, 0.12f, c.frontZ - c.rearZ + 0.3f}, m.paint,
                   {0, c.roofY + 0.06f, c.MidZ()}));
    AddBox(cab, "RoofVisor", {w * 2.0f + 0.1f, 0.05f, 0.25f}, m.black, {0, c.roofY - 0.05f, c.frontZ + 0.15f},
           {15, 0, 0});
    const float glassH = postH - 0.1f;
    AddBox(cab, "Windscreen", {w * 2.0f - 0.06f, glassH, 0.02f}, m.glass, {0, midY, c.frontZ});
    AddBox(cab, "RearWindow", {w * 2.0f - 0.06f, glassH, 0.02f}, m.glass, {0, midY, c.rearZ});
    for (float px : {-w, w}) {
        AddBox(cab, "SideWindow", {0.02f, glassH, c.frontZ - c.rearZ - 0.06f}, m.glass, {px, midY, c.MidZ()});
        // A mirror on an arm ahead of each front post.
        AddBox(cab, "MirrorArm", {0.3f, 0.03f, 0.03f}, m.black,
               {px * 1.2f, c.roofY - 0.35f, c.frontZ + 0.05f});
        AddBox(cab, "Mirror", {0.03f, 0.22f, 0.14f}, m.black,
               {px * 1.42f, c.roofY - 0.42f, c.frontZ + 0.05f});
    }
    parts.rollBar = AddNode(root, "RollBar", {0, 0, 0});
    for (float px : {-w, w})
        AddBox(parts.rollBar, "RollBarPost", {0.08f, postH, 0.08f}, m.black, {px, midY, c.rearZ + 0.1f});
    AddBox(parts.rollBar, "RollBarTop", {w * 2.0f + 0.08f, 0.08f, 0.08f}, m.black,
           {0, c.roofY, c.rearZ + 0.1f});
    return parts;
}

GameObject* AddFrontWeight(VehicleBuild& b, const HoodLayout& hood) {
    GameObject* weight = AddNode(b.root, "FrontWeight", {0, 0, 0});
    for (int i = 0; i < 5; ++i)
        AddBox(weight, "WeightPlate", {hood.size.x * 0.95f, hood.size.y * 0.55f, 0.12f}, b.materials.dark,
               {0, hood.bottomY + hood.size.y * 0.1f, hood.frontZ + 0.12f + i * 0.14f});
    return weight;
}

void AddExhaust(VehicleBuild& b, Vector3 base, float height) {
    GameObject* root = b.root;
    const VehicleMaterials& m = b.materials;
    AddCylinder(root, "ExhaustPipe", 0.055f, height, m.chrome, base + Vector3{0, height * 0.5f, 0}, {0, 0, 0},
                10);
    AddCylinder(root, "Muffler", 0.09f, height * 0.4f, m.dark, base + Vector3{0, height * 0.3f, 0}, {0, 0, 0},
                10);
    GameObject* flapPivot = AddNode(root, "ExhaustFlap", base + Vector3{0, height + 0.01f, -0.06f});
    AddCylinder(flapPivot, "FlapLid", 0.065f, 0.012f, m.chrome, {0, 0, 0.06f}, {0, 0, 0}, 10);
    b.tc->exhaustFlap.Reset(flapPivot);
    b.tc->exhaustFlapMaxRot = 70;
    GameObject* smokeObject = AddNode(root, "ExhaustSmoke", base + Vector3{0, height + 0.05f, 0});
    auto* smoke = smokeObject->AddComponent<ParticleSystem>();
    smoke->startColor = {1, 1, 1, 0.12f};
    smoke->startSize = 0.18f;
    smoke->endSizeFactor = 5.0f;
    smoke->startLifetime = 1.6f;
    smoke->startSpeed = 1.8f;
    smoke->emissionRate = 24;
    smoke->coneAngle = 12;
    smoke->gravityModifier = -0.15f;
    b.tc->exhaustEffect.Reset(smoke);
}

void AddMotors(VehicleBuild& b, MotorConfigurations& motors, std::vector<MotorConfiguration> variants,
               Vector3 at) {
    const VehicleMaterials& m = b.materials;
    for (size_t i = 0; i < variants.size(); ++i) {
        MotorConfiguration& variant = variants[i];
        GameObject* parts = AddNode(b.root, "MotorParts_" + variant.name, at);
        const float k = static_cast<float>(i);
        const float h = 0.35f + 0.15f * k;
        AddCylinder(parts, "AirIntake", 0.06f + 0.03f * k, h, m.black, {0, h * 0.5f, 0}, {0, 0, 0}, 10);
        AddCylinder(parts, "PreCleaner", 0.1f + 0.03f * k, 0.1f, i ? m.chrome : m.black, {0, h, 0}, {0, 0, 0},
                    12);
        variant.parts.Reset(parts);
        motors.motorConfiguration.push_back(std::move(variant));
    }
}

void AddLamps(VehicleBuild& b, const LampLayout& l) {
    auto lens = LampMaterial("HeadLens", {0.95f, 0.95f, 0.85f, 1});
    auto redLens = LampMaterial("BrakeLens", {0.55f, 0.04f, 0.03f, 1});
    for (int side = -1; side <= 1; side += 2) {
        const Vector3 mirror{static_cast<float>(side), 1, 1};
        const Vector3 lampAt = Vector3::Scale(l.headLamp, mirror);
        GameObject* lamp = AddBox(b.root, "HeadLamp", {0.16f, 0.11f, 0.04f}, lens, lampAt);
        b.tc->lightsSellfulum.emplace_back(Renderer(lamp));
        GameObject* work = AddBox(l.workLampParent, "WorkLamp", {0.14f, 0.1f, 0.06f}, lens,
                                  Vector3::Scale(l.workLamp, mirror));
        b.tc->lightsSellfulum.emplace_back(Renderer(work));
        GameObject* beam = AddNode(b.root, "HeadLight", lampAt + Vector3{0, 0, 0.05f}, {8, 0, 0});
        auto* light = beam->AddComponent<Light>();
        light->type = LightType::Spot;
        light->color = {1, 0.96f, 0.85f, 1};
        light->intensity = 2.0f;
        light->range = 35;
        light->spotAngle = 60;
        beam->SetActive(false);
        b.tc->lights.emplace_back(beam);
        GameObject* brake =
            AddBox(b.root, "BrakeLamp", {0.09f, 0.14f, 0.05f}, redLens, Vector3::Scale(l.brakeLamp, mirror));
        b.tc->brakeLights.emplace_back(Renderer(brake));
    }
}

void AddHitchPoints(VehicleBuild& b, const AxleLayout& rear, const HitchLayout& hitch) {
    GameObject* root = b.root;
    const VehicleMaterials& m = b.materials;
    TractorController& tc = *b.tc;

    // The drawbar sits low under the linkage, so a trailer's eye meets it below the bottom arms.
    const float drawbarY = rear.radius * 0.55f;
    AddBox(root, "Drawbar", {0.16f, 0.08f, 0.6f}, m.dark, {0, drawbarY, rear.z - 0.45f});
    AddCylinder(root, "DrawbarPin", 0.03f, 0.16f, m.chrome, {0, drawbarY, rear.z - 0.68f}, {0, 0, 0}, 8);
    tc.attacherJointLow.Reset(AddNode(root, "AttacherJointLow", {0, drawbarY, rear.z - 0.72f}));

    // The bottom arms turn together about the pivot behind the axle; their ends carry the hitch point
    // a mounted implement hangs on. Lowering turns them to smaller angles (the ends go down).
    const Vector3 pivotAt{0, rear.radius * 0.75f, rear.z - 0.25f};
    GameObject* arms = AddNode(root, "BottomArmBack", pivotAt);
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * hitch.halfSpread;
        AddBox(arms, "BottomArm", {0.07f, 0.09f, hitch.armLength}, m.dark, {x, 0, -hitch.armLength * 0.5f});
        AddCylinder(arms, "BallEnd", 0.06f, 0.09f, m.chrome, {x, 0, -hitch.armLength}, {0, 0, 90}, 10);
    }
    AddCylinder(arms, "CrossShaft", 0.04f, hitch.halfSpread * 2.0f, m.dark, {0, 0, 0}, {0, 0, 90}, 8);
    GameObject* armEnd = AddNode(arms, "AttacherJointBack", {0, 0, -hitch.armLength});
    tc.attacherJointBack.Reset(armEnd);
    tc.BottomArmBack.Reset(arms);
    tc.BottomBackMinRot = hitch.armMinRot;
    tc.BottomBackMaxRot = hitch.armMaxRot;

    // The lift housing above the pivot, with a lift rod down to each arm that the vehicle keeps
    // stretched between its rocker and the arm as the arms move.
    const Vector3 liftAt = pivotAt + Vector3{0, hitch.topLinkHeight + 0.1f, 0.1f};
    AddBox(root, "LiftHousing", {hitch.halfSpread * 2.0f + 0.1f, 0.2f, 0.3f}, m.dark,
           liftAt + Vector3{0, 0.05f, 0.15f});
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * (hitch.halfSpread - 0.05f);
        GameObject* rodAnchor = AddNode(arms, "LiftRodPin", {x, 0.05f, -hitch.armLength * 0.55f});
        GameObject* rod = AddNode(root, "LiftRod", liftAt + Vector3{x, 0, -0.05f});
        const float rodLength = Vector3::Distance(rod->position(), rodAnchor->position());
        rod->transform()->LookAt(rodAnchor->position(), root->up());
        AddBox(rod, "LiftRodBar", {0.045f, 0.045f, rodLength}, m.chrome, {0, 0, rodLength * 0.5f});
        MovingParts link;
        link._part.Reset(rod);
        link._targetPart.Reset(rodAnchor);
        link._mainFrame.Reset(root);
        link.scaleZ = true;
        link._distance = rodLength;
        tc.movingParts.push_back(link);
    }

    // The top link: a tube from the pin above the pivot towards the implement's top point, with a
    // screw end that slides onto that point when an implement is coupled. Free, it rests level.
    GameObject* topLink = AddNode(root, "TopArm", pivotAt + Vector3{0, hitch.topLinkHeight, 0}, {0, 180, 0});
    AddCylinder(topLink, "TopLinkTube", 0.045f, hitch.topLinkLength * 0.6f, m.dark,
                {0, 0, hitch.topLinkLength * 0.3f}, {90, 0, 0}, 10);
    GameObject* topEnd = AddNode(topLink, "TopLinkEnd", {0, 0, hitch.topLinkLength});
    AddCylinder(topEnd, "TopLinkScrew", 0.03f, hitch.topLinkLength * 0.65f, m.chrome,
                {0, 0, -hitch.topLinkLength * 0.32f}, {90, 0, 0}, 8);
    AddCylinder(topEnd, "TopLinkEye", 0.05f, 0.08f, m.chrome, {0, 0, 0}, {0, 0, 90}, 10);
    auto* top = topLink->AddComponent<TopArmController>();
    MovingParts aim;
    aim._part.Reset(topLink);
    aim._translatingPart.Reset(topEnd);
    top->movingParts.push_back(aim);
    tc.topArm.Reset(top);
}

void AddAxle(VehicleBuild& b, WheelVisuals& visuals, const char* prefix, const AxleLayout& axle,
             const Suspension& suspension, Color rimColour, const std::string& rimName) {
    // The mount sits where the spring is half compressed by the static load.
    const float staticLoad = suspension.vehicleMass * 9.81f / 4.0f;
    const float compression = std::fmin(staticLoad / suspension.spring, suspension.travel * 0.8f);
    for (int side = -1; side <= 1; side += 2) {
        const std::string tag = std::string(prefix) + (side < 0 ? "L" : "R");
        const float x = side * axle.halfTrack;
        GameObject* mount =
            AddNode(b.root, "Physics_" + tag, {x, axle.radius + suspension.travel - compression, axle.z});
        auto* wheel = mount->AddComponent<WheelPhysics>();
        wheel->Radius = axle.radius;
        wheel->suspensionDistance = suspension.travel;
        wheel->suspensionSpring = suspension.spring;
        wheel->suspensionDamper = suspension.damper;
        wheel->mass = axle.wheelMass;
        wheel->rollingResistance = 0.01f;
        // Rides lower on ploughed and cultivated ground.
        mount->AddComponent<WheelColliderExtension>();

        // The visible tyre is the mount's sibling, so the body carries it and WheelVisuals places it.
        auto rubber = PlainMaterial("TyreRubber", {0.08f, 0.08f, 0.08f, 1}, 0.1f);
        auto rim = PaintMaterial(rimName, rimColour, 0.4f);
        GameObject* visual = AddPart(b.root, "Wheel_" + tag, TyreMesh(axle.radius, axle.width, axle.lugs),
                                     rubber, {x, axle.radius, axle.z});
        Renderer(visual)->SetSharedMaterials({rubber, rim});
        // The physics wheel is only a ray, so without this a person on foot walks into the tyre. The
        // guard covers the tyre's upper half only: the body's collision filter is the one of all its
        // shapes, and a guard reaching the ground would stand the vehicle on it instead of on its springs.
        GameObject* guard = AddNode(b.root, "TyreGuard_" + tag, {x, axle.radius * 1.5f, axle.z});
        auto* guardBox = guard->AddComponent<BoxCollider>();
        guardBox->SetSize({axle.width, axle.radius, axle.radius * 2.0f});

        Wheels w;
        w.wheelCollider.Reset(wheel);
        w.wheel.Reset(visual);
        w.isLeft = x < 0;
        w.addTorque = axle.driven;
        w.rotSpeed = axle.steering;
        b.tc->wheels.push_back(w);
        visuals.wheels.push_back({Handle<WheelPhysics>(wheel), Handle<Transform>(visual), 0.0f});
    }
}

void AddVehicleCameras(VehicleBuild& b, const CameraLayout& c) {
    // The outdoor camera orbits a target that leaves the vehicle at start-up and then follows its
    // former grandparent. That grandparent has to be the root itself: the target turns with the
    // grandparent's rotation relative to the vehicle's parent, and only the root's local rotation is
    // the vehicle's heading there (a node inside the vehicle never turns relative to the root). So the
    // target sits on a mount straight under the root, at the root's origin on the ground, and the
    // camera's own offset carries the height of the point it looks at.
    GameObject* mount = AddNode(b.root, "CameraTargetMount", {0, 0, 0});
    GameObject* target = AddNode(mount, "OutdoorCameraTarget", {0, 0, 0});
    const float pitch = std::atan2(c.height, c.distance) * Mathf::Rad2Deg;
    GameObject* outdoor =
        AddNode(target, "OutdoorCamera", c.lookAt + Vector3{0, c.height, -c.distance}, {pitch, 0, 0});
    auto* outdoorCam = outdoor->AddComponent<Camera>();
    outdoorCam->fieldOfView = 55;
    outdoorCam->nearClipPlane = 0.2f;
    outdoor->SetLayer(Layers::Trigger);
    // Its own kinematic body keeps the trigger out of the vehicle's compound shape.
    auto* camBody = outdoor->AddComponent<Rigidbody>();
    camBody->SetIsKinematic(true);
    camBody->SetUseGravity(false);
    auto* camTrigger = outdoor->AddComponent<SphereCollider>();
    camTrigger->SetRadius(0.35f);
    camTrigger->SetIsTrigger(true);
    outdoor->AddComponent<cameraCollisionControl>()->tc.Reset(b.tc);
    outdoor->SetActive(false);
    GameObject* indoor = AddNode(b.root, "CabCamera", c.cabCamera, {c.cabPitch, 0, 0});
    auto* indoorCam = indoor->AddComponent<Camera>();
    indoorCam->fieldOfView = 65;
    indoorCam->nearClipPlane = 0.05f;
    indoor->SetActive(false);
    b.tc->cameras = {Handle<Transform>(outdoor), Handle<Transform>(indoor)};
    b.tc->outdoorCameraTarget.Reset(target);
    b.tc->cameraMinDistance = c.distance * 0.5f;
    b.tc->cameraMaxDistance = c.distance * 2.0f;
}

void AddEngineSounds(VehicleBuild& b, EngineVoice voice, Vector3 at) {
    b.tc->startAudio.Reset(AddSoundSource(b.root, "StartAudio", at, EngineStartClip(voice), false));
    b.tc->stopAudio.Reset(AddSoundSource(b.root, "StopAudio", at, EngineStopClip(voice), false));
    b.tc->idleAudio.Reset(AddSoundSource(b.root, "IdleAudio", at, EngineIdleClip(voice), true));
    b.tc->loadAudio.Reset(AddSoundSource(b.root, "LoadAudio", at, EngineLoadClip(voice), true));
}

std::shared_ptr<Mesh> HeapMesh(float width, float length, float baseHeight, float heapHeight) {
    // A block with a hipped top: the ridge runs along z, shorter than the block by the slope at each end.
    const float x = width * 0.5f, z = length * 0.5f, y0 = 0.0f, y1 = baseHeight, y2 = baseHeight + heapHeight;
    const float rz = std::max(0.0f, z - std::min(z, heapHeight * 1.5f));
    const Vector3 b0{-x, y0, -z}, b1{x, y0, -z}, b2{x, y0, z}, b3{-x, y0, z};
    const Vector3 t0{-x, y1, -z}, t1{x, y1, -z}, t2{x, y1, z}, t3{-x, y1, z};
    const Vector3 r0{0, y2, -rz}, r1{0, y2, rz};
    // Faces wound clockwise seen from outside (the left-handed engine's front faces).
    const std::vector<std::vector<Vector3>> faces = {
        {b0, b1, b2, b3},                                                       // bottom
        {b0, t0, t1, b1}, {b1, t1, t2, b2}, {b2, t2, t3, b3}, {b3, t3, t0, b0}, // sides
        {t0, t3, r1, r0}, {t2, t1, r0, r1},                                     // the two long slopes
        {t0, r0, t1},     {t2, r1, t3},                                         // the hips at the ends
    };
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;
    for (const auto& face : faces) {
        Vector3 n = Vector3::Cross(face[1] - face[0], face[2] - face[0]);
        if (n.sqrMagnitude() < 1e-12f && face.size() > 3)
            n = Vector3::Cross(face[2] - face[0], face[3] - face[0]);
        n = n.normalized();
        const uint32_t first = static_cast<uint32_t>(vertices.size());
        for (const Vector3& v : face) {
            vertices.push_back(v);
            normals.push_back(n);
            uv.push_back({(v.x + v.y) / width, (v.z + v.y) / length});
        }
        for (uint32_t i = 1; i + 1 < face.size(); ++i) {
            triangles.push_back(first);
            triangles.push_back(first + i);
            triangles.push_back(first + i + 1);
        }
    }
    auto mesh = std::make_shared<Mesh>("LoadHeap");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(0, std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace farming
