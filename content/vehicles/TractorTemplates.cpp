#include "content/vehicles/TractorTemplates.h"

#include "content/common/FarmSounds.h"
#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/WheelVisuals.h"

#include "game/vehicles/CameraCollisionControl.h"
#include "game/frontend/TextKeys.h"
#include "game/vehicles/TractorController.h"
#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/specializations/ObjectTags.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace farming {

namespace {

// Everything that makes one tractor model differ from the other. Lengths in metres in the root's
// frame: x across (right positive), z along (forward positive), y up from the ground it stands on.
struct TractorModel {
    std::string name;
    ::SteeringType steering;
    float mass;             // kilograms
    Vector3 centerOfMass;   // low and a little forward, so it neither tips nor wheelies
    // Wheels: radius, width, track half width, axle position along z.
    float rearRadius, rearWidth, rearHalfTrack, rearZ;
    float frontRadius, frontWidth, frontHalfTrack, frontZ;
    int rearLugs, frontLugs;
    bool frontDriven;
    float spring, damper;   // per wheel
    float maxSteeringAngle;
    // Body.
    Vector3 hoodSize;       // hood box
    float hoodFrontZ;       // front face of the hood
    float hoodBottomY;
    float cabFrontZ, cabRearZ, cabHalfWidth, cabFloorY, cabRoofY;
    Vector3 seat;           // driver's seat, eye height is above it
    float exhaustX;         // the pipe stands on the hood at this x
    float exhaustHeight;
    // Look.
    Color tyreRim;          // rim paint
    std::vector<Vector4> colours;  // body colour variants
    int startColour;
    // Engine and motors.
    EngineVoice voice;
    struct Motor {
        std::string name;
        int hp;
        float accelerateSpeed, maxMagnitude, minMagnitude, brakeTorque;
    };
    std::vector<Motor> motors;
    float cameraDistance, cameraHeight;
};

TractorModel SmallModel() {
    TractorModel s;
    s.name = "SmallTractor";
    s.steering = ::SteeringType::TwoWheelDrive;
    s.mass = 3200;
    s.centerOfMass = {0, 0.75f, 0.15f};
    s.rearRadius = 0.72f, s.rearWidth = 0.38f, s.rearHalfTrack = 0.8f, s.rearZ = -0.7f;
    s.frontRadius = 0.42f, s.frontWidth = 0.24f, s.frontHalfTrack = 0.7f, s.frontZ = 1.45f;
    s.rearLugs = 16, s.frontLugs = 12;
    s.frontDriven = false;
    s.spring = 50000, s.damper = 7000;
    s.maxSteeringAngle = 38;
    s.hoodSize = {0.78f, 0.62f, 1.75f};
    s.hoodFrontZ = 1.95f;
    s.hoodBottomY = 0.78f;
    s.cabFrontZ = 0.12f, s.cabRearZ = -1.25f, s.cabHalfWidth = 0.6f, s.cabFloorY = 1.18f, s.cabRoofY = 2.45f;
    s.seat = {0, 1.45f, -0.85f};
    s.exhaustX = 0.25f;
    s.exhaustHeight = 0.85f;
    s.tyreRim = {0.93f, 0.93f, 0.9f, 1};
    s.colours = {{0.78f, 0.1f, 0.07f, 1}, {0.13f, 0.42f, 0.15f, 1}, {0.12f, 0.28f, 0.62f, 1}, {0.92f, 0.66f, 0.08f, 1}};
    s.startColour = 0;
    s.voice = {34.0f, 0.45f};
    s.motors = {{"Classic 55", 55, 5500, 6.5f, -2.5f, 3000},
                {"Turbo 75", 75, 7500, 7.5f, -3.0f, 3500}};
    s.cameraDistance = 7.5f, s.cameraHeight = 2.4f;
    return s;
}

TractorModel LargeModel() {
    TractorModel s;
    s.name = "LargeTractor";
    s.steering = ::SteeringType::FourWheelDrive;
    s.mass = 5800;
    s.centerOfMass = {0, 0.95f, 0.35f};
    s.rearRadius = 0.95f, s.rearWidth = 0.55f, s.rearHalfTrack = 1.02f, s.rearZ = -0.95f;
    s.frontRadius = 0.72f, s.frontWidth = 0.46f, s.frontHalfTrack = 0.98f, s.frontZ = 1.95f;
    s.rearLugs = 18, s.frontLugs = 16;
    s.frontDriven = true;
    s.spring = 90000, s.damper = 12000;
    s.maxSteeringAngle = 34;
    s.hoodSize = {1.0f, 0.9f, 2.5f};
    s.hoodFrontZ = 2.85f;
    s.hoodBottomY = 1.05f;
    s.cabFrontZ = 0.3f, s.cabRearZ = -1.5f, s.cabHalfWidth = 0.8f, s.cabFloorY = 1.62f, s.cabRoofY = 3.2f;
    s.seat = {0, 1.95f, -0.9f};
    s.exhaustX = 0.36f;
    s.exhaustHeight = 1.15f;
    s.tyreRim = {0.95f, 0.78f, 0.1f, 1};
    s.colours = {{0.78f, 0.1f, 0.07f, 1}, {0.13f, 0.42f, 0.15f, 1}, {0.12f, 0.28f, 0.62f, 1}, {0.92f, 0.66f, 0.08f, 1}};
    s.startColour = 1;
    s.voice = {26.0f, 0.6f};
    s.motors = {{"Power 150", 150, 11000, 8.0f, -3.0f, 6000},
                {"Power 210", 210, 15000, 9.0f, -3.5f, 7500}};
    s.cameraDistance = 10.0f, s.cameraHeight = 3.2f;
    return s;
}

struct Built {
    GameObject* root = nullptr;
    TractorController* tc = nullptr;
    std::vector<Handle<MeshRenderer>> paintRenderers;  // take the body colour
};

MeshRenderer* Renderer(GameObject* o) { return o->GetComponent<MeshRenderer>(); }

GameObject* Paint(Built& b, GameObject* o) {
    b.paintRenderers.emplace_back(Renderer(o));
    return o;
}

// A wheel: the physics wheel at its mount on the body, the visible tyre as a sibling.
void AddWheel(Built& b, const TractorModel& s, WheelVisuals& visuals, const char* tag, float x, float z, bool front) {
    const float radius = front ? s.frontRadius : s.rearRadius;
    const float width = front ? s.frontWidth : s.rearWidth;
    // The mount sits where the spring is half compressed by the static load.
    const float staticLoad = s.mass * 9.81f / 4.0f;
    const float travel = 0.3f;
    const float compression = std::fmin(staticLoad / s.spring, travel * 0.8f);
    GameObject* mount = AddNode(b.root, std::string("Physics_") + tag, {x, radius + travel - compression, z});
    auto* wheel = mount->AddComponent<WheelPhysics>();
    wheel->Radius = radius;
    wheel->suspensionDistance = travel;
    wheel->suspensionSpring = s.spring;
    wheel->suspensionDamper = s.damper;
    wheel->mass = front ? 40.0f : 90.0f;
    wheel->rollingResistance = 0.01f;

    auto rubber = PlainMaterial("TyreRubber", {0.08f, 0.08f, 0.08f, 1}, 0.1f);
    auto rim = PaintMaterial(std::string("Rim_") + s.name, s.tyreRim, 0.4f);
    GameObject* visual = AddPart(b.root, std::string("Wheel_") + tag, TyreMesh(radius, width, front ? s.frontLugs : s.rearLugs),
                                 rubber, {x, radius, z});
    Renderer(visual)->SetSharedMaterials({rubber, rim});

    Wheels w;
    w.wheelCollider = wheel;
    w.wheel = visual->transform();
    w.isLeft = x < 0;
    w.addTorque = front ? s.frontDriven : true;
    w.rotSpeed = front ? 1.0f : 0.0f;
    b.tc->wheels.push_back(w);
    visuals.wheels.push_back({wheel, visual->transform(), 0.0f});
}

AudioSource* AddSound(GameObject* root, const char* name, std::shared_ptr<AudioClip> clip, bool loop) {
    GameObject* o = AddNode(root, name, {0, 1.2f, 1.0f});
    auto* source = o->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->playOnAwake = false;
    source->spatialBlend = 0.0f;
    return source;
}

GameObject* BuildTractor(const TractorModel& s) {
    Built b;
    b.root = GameObject::Create(s.name);
    GameObject* root = b.root;
    root->SetTag(ObjectTags::tractor);
    root->SetLayer(Layers::Vehicle);

    // Order matters for start-up: the motor variants hand the drive model its engine values.
    auto* motors = root->AddComponent<MotorConfigurations>();
    b.tc = root->AddComponent<TractorController>();
    TractorController& tc = *b.tc;

    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(s.mass);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.5f);
    body->SetCenterOfMass(s.centerOfMass);
    // The body's box keeps clear of the ground; the wheels carry it.
    auto* box = root->AddComponent<BoxCollider>();
    const float length = s.hoodFrontZ - s.cabRearZ + 0.2f;
    const float bottom = s.hoodBottomY - 0.1f;
    box->SetSize({s.cabHalfWidth * 2.0f + 0.1f, s.cabRoofY - bottom, length});
    box->SetCenter({0, (s.cabRoofY + bottom) * 0.5f, (s.hoodFrontZ + s.cabRearZ) * 0.5f});

