/*
 * Builds two tractors from one routine and two sets of numbers. SmallModel and LargeModel fill a
 * TractorModel, and BuildTractor turns it into a game object by passing a shared VehicleBuild
 * through the part helpers. Those helpers read its root and materials, write handles into its
 * controller and collect the painted renderers, so the controller and materials have to be set
 * before the parts, and the colour variants come after them. The template functions register each
 * build under its name, wrapped in the static-parts step.
 */
#include "content/vehicles/StaticParts.h"
#include "content/vehicles/TractorTemplates.h"

#include "content/common/FarmSounds.h"
#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/VehicleParts.h"
#include "content/vehicles/WheelVisuals.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/equipment/DirtAndWearController.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/MotorConfiguration.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Layers.h"

#include <string>
#include <vector>

using namespace engine;

namespace farming {

namespace {

// Everything that makes one tractor model differ from the other, in the parts' own layouts.
struct TractorModel {
    // Names the root object and goes into the body and rim material names, so each model has its
    // own paint materials.
    std::string name;
    ::SteeringType steering;
    float mass;           // kilograms
    Vector3 centerOfMass; // low and a little forward, so it neither tips nor wheelies
    // AddAxle puts each wheel centre one radius above the root, so the root's origin lies at
    // ground level.
    AxleLayout front, rear;
    // Tuned together with mass: AddAxle derives the height of the wheel mounts from both.
    float spring, damper; // per wheel
    float maxSteeringAngle;
    HoodLayout hood;
    CabLayout cab;
    float exhaustX; // the pipe stands on the hood at this x
    float exhaustHeight;
    Color tyreRim;                // rim paint
    std::vector<Vector4> colours; // body colour variants
    // Index into colours, counted from 0.
    int startColour;
    EngineVoice voice;
    std::vector<MotorConfiguration> motors; // their engine parts are added with the template
    float cameraDistance, cameraHeight;
    HitchLayout hitch;
};

TractorModel SmallModel() {
    TractorModel s;
    s.name = "SmallTractor";
    s.steering = ::SteeringType::TwoWheelDrive;
    s.mass = 3200;
    s.centerOfMass = {0, 0.75f, 0.15f};
    s.rear = {.radius = 0.72f,
              .width = 0.38f,
              .halfTrack = 0.8f,
              .z = -0.7f,
              .lugs = 16,
              .driven = true,
              .steering = 0,
              .wheelMass = 90};
    s.front = {.radius = 0.42f,
               .width = 0.24f,
               .halfTrack = 0.7f,
               .z = 1.45f,
               .lugs = 12,
               .driven = false,
               .steering = 1,
               .wheelMass = 40};
    // Each wheel carries 3200 * 9.81 / 4 = 7848 N, which presses the spring in by 7848 / 50000 =
    // 0.157 m, about half of the 0.3 m travel. AddAxle caps that figure at 0.24 m, so with a
    // spring below about 32700 the mounts would no longer match the load and the body would settle
    // lower than built.
    s.spring = 50000, s.damper = 7000;
    s.maxSteeringAngle = 38;
    s.hood = {.size = {0.78f, 0.62f, 1.75f}, .frontZ = 1.95f, .bottomY = 0.78f};
    s.cab = {.frontZ = 0.12f,
             .rearZ = -1.25f,
             .halfWidth = 0.6f,
             .floorY = 1.18f,
             .roofY = 2.45f,
             .seat = {0, 1.45f, -0.85f}};
    s.exhaustX = 0.25f;
    s.exhaustHeight = 0.85f;
    s.tyreRim = {0.93f, 0.93f, 0.9f, 1};
    s.colours = {{0.78f, 0.1f, 0.07f, 1},
                 {0.13f, 0.42f, 0.15f, 1},
                 {0.12f, 0.28f, 0.62f, 1},
                 {0.92f, 0.66f, 0.08f, 1}};
    s.startColour = 0;
    s.voice = {34.0f, 0.45f};
    // Order counts: AddMotors sizes the air intake by index, 0.35 m tall for the first motor and
    // 0.5 m for the second. It also creates the engine parts, which are still empty here.
    s.motors = {{"Classic 55", {}, 55, 5500, 6.5f, -2.5f, 3000},
                {"Turbo 75", {}, 75, 7500, 7.5f, -3.0f, 3500}};
    s.cameraDistance = 7.5f, s.cameraHeight = 2.4f;
    // The arms pivot at 0.75 of the rear wheel radius, here 0.54 m up. At -20 degrees their ends
    // drop 0.85 * sin 20 = 0.29 m to about 0.25 m above the ground; at 35 degrees they rise to
    // about 1.03 m.
    s.hitch = {.armLength = 0.85f,
               .halfSpread = 0.35f,
               .armMinRot = -20,
               .armMaxRot = 35,
               .topLinkHeight = 0.6f,
               .topLinkLength = 0.7f};
    return s;
}

TractorModel LargeModel() {
    TractorModel s;
    s.name = "LargeTractor";
    s.steering = ::SteeringType::FourWheelDrive;
    s.mass = 5800;
    s.centerOfMass = {0, 0.95f, 0.35f};
    s.rear = {.radius = 0.95f,
              .width = 0.55f,
              .halfTrack = 1.02f,
              .z = -0.95f,
              .lugs = 18,
              .driven = true,
              .steering = 0,
              .wheelMass = 90};
    s.front = {.radius = 0.72f,
               .width = 0.46f,
               .halfTrack = 0.98f,
               .z = 1.95f,
               .lugs = 16,
               .driven = true,
               .steering = 1,
               .wheelMass = 40};
    // The same balance as on the small tractor: 5800 * 9.81 / 4 = 14225 N on 90000 gives 0.158 m.
    // A heavier model needs a stiffer spring to keep it.
    s.spring = 90000, s.damper = 12000;
    s.maxSteeringAngle = 34;
    s.hood = {.size = {1.0f, 0.9f, 2.5f}, .frontZ = 2.85f, .bottomY = 1.05f};
    s.cab = {.frontZ = 0.3f,
             .rearZ = -1.5f,
             .halfWidth = 0.8f,
             .floorY = 1.62f,
             .roofY = 3.2f,
             .seat = {0, 1.95f, -0.9f}};
    s.exhaustX = 0.36f;
    s.exhaustHeight = 1.15f;
    s.tyreRim = {0.95f, 0.78f, 0.1f, 1};
    s.colours = {{0.78f, 0.1f, 0.07f, 1},
                 {0.13f, 0.42f, 0.15f, 1},
                 {0.12f, 0.28f, 0.62f, 1},
                 {0.92f, 0.66f, 0.08f, 1}};
    // Picks the second entry, {0.13, 0.42, 0.15}.
    s.startColour = 1;
    s.voice = {26.0f, 0.6f};
    s.motors = {{"Power 150", {}, 150, 11000, 8.0f, -3.0f, 6000},
                {"Power 210", {}, 210, 15000, 9.0f, -3.5f, 7500}};
    s.cameraDistance = 10.0f, s.cameraHeight = 3.2f;
    // Longer arms on a higher pivot: they reach down as far as the small tractor's.
    s.hitch = {.armLength = 0.95f,
               .halfSpread = 0.42f,
               .armMinRot = -25,
               .armMaxRot = 35,
               .topLinkHeight = 0.7f,
               .topLinkLength = 0.8f};
    return s;
}

// Creates a new object tree on each call and leaves the model unchanged. All positions are in the
// root's frame, with z forward and x to the right.
GameObject* BuildTractor(const TractorModel& s) {
    VehicleBuild b;
    b.root = GameObject::Create(s.name);
    GameObject* root = b.root;
    root->SetTag(ObjectTags::tractor);
    root->SetLayer(Layers::Vehicle);

    // Order matters for start-up: the motor variants hand the drive model its engine values.
    auto* motors = root->AddComponent<MotorConfigurations>();
    // Has to be in b before the first helper runs, since they write their handles through b.tc.
    b.tc = root->AddComponent<TractorController>();
    TractorController& tc = *b.tc;

    const HoodLayout& hood = s.hood;
    const CabLayout& cab = s.cab;
    const float bottom = hood.bottomY - 0.1f;
    // One box covers hood and cab with 0.1 m to spare at each end. For the small tractor it runs
    // from y 0.68 to 2.45 and from z -1.35 to 2.05. Its underside stays well off the ground, so
    // the wheels' springs carry the vehicle and not the box.
    AddVehicleBody(b, s.mass, s.centerOfMass,
                   {cab.halfWidth * 2.0f + 0.1f, cab.roofY - bottom, hood.frontZ - cab.rearZ + 0.2f},
                   {0, (cab.roofY + bottom) * 0.5f, (hood.frontZ + cab.rearZ) * 0.5f});
    tc.vehicleType = VehicleType::Tractor;
    tc.SteeringType = s.steering;
    tc.maxSteeringAngle = s.maxSteeringAngle;

    b.materials = VehicleMaterials::For(s.name);
    AddChassis(b, hood, cab, s.front, s.rear);
    // Builds the closed cab and the roll bar in the same place; the designs below choose between
    // them.
    const CabParts cabParts = AddCab(b, cab);
    GameObject* frontWeight = AddFrontWeight(b, hood);

    // The exhaust stands on the hood; the motor variants' air intakes across from it.
    const Vector3 pipeBase{s.exhaustX, hood.TopY(), hood.frontZ - hood.size.z * 0.55f};
    AddExhaust(b, pipeBase, s.exhaustHeight);
    // Every variant's intake stands at this same point, so showing two at once would make them
    // overlap.
    AddMotors(b, *motors, s.motors, {-s.exhaustX, pipeBase.y, pipeBase.z + 0.1f});

    // Head lamps in the grille, work lamps on the cab roof, brake lamps on the fenders' rear.
    AddLamps(b, {.headLamp = {hood.size.x * 0.3f, hood.CentreY() + hood.size.y * 0.12f, hood.frontZ + 0.03f},
                 .workLampParent = cabParts.cab,
                 .workLamp = {cab.halfWidth - 0.1f, cab.roofY + 0.02f, cab.frontZ + 0.28f},
                 .brakeLamp = {s.rear.halfTrack - 0.05f, s.rear.radius * 2.0f - 0.05f,
                               s.rear.z - s.rear.radius * 1.15f}});
    // Takes the rear axle because the drawbar height, arm pivot and lift linkage are all measured
    // from its radius and z.
    AddHitchPoints(b, s.rear, s.hitch);

    // Wheels: front pair steers, the rear pair (and on the big tractor the front too) is driven.
    auto* visuals = root->AddComponent<WheelVisuals>();
    const Suspension suspension{
        .spring = s.spring, .damper = s.damper, .travel = 0.3f, .vehicleMass = s.mass};
    // Each call appends the left wheel, then the right, to both the controller's and the visuals'
    // list, which gives the order FL, FR, RL, RR.
    AddAxle(b, *visuals, "F", s.front, suspension, s.tyreRim, "Rim_" + s.name);
    AddAxle(b, *visuals, "R", s.rear, suspension, s.tyreRim, "Rim_" + s.name);

    // The outdoor camera's tilt follows from distance and height: atan(2.4 / 7.5) is about 18
    // degrees for the small tractor, with a range of 3.75 to 15 m. The cab camera sits 0.95 m
    // above the seat, at 2.40 m under a roof at 2.45 m, so raising that seat or lowering the roof
    // by more than 5 cm puts it in the roof.
    AddVehicleCameras(b, {.lookAt = {0, cab.roofY * 0.6f, 0.2f},
                          .distance = s.cameraDistance,
                          .height = s.cameraHeight,
                          .cabCamera = cab.seat + Vector3{0, 0.95f, -0.1f},
                          .cabPitch = 12});
    AddEngineSounds(b, s.voice, {0, 1.2f, 1.0f});

    // Where the player stands after climbing out: beside the cab on the left, facing forward.
    tc.exitPoint.Reset(
        AddNode(root, "ExitPoint",
                {-(s.rear.halfTrack + s.rear.width * 0.5f + 0.6f), 0.05f, s.rear.z + s.rear.radius + 0.3f}));

    // Designs. The small tractor comes with a cab or with a roll bar; the big one always has its cab
    // and may carry front weights.
    auto part = [](GameObject* node, bool shown) { return ObjectChange{Handle<GameObject>(node), shown}; };
    GameObject* cabNode = cabParts.cab;
    GameObject* rollBar = cabParts.rollBar;
    auto* designs = root->AddComponent<DesignConfigurations>();
    // The steering type decides the designs too, so a further model that is not TwoWheelDrive gets
    // the front weight choice and no roll bar. Torque is separate: it follows each axle's driven
    // flag.
    if (s.steering == ::SteeringType::TwoWheelDrive) {
        // Each design states all three nodes, because cab, roll bar and front weight are built for
        // both models. The small tractor hides the weight in both of its designs.
        designs->designConfiguration = {
            {std::string(TextKeys::designCab),
             {part(cabNode, true), part(rollBar, false), part(frontWeight, false)}},
            {std::string(TextKeys::designNoCab),
             {part(cabNode, false), part(rollBar, true), part(frontWeight, false)}},
        };
    } else {
        designs->designConfiguration = {
            {std::string(TextKeys::designStandard),
             {part(cabNode, true), part(rollBar, false), part(frontWeight, false)}},
            {std::string(TextKeys::designFrontWeight),
             {part(cabNode, true), part(rollBar, false), part(frontWeight, true)}},
        };
    }

    auto* colours = root->AddComponent<BaseColorConfiguration>();
    // Copied only after the chassis and cab have added their painted parts; a part painted later
    // would be missing from the list and keep the white base paint.
    colours->materials = b.paintRenderers;
    colours->parameter = "_Color";
    colours->color = s.colours;
    colours->currentColorConfigurationIndex = s.startColour;
    root->AddComponent<DirtAndWearController>();
    return root;
}

} // namespace

// The static registers the template on the first call, and later calls return that same one. The
// name given here is written separately from the model's own, so rename both together.
const Template& SmallTractorTemplate() {
    static const Template* t =
        Template::Register("SmallTractor", WithStaticParts([] { return BuildTractor(SmallModel()); }));
    return *t;
}

const Template& LargeTractorTemplate() {
    static const Template* t =
        Template::Register("LargeTractor", WithStaticParts([] { return BuildTractor(LargeModel()); }));
    return *t;
}

} // namespace farming