    tc.vehicleType = VehicleType::Tractor;
    tc.SteeringType = s.steering;
    tc.maxSteeringAngle = s.maxSteeringAngle;
    tc.rigidbodies.emplace_back(body);

    auto paint = PaintMaterial(std::string("Body_") + s.name, {1, 1, 1, 1});
    auto dark = PlainMaterial("DarkMetal", {0.16f, 0.16f, 0.17f, 1}, 0.35f);
    auto chrome = PlainMaterial("Chrome", {0.75f, 0.76f, 0.78f, 1}, 0.85f);
    auto black = PlainMaterial("BlackPlastic", {0.05f, 0.05f, 0.05f, 1}, 0.3f);
    auto seatMat = PlainMaterial("Seat", {0.12f, 0.12f, 0.13f, 1}, 0.15f);
    auto glass = GlassMaterial();

    // Chassis and engine block under the hood, front axle beam.
    const Vector3 hood = s.hoodSize;
    const float hoodCentreZ = s.hoodFrontZ - hood.z * 0.5f;
    const float hoodCentreY = s.hoodBottomY + hood.y * 0.5f;
    AddBox(root, "Chassis", {hood.x * 0.8f, hood.y * 0.55f, hood.z + 1.0f}, dark,
           {0, s.hoodBottomY - hood.y * 0.1f, hoodCentreZ - 0.4f});
    AddCylinder(root, "FrontAxle", s.frontRadius * 0.18f, s.frontHalfTrack * 2.0f - s.frontWidth, dark,
                {0, s.frontRadius, s.frontZ}, {0, 0, 90});
    AddCylinder(root, "RearAxle", s.rearRadius * 0.16f, s.rearHalfTrack * 2.0f - s.rearWidth, dark,
                {0, s.rearRadius, s.rearZ}, {0, 0, 90});
    // Gearbox housing between the rear wheels, up to the cab floor.
    AddBox(root, "Transmission", {hood.x * 0.9f, s.cabFloorY - s.rearRadius * 0.6f, 1.2f}, dark,
           {0, (s.cabFloorY + s.rearRadius * 0.6f) * 0.5f, s.rearZ + 0.3f});

    // The hood with a rounded top edge, the grille and the badge stripe.
    Paint(b, AddBox(root, "Hood", hood, paint, {0, hoodCentreY, hoodCentreZ}));
    Paint(b, AddCylinder(root, "HoodTop", hood.x * 0.5f, hood.z, paint, {0, hoodCentreY + hood.y * 0.5f - 0.02f, hoodCentreZ},
                         {90, 0, 0}, 20))
        ->SetLocalScale({1, 1, 0.25f});
    AddBox(root, "Grille", {hood.x * 0.86f, hood.y * 0.78f, 0.04f}, black, {0, hoodCentreY - 0.03f, s.hoodFrontZ + 0.01f});
    for (int i = 0; i < 4; ++i)
        AddBox(root, "GrilleBar", {hood.x * 0.8f, 0.025f, 0.05f}, chrome,
               {0, hoodCentreY - hood.y * 0.3f + i * hood.y * 0.18f, s.hoodFrontZ + 0.02f});
    AddBox(root, "SideVents", {hood.x + 0.02f, hood.y * 0.25f, hood.z * 0.4f}, black,
           {0, hoodCentreY, s.hoodFrontZ - hood.z * 0.3f});
    Paint(b, AddBox(root, "Dashboard", {s.cabHalfWidth * 1.6f, 0.45f, 0.3f}, paint, {0, s.cabFloorY + 0.4f, s.cabFrontZ - 0.15f}));

    // Fenders over the rear wheels: a top plate and a front slope, painted.
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * s.rearHalfTrack;
        const float top = s.rearRadius * 2.0f + 0.1f;
        Paint(b, AddBox(root, side < 0 ? "FenderL" : "FenderR", {s.rearWidth + 0.12f, 0.06f, s.rearRadius * 1.4f}, paint,
                        {x, top, s.rearZ}));
        Paint(b, AddBox(root, "FenderFront", {s.rearWidth + 0.12f, 0.06f, s.rearRadius * 0.8f}, paint,
                        {x, top - s.rearRadius * 0.3f, s.rearZ + s.rearRadius * 0.95f}, {-40, 0, 0}));
        Paint(b, AddBox(root, "FenderBack", {s.rearWidth + 0.12f, 0.06f, s.rearRadius * 0.7f}, paint,
                        {x, top - s.rearRadius * 0.28f, s.rearZ - s.rearRadius * 0.9f}, {45, 0, 0}));
        // Front mudguards ride over the steering wheels (fixed to the body: low-poly licence).
        Paint(b, AddBox(root, "FrontGuard", {s.frontWidth + 0.08f, 0.05f, s.frontRadius * 1.3f}, paint,
                        {side * s.frontHalfTrack, s.frontRadius * 2.0f + 0.12f, s.frontZ}));
    }

    // Cab floor, seat and the steering column.
    AddBox(root, "CabFloor", {s.cabHalfWidth * 2.0f, 0.08f, s.cabFrontZ - s.cabRearZ}, dark,
           {0, s.cabFloorY, (s.cabFrontZ + s.cabRearZ) * 0.5f});
    AddBox(root, "Seat", {0.5f, 0.12f, 0.48f}, seatMat, s.seat);
    AddBox(root, "SeatBack", {0.5f, 0.55f, 0.1f}, seatMat, s.seat + Vector3{0, 0.32f, -0.24f}, {-8, 0, 0});
    const Vector3 wheelAt{0, s.seat.y + 0.42f, s.cabFrontZ - 0.38f};
    AddCylinder(root, "SteeringColumn", 0.035f, 0.55f, dark, wheelAt + Vector3{0, -0.22f, 0.16f}, {-40, 0, 0}, 8);
    GameObject* wheelPivot = AddNode(root, "SteeringWheelPivot", wheelAt, {-40, 0, 0});
    GameObject* steering = AddPart(wheelPivot, "SteeringWheel", SteeringWheelMesh(0.16f), black, {0, 0, 0});
    tc.steeringWheel = steering->transform();

    // The rev counter on the dashboard, facing the driver; its needle turns about its local Y.
    const Vector3 gaugeAt{0.0f, s.cabFloorY + 0.66f, s.cabFrontZ - 0.31f};
    AddCylinder(root, "RevGauge", 0.09f, 0.02f, black, gaugeAt, {-70, 0, 0}, 16);
    GameObject* needlePivot = AddNode(root, "RevNeedlePivot", gaugeAt + Vector3{0, 0.004f, -0.012f}, {-70, 0, 0});
    GameObject* needle = AddNode(needlePivot, "RevNeedle", {0, 0.012f, 0});
    AddBox(needle, "NeedleBlade", {0.012f, 0.006f, 0.075f}, PlainMaterial("Needle", {1, 0.35f, 0.1f, 1}, 0.3f), {0, 0, 0.03f});
    tc.needleRpm = needle->transform();
    tc.needleRpmMaxRot = 240;

    // The cab (one design) and the roll bar (the other, on the small tractor).
    GameObject* cab = AddNode(root, "Cab", {0, 0, 0});
    const float postH = s.cabRoofY - s.cabFloorY;
    const float midY = (s.cabRoofY + s.cabFloorY) * 0.5f;
    const float w = s.cabHalfWidth;
    for (float px : {-w, w})
        for (float pz : {s.cabFrontZ, s.cabRearZ}) AddBox(cab, "CabPost", {0.07f, postH, 0.07f}, black, {px, midY, pz});
    Paint(b, AddBox(cab, "CabRoof", {w * 2.0f + 0.2f, 0.12f, s.cabFrontZ - s.cabRearZ + 0.3f}, paint,
                    {0, s.cabRoofY + 0.06f, (s.cabFrontZ + s.cabRearZ) * 0.5f}));
    AddBox(cab, "RoofVisor", {w * 2.0f + 0.1f, 0.05f, 0.25f}, black, {0, s.cabRoofY - 0.05f, s.cabFrontZ + 0.15f}, {15, 0, 0});
    const float glassH = postH - 0.1f;
    AddBox(cab, "Windscreen", {w * 2.0f - 0.06f, glassH, 0.02f}, glass, {0, midY, s.cabFrontZ});
    AddBox(cab, "RearWindow", {w * 2.0f - 0.06f, glassH, 0.02f}, glass, {0, midY, s.cabRearZ});
    for (float px : {-w, w}) {
        AddBox(cab, "SideWindow", {0.02f, glassH, s.cabFrontZ - s.cabRearZ - 0.06f}, glass,
               {px, midY, (s.cabFrontZ + s.cabRearZ) * 0.5f});
        // A mirror on an arm ahead of each front post.
        AddBox(cab, "MirrorArm", {0.3f, 0.03f, 0.03f}, black, {px * 1.2f, s.cabRoofY - 0.35f, s.cabFrontZ + 0.05f});
        AddBox(cab, "Mirror", {0.03f, 0.22f, 0.14f}, black, {px * 1.42f, s.cabRoofY - 0.42f, s.cabFrontZ + 0.05f});
    }
    GameObject* rollBar = AddNode(root, "RollBar", {0, 0, 0});
    for (float px : {-w, w})
        AddBox(rollBar, "RollBarPost", {0.08f, postH, 0.08f}, black, {px, midY, s.cabRearZ + 0.1f});
    AddBox(rollBar, "RollBarTop", {w * 2.0f + 0.08f, 0.08f, 0.08f}, black, {0, s.cabRoofY, s.cabRearZ + 0.1f});
    GameObject* frontWeight = AddNode(root, "FrontWeight", {0, 0, 0});
    for (int i = 0; i < 5; ++i)
        AddBox(frontWeight, "WeightPlate", {hood.x * 0.95f, hood.y * 0.55f, 0.12f}, dark,
               {0, s.hoodBottomY + hood.y * 0.1f, s.hoodFrontZ + 0.12f + i * 0.14f});

    // Exhaust pipe on the hood with its rain flap; the smoke leaves from the pipe's top.
    const float pipeBase = s.hoodBottomY + hood.y;
    const float pipeZ = s.hoodFrontZ - hood.z * 0.55f;
    AddCylinder(root, "ExhaustPipe", 0.055f, s.exhaustHeight, chrome, {s.exhaustX, pipeBase + s.exhaustHeight * 0.5f, pipeZ}, {0, 0, 0}, 10);
    AddCylinder(root, "Muffler", 0.09f, s.exhaustHeight * 0.4f, dark, {s.exhaustX, pipeBase + s.exhaustHeight * 0.3f, pipeZ}, {0, 0, 0}, 10);
    GameObject* flapPivot = AddNode(root, "ExhaustFlap", {s.exhaustX, pipeBase + s.exhaustHeight + 0.01f, pipeZ - 0.06f});
    AddCylinder(flapPivot, "FlapLid", 0.065f, 0.012f, chrome, {0, 0, 0.06f}, {0, 0, 0}, 10);
    tc.exhaustFlap = flapPivot->transform();
    tc.exhaustFlapMaxRot = 70;
    GameObject* smokeObject = AddNode(root, "ExhaustSmoke", {s.exhaustX, pipeBase + s.exhaustHeight + 0.05f, pipeZ});
    auto* smoke = smokeObject->AddComponent<ParticleSystem>();
    smoke->startColor = {1, 1, 1, 0.12f};
    smoke->startSize = 0.18f;
    smoke->endSizeFactor = 5.0f;
    smoke->startLifetime = 1.6f;
    smoke->startSpeed = 1.8f;
    smoke->emissionRate = 24;
    smoke->coneAngle = 12;
    smoke->gravityModifier = -0.15f;
    tc.exhaustEffect = smoke;

    // Motor variants: each shows its own air intake beside the exhaust.
    for (size_t i = 0; i < s.motors.size(); ++i) {
        const TractorModel::Motor& m = s.motors[i];
        GameObject* parts = AddNode(root, "MotorParts_" + m.name, {-s.exhaustX, pipeBase, pipeZ + 0.1f});
        const float h = 0.35f + 0.15f * static_cast<float>(i);
        AddCylinder(parts, "AirIntake", 0.06f + 0.03f * static_cast<float>(i), h, black, {0, h * 0.5f, 0}, {0, 0, 0}, 10);
        AddCylinder(parts, "PreCleaner", 0.1f + 0.03f * static_cast<float>(i), 0.1f, i ? chrome : black, {0, h, 0}, {0, 0, 0}, 12);
        MotorConfiguration c;
        c.name = m.name;
        c.parts = parts;
        c.hp = m.hp;
        c.accelerateSpeed = m.accelerateSpeed;
        c.maxMagnitude = m.maxMagnitude;
        c.minMagnitude = m.minMagnitude;
        c.brakeTorque = m.brakeTorque;
        motors->motorConfiguration.push_back(c);
    }

    // Head lamps in the grille, work lamps on the cab roof, brake lamps on the fenders' rear.
    auto lens = LampMaterial("HeadLens", {0.95f, 0.95f, 0.85f, 1});
    auto redLens = LampMaterial("BrakeLens", {0.55f, 0.04f, 0.03f, 1});
    for (int side = -1; side <= 1; side += 2) {
        const Vector3 lampAt{side * hood.x * 0.3f, hoodCentreY + hood.y * 0.12f, s.hoodFrontZ + 0.03f};
        GameObject* lamp = AddBox(root, "HeadLamp", {0.16f, 0.11f, 0.04f}, lens, lampAt);
        tc.lightsSellfulum.emplace_back(Renderer(lamp));
        GameObject* work = AddBox(cab, "WorkLamp", {0.14f, 0.1f, 0.06f}, lens,
                                  {side * (w - 0.1f), s.cabRoofY + 0.02f, s.cabFrontZ + 0.28f});
        tc.lightsSellfulum.emplace_back(Renderer(work));
        GameObject* beam = AddNode(root, "HeadLight", lampAt + Vector3{0, 0, 0.05f}, {8, 0, 0});
        auto* light = beam->AddComponent<Light>();
        light->type = LightType::Spot;
        light->color = {1, 0.96f, 0.85f, 1};
        light->intensity = 2.0f;
        light->range = 35;
        light->spotAngle = 60;
        beam->SetActive(false);
        tc.lights.emplace_back(beam);
        GameObject* brake = AddBox(root, "BrakeLamp", {0.09f, 0.14f, 0.05f}, redLens,
                                   {side * (s.rearHalfTrack - 0.05f), s.rearRadius * 2.0f - 0.05f, s.rearZ - s.rearRadius * 1.15f});
        tc.brakeLights.emplace_back(Renderer(brake));
    }

    // Rear hitch points: the drawbar and the end of the three-point linkage.
    AddBox(root, "Drawbar", {0.16f, 0.08f, 0.5f}, dark, {0, s.rearRadius * 0.6f, s.rearZ - 0.55f});
    tc.attacherJointLow = AddNode(root, "AttacherJointLow", {0, s.rearRadius * 0.6f, s.rearZ - 0.8f})->transform();
    for (int side = -1; side <= 1; side += 2)
        AddBox(root, "BottomArm", {0.07f, 0.08f, 0.8f}, dark, {side * 0.35f, s.rearRadius * 0.7f, s.rearZ - 0.65f}, {-10, 0, 0});
    tc.attacherJointBack = AddNode(root, "AttacherJointBack", {0, s.rearRadius * 0.65f, s.rearZ - 1.05f})->transform();

    // Wheels: front pair steers, the rear pair (and on the big tractor the front too) is driven.
    auto* visuals = root->AddComponent<WheelVisuals>();
    AddWheel(b, s, *visuals, "FL", -s.frontHalfTrack, s.frontZ, true);
    AddWheel(b, s, *visuals, "FR", s.frontHalfTrack, s.frontZ, true);
    AddWheel(b, s, *visuals, "RL", -s.rearHalfTrack, s.rearZ, false);
    AddWheel(b, s, *visuals, "RR", s.rearHalfTrack, s.rearZ, false);

    // Cameras. The outdoor camera orbits a target that leaves the tractor at start-up and then follows
    // its former grandparent. That grandparent has to be the root itself: the target turns with the
    // grandparent's rotation relative to the tractor's parent, and only the root's local rotation is
    // the tractor's heading there (a node inside the tractor never turns relative to the root). So the
    // target sits on a mount straight under the root, at the root's origin on the ground, and the
    // camera's own offset carries the height of the point it looks at.
    GameObject* mount = AddNode(root, "CameraTargetMount", {0, 0, 0});
    GameObject* target = AddNode(mount, "OutdoorCameraTarget", {0, 0, 0});
    const Vector3 lookAt{0, s.cabRoofY * 0.6f, 0.2f};
    const float pitch = std::atan2(s.cameraHeight, s.cameraDistance) * Mathf::Rad2Deg;
    GameObject* outdoor =
        AddNode(target, "OutdoorCamera", lookAt + Vector3{0, s.cameraHeight, -s.cameraDistance}, {pitch, 0, 0});
    auto* outdoorCam = outdoor->AddComponent<Camera>();
    outdoorCam->fieldOfView = 55;
    outdoorCam->nearClipPlane = 0.2f;
    outdoor->SetLayer(Layers::Trigger);
    // Its own kinematic body keeps the trigger out of the tractor's compound shape.
    auto* camBody = outdoor->AddComponent<Rigidbody>();
    camBody->SetIsKinematic(true);
    camBody->SetUseGravity(false);
    auto* camTrigger = outdoor->AddComponent<SphereCollider>();
    camTrigger->SetRadius(0.35f);
    camTrigger->SetIsTrigger(true);
    outdoor->AddComponent<cameraCollisionControl>()->tc = b.tc;
    outdoor->SetActive(false);
    GameObject* indoor = AddNode(root, "CabCamera", s.seat + Vector3{0, 0.95f, -0.1f}, {12, 0, 0});
    auto* indoorCam = indoor->AddComponent<Camera>();
    indoorCam->fieldOfView = 65;
    indoorCam->nearClipPlane = 0.05f;
    indoor->SetActive(false);
    tc.cameras = {outdoor->transform(), indoor->transform()};
    tc.outdoorCameraTarget = target->transform();
    tc.cameraMinDistance = s.cameraDistance * 0.5f;
    tc.cameraMaxDistance = s.cameraDistance * 2.0f;

    // Engine sounds.
    tc.startAudio = AddSound(root, "StartAudio", EngineStartClip(s.voice), false);
    tc.stopAudio = AddSound(root, "StopAudio", EngineStopClip(s.voice), false);
    tc.idleAudio = AddSound(root, "IdleAudio", EngineIdleClip(s.voice), true);
    tc.loadAudio = AddSound(root, "LoadAudio", EngineLoadClip(s.voice), true);

    // Where the player stands after climbing out: beside the cab on the left, facing forward.
    tc.exitPoint = AddNode(root, "ExitPoint", {-(s.rearHalfTrack + s.rearWidth * 0.5f + 0.6f), 0.05f, s.rearZ + s.rearRadius + 0.3f})
                       ->transform();

    // Designs. The small tractor comes with a cab or with a roll bar; the big one always has its cab
    // and may carry front weights.
    auto* designs = root->AddComponent<DesignConfigurations>();
    if (s.steering == ::SteeringType::TwoWheelDrive) {
        designs->designConfiguration = {
            {std::string(TextKeys::designCab), {{cab, true}, {rollBar, false}, {frontWeight, false}}},
            {std::string(TextKeys::designNoCab), {{cab, false}, {rollBar, true}, {frontWeight, false}}},
        };
    } else {
        designs->designConfiguration = {
            {std::string(TextKeys::designStandard), {{cab, true}, {rollBar, false}, {frontWeight, false}}},
            {std::string(TextKeys::designFrontWeight), {{cab, true}, {rollBar, false}, {frontWeight, true}}},
        };
    }

    auto* colours = root->AddComponent<BaseColorConfiguration>();
    colours->materials = b.paintRenderers;
    colours->parameter = "_Color";
    colours->color = s.colours;
    colours->currentColorConfigurationIndex = s.startColour;
    return root;
}

} // namespace

const Template& SmallTractorTemplate() {
    static const Template* t = Template::Register("SmallTractor", [] { return BuildTractor(SmallModel()); });
    return *t;
}

const Template& LargeTractorTemplate() {
    static const Template* t = Template::Register("LargeTractor", [] { return BuildTractor(LargeModel()); });
    return *t;
}

} // namespace farming
