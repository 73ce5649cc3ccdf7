#include "content/vehicles/StaticParts.h"
#include "content/vehicles/HarvesterTemplates.h"

#include "content/common/FarmSounds.h"
#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/VariantParts.h"
#include "content/vehicles/VehicleParts.h"
#include "content/vehicles/WheelVisuals.h"

#include "game/configurations/MotorConfigurations.h"
#include "game/equipment/DirtAndWearController.h"
#include "game/fields/ForageChopper.h"
#include "game/fields/GrainPipe.h"
#include "game/fields/GrainStream.h"
#include "game/fillvolume/FillVolumeController.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/MotorConfiguration.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/ParticleSystem.h"

#include <string>
#include <vector>

using namespace engine;

namespace farming {

namespace {

// What the combine and the forage harvester share: a housing between big driven front wheels and
// small steering rear wheels, the cab on top at the front, the engine at the back.
struct HarvesterModel {
    std::string name;
    VehicleType type;
    float mass;
    Vector3 centerOfMass;
    AxleLayout front, rear;
    float spring, damper;
    Vector3 housingSize; // across, up, along
    float housingBottomY;
    float housingFrontZ;
    CabLayout cab;
    std::vector<Vector4> colours;
    EngineVoice voice;
    std::vector<MotorConfiguration> motors;
};

// The housing, cab, engine hood, ladder, exhaust, motors, lamps, wheels, cameras, sounds and exit.
VehicleBuild BuildHarvesterBase(const HarvesterModel& s, MotorConfigurations*& motors) {
    VehicleBuild b;
    b.root = GameObject::Create(s.name);
    GameObject* root = b.root;
    root->SetTag(ObjectTags::tractor);
    root->SetLayer(Layers::Vehicle);
    motors = root->AddComponent<MotorConfigurations>();
    b.tc = root->AddComponent<TractorController>();
    TractorController& tc = *b.tc;
    tc.vehicleType = s.type;
    // Driven front, steering rear: the rear wheels' steering ratio is negative, so a right turn swings
    // the tail left.
    tc.SteeringType = ::SteeringType::TwoWheelDrive;
    tc.maxSteeringAngle = 30;
    b.materials = VehicleMaterials::For(s.name);
    const VehicleMaterials& m = b.materials;

    const Vector3 h = s.housingSize;
    const float housingMidY = s.housingBottomY + h.y * 0.5f;
    const float housingMidZ = s.housingFrontZ - h.z * 0.5f;
    const float topY = s.housingBottomY + h.y;
    AddVehicleBody(b, s.mass, s.centerOfMass, {h.x, h.y, h.z}, {0, housingMidY, housingMidZ});

    b.Paint(AddBox(root, "Housing", h, m.paint, {0, housingMidY, housingMidZ}));
    AddBox(root, "HousingStripe", {h.x + 0.02f, 0.18f, h.z - 0.4f}, m.black,
           {0, s.housingBottomY + h.y * 0.7f, housingMidZ});
    AddBox(root, "FrontAxleBeam", {s.front.halfTrack * 2.0f - s.front.width, 0.3f, 0.4f}, m.dark,
           {0, s.front.radius, s.front.z});
    AddBox(root, "RearAxleBeam", {s.rear.halfTrack * 2.0f - s.rear.width, 0.2f, 0.3f}, m.dark,
           {0, s.rear.radius, s.rear.z});
    // Access panels along the sides.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 3; ++i)
            AddBox(root, "SidePanel", {0.03f, h.y * 0.45f, h.z * 0.22f}, m.dark,
                   {side * (h.x * 0.5f + 0.01f), s.housingBottomY + h.y * 0.35f,
                    housingMidZ - h.z * 0.3f + i * h.z * 0.3f});

    // The cab on its platform, a handrail and the ladder up on the left.
    const CabLayout& cab = s.cab;
    const float platformRear = s.front.z - s.front.radius - 0.55f;
    b.Paint(AddBox(root, "CabPlatform",
                   {cab.halfWidth * 2.0f + 0.6f, 0.12f, cab.frontZ + 0.2f - platformRear}, m.paint,
                   {0, cab.floorY - 0.06f, (cab.frontZ + 0.2f + platformRear) * 0.5f}));
    const CabParts cabParts = AddCab(b, cab);
    cabParts.rollBar->SetActive(false);
    AddBox(root, "Handrail", {0.04f, 0.04f, cab.frontZ - cab.rearZ}, m.chrome,
           {-(cab.halfWidth + 0.3f), cab.floorY + 0.8f, cab.MidZ()});
    const float ladderX = -(h.x * 0.5f + 0.25f);
    // Behind the front wheel, where the cab platform reaches back over it.
    const float ladderZ = s.front.z - s.front.radius - 0.3f;
    for (float dz : {-0.22f, 0.22f})
        AddBox(root, "LadderRail", {0.04f, cab.floorY, 0.04f}, m.chrome,
               {ladderX, cab.floorY * 0.5f, ladderZ + dz});
    for (int i = 0; i < 6; ++i)
        AddBox(root, "LadderStep", {0.06f, 0.03f, 0.42f}, m.dark,
               {ladderX, 0.5f + i * (cab.floorY - 0.6f) / 5.0f, ladderZ});

    // The engine under a hood at the back, its grille, the exhaust and the air intakes of the motors.
    const float hoodZ = s.housingFrontZ - h.z + 0.8f;
    b.Paint(AddBox(root, "EngineHood", {h.x - 0.3f, 0.6f, 1.4f}, m.paint, {0, topY + 0.3f, hoodZ}));
    AddBox(root, "EngineGrille", {h.x - 0.5f, 0.45f, 0.04f}, m.black, {0, topY + 0.3f, hoodZ - 0.71f});
    AddExhaust(b, {0.55f, topY + 0.6f, hoodZ + 0.3f}, 0.7f);
    AddMotors(b, *motors, s.motors, {-0.5f, topY + 0.6f, hoodZ + 0.3f});

    AddLamps(b, {.headLamp = {cab.halfWidth - 0.2f, cab.roofY - 0.15f, cab.frontZ + 0.12f},
                 .workLampParent = cabParts.cab,
                 .workLamp = {cab.halfWidth - 0.1f, cab.roofY + 0.02f, cab.frontZ + 0.2f},
                 .brakeLamp = {h.x * 0.5f - 0.1f, s.housingBottomY + 0.5f, s.housingFrontZ - h.z - 0.02f}});

    auto* visuals = root->AddComponent<WheelVisuals>();
    const Suspension suspension{
        .spring = s.spring, .damper = s.damper, .travel = 0.3f, .vehicleMass = s.mass};
    AddAxle(b, *visuals, "F", s.front, suspension, {0.85f, 0.85f, 0.82f, 1}, "Rim_" + s.name);
    AddAxle(b, *visuals, "R", s.rear, suspension, {0.85f, 0.85f, 0.82f, 1}, "Rim_" + s.name);
    for (int side = -1; side <= 1; side += 2)
        b.Paint(AddBox(root, "FrontFender", {s.front.width + 0.15f, 0.06f, s.front.radius * 1.5f}, m.paint,
                       {side * s.front.halfTrack, s.front.radius * 2.0f + 0.1f, s.front.z}));

    AddVehicleCameras(b, {.lookAt = {0, cab.floorY * 0.7f, 0.5f},
                          .distance = 14.0f,
                          .height = 5.0f,
                          .cabCamera = cab.seat + Vector3{0, 0.95f, 0.0f},
                          .cabPitch = 18});
    AddEngineSounds(b, s.voice, {0, topY, hoodZ});
    // Beside the ladder's foot, between the wheels.
    tc.exitPoint.Reset(AddNode(root, "ExitPoint", {ladderX - 0.7f, 0.05f, ladderZ}));

    // The designs: as it comes, or with a beacon and extra work lamps on the cab roof.
    AddOptionalPartDesigns(root, AddCabLamps(cabParts.cab, {0, cab.roofY + 0.12f, cab.MidZ()}, cab.halfWidth),
                           TextKeys::designCabLamps);
    root->AddComponent<DirtAndWearController>();
    return b;
}

// The body colours, once each machine has added its own parts: every part in the body paint takes the
// variant's colour, the grain tank and the spout as much as the housing.
GameObject* FinishHarvester(const VehicleBuild& b, const HarvesterModel& s) {
    AddColourVariants(b.root, PaintedRenderers(b.root, b.materials.paint), s.colours);
    return b.root;
}

// The crop running from a spout into a trailer: a column one unit long along +Z, which the stream
// stretches to the load, and grains falling along it; hidden until it pours. Materials are shared by
// name: each crop's stream has its own.
GrainStream* AddGrainStream(GameObject* root, std::string_view material, Color colour, float radius) {
    GameObject* node = AddNode(root, "UnloadStream", {0, 0, 0});
    GameObject* column = AddCylinder(node, "StreamColumn", radius, 1.0f,
                                     PlainMaterial(material, colour, 0.05f), {0, 0, 0.5f}, {90, 0, 0}, 8);
    column->SetActive(false);
    GameObject* grains = AddNode(node, "StreamGrains", {0, 0, 0}, {90, 0, 0});
    auto* particles = grains->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startColor = colour;
    particles->startSize = radius * 1.2f;
    particles->endSizeFactor = 1.0f;
    particles->coneAngle = 6.0f;
    particles->emissionRate = 90.0f;
    particles->gravityModifier = 1.0f;
    particles->maxParticles = 120;
    return node->AddComponent<GrainStream>();
}

HarvesterModel CombineModel() {
    HarvesterModel s;
    s.name = "CombineHarvester";
    s.type = VehicleType::CombineHarvester;
    s.mass = 9500;
    s.centerOfMass = {0, 1.3f, -0.9f}; // halfway between the axles: it stands level on its springs
    s.front = {.radius = 0.85f,
               .width = 0.6f,
               .halfTrack = 1.4f,
               .z = 0.9f,
               .lugs = 18,
               .driven = true,
               .steering = 0,
               .wheelMass = 120};
    s.rear = {.radius = 0.55f,
              .width = 0.4f,
              .halfTrack = 1.3f,
              .z = -2.7f,
              .lugs = 14,
              .driven = false,
              .steering = -1,
              .wheelMass = 60};
    s.spring = 160000, s.damper = 20000;
    s.housingSize = {2.0f, 2.2f, 5.4f};
    s.housingBottomY = 0.8f;
    s.housingFrontZ = 1.7f;
    s.cab = {.frontZ = 2.0f,
             .rearZ = 0.45f,
             .halfWidth = 0.85f,
             .floorY = 3.05f,
             .roofY = 4.45f,
             .seat = {0, 3.35f, 0.95f}};
    s.colours = {{0.72f, 0.1f, 0.08f, 1}, {0.2f, 0.45f, 0.15f, 1}, {0.92f, 0.66f, 0.08f, 1}};
    s.voice = {22.0f, 0.65f};
    s.motors = {{"Harvest 260", {}, 260, 13000, 5.0f, -2.0f, 9000},
                {"Harvest 320", {}, 320, 16000, 5.5f, -2.2f, 10000}};
    return s;
}

GameObject* BuildCombine() {
    const HarvesterModel s = CombineModel();
    MotorConfigurations* motors = nullptr;
    VehicleBuild b = BuildHarvesterBase(s, motors);
    GameObject* root = b.root;
    TractorController& tc = *b.tc;
    const VehicleMaterials& m = b.materials;
    const float topY = s.housingBottomY + s.housingSize.y;

    // The grain tank behind the cab: walls with flared extensions, open on top, the load inside.
    constexpr float tankHalfW = 1.1f, tankFront = 0.3f, tankRear = -2.2f, tankWall = 1.0f;
    const float tankMidZ = (tankFront + tankRear) * 0.5f, tankLen = tankFront - tankRear;
    GameObject* tank = AddNode(root, "GrainTank", {0, topY, tankMidZ});
    for (int side = -1; side <= 1; side += 2) {
        b.Paint(AddBox(tank, "TankSide", {0.05f, tankWall, tankLen}, m.paint,
                       {side * tankHalfW, tankWall * 0.5f, 0}));
        AddBox(tank, "TankFlare", {0.04f, 0.35f, tankLen}, m.chrome,
               {side * (tankHalfW + 0.1f), tankWall + 0.15f, 0}, {0, 0, side * -25.0f});
    }
    b.Paint(AddBox(tank, "TankFront", {tankHalfW * 2.0f, tankWall, 0.05f}, m.paint,
                   {0, tankWall * 0.5f, tankLen * 0.5f}));
    b.Paint(AddBox(tank, "TankRear", {tankHalfW * 2.0f, tankWall, 0.05f}, m.paint,
                   {0, tankWall * 0.5f, -tankLen * 0.5f}));
    AddBox(tank, "TankFloor", {tankHalfW * 2.0f, 0.04f, tankLen}, m.dark, {0, 0.02f, 0});
    auto* tankBox = tank->AddComponent<BoxCollider>();
    tankBox->SetSize({tankHalfW * 2.0f, tankWall, tankLen});
    tankBox->SetCenter({0, tankWall * 0.5f, 0});
    GameObject* load =
        AddPart(tank, "TankLoad", HeapMesh(tankHalfW * 2.0f - 0.1f, tankLen - 0.1f, tankWall - 0.1f, 0.55f),
                PlainMaterial("GrainLoad", {0.84f, 0.69f, 0.34f, 1}, 0.05f), {0, 0.04f, 0});
    load->SetActive(false);
    root->AddComponent<FillVolumeController>()->fillVolume.Reset(load);
    tc.tankCapacity = 9000;

    // The unloading pipe: an upright auger tube at the tank's rear left corner, the pipe folded forward
    // along the left side for transport, and its spout.
    const float pipeX = -(tankHalfW + 0.25f);
    AddCylinder(root, "UnloadingTubeUpright", 0.16f, 1.3f, m.paint, {pipeX, topY + 0.45f, tankRear + 0.2f},
                {0, 0, 0}, 12);
    GameObject* pipe = AddNode(root, "UnloadingPipe", {pipeX, topY + 1.05f, tankRear + 0.2f});
    b.Paint(AddCylinder(pipe, "PipeTube", 0.15f, 4.2f, m.paint, {0, 0, 2.1f}, {90, 0, 0}, 12));
    AddCylinder(pipe, "PipeSpout", 0.12f, 0.45f, m.dark, {0, -0.2f, 4.25f}, {0, 0, 0}, 10);
    AddBox(root, "PipeRest", {0.3f, 0.5f, 0.1f}, m.dark, {pipeX, topY + 0.75f, 1.9f});
    // Out, it swings a quarter turn to the left: the spout stands some 5.6 m off the machine's middle,
    // over a trailer driven alongside.
    auto* unloading = root->AddComponent<GrainPipe>();
    unloading->pipe.Reset(pipe->transform());
    unloading->spout.Reset(AddNode(pipe, "PipeSpoutMouth", {0, -0.45f, 4.25f})->transform());
    unloading->stream.Reset(AddGrainStream(root, "GrainStream", {0.84f, 0.69f, 0.34f, 1}, 0.09f));

    // The feeder house at the front carries the header: the mount turns about X at the housing; its
    // front end is the header hitch. Larger angles lower it.
    GameObject* feeder = AddNode(root, "BottomArmBack", {0, 1.35f, s.housingFrontZ});
    b.Paint(AddBox(feeder, "FeederHouse", {1.3f, 0.75f, 1.5f}, m.paint, {0, -0.15f, 0.72f}));
    AddBox(feeder, "FeederFace", {1.36f, 0.82f, 0.06f}, m.dark, {0, -0.15f, 1.48f});
    AddBox(feeder, "FeederChain", {1.1f, 0.04f, 1.4f}, m.dark, {0, 0.24f, 0.72f});
    tc.attacherJointBack.Reset(AddNode(feeder, "AttacherJointBack", {0, 0, 1.5f}));
    tc.BottomArmBack.Reset(feeder);
    tc.BottomBackMinRot = -15;
    tc.BottomBackMaxRot = 25;
    // Lift rams under the feeder, kept reaching for their pins as the mount turns.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* pin = AddNode(feeder, "FeederRamPin", {side * 0.55f, -0.5f, 0.9f});
        GameObject* ram = AddNode(root, "FeederRam", {side * 0.55f, 0.9f, s.housingFrontZ - 0.3f});
        const float length = Vector3::Distance(ram->position(), pin->position());
        ram->transform()->LookAt(pin->position());
        AddCylinder(ram, "RamBody", 0.07f, length, m.dark, {0, 0, length * 0.5f}, {90, 0, 0}, 10);
        MovingParts link;
        link._part.Reset(ram);
        link._targetPart.Reset(pin);
        link._mainFrame.Reset(root);
        link.scaleZ = true;
        link._distance = length;
        tc.movingParts.push_back(link);
    }

    // Crop kits at the back: the straw chopper for grain, a plain stalk deflector for maize.
    const float rearZ = s.housingFrontZ - s.housingSize.z;
    GameObject* chopper = AddNode(root, "StrawChopper", {0, 0, rearZ});
    AddBox(chopper, "ChopperHousing", {1.7f, 0.45f, 0.6f}, m.dark, {0, 1.05f, -0.3f});
    for (int side = -1; side <= 1; side += 2)
        AddCylinder(chopper, "SpreaderDisc", 0.3f, 0.05f, m.chrome, {side * 0.45f, 0.75f, -0.55f}, {0, 0, 0},
                    14);
    GameObject* deflector = AddNode(root, "StalkDeflector", {0, 0, rearZ});
    AddBox(deflector, "DeflectorPlate", {1.7f, 0.06f, 0.7f}, m.dark, {0, 1.0f, -0.3f}, {25, 0, 0});
    tc.harvestParts = {Handle<GameObject>(chopper), Handle<GameObject>(deflector)};
    // The straw leaves the machine at the chopper, on the ground at the tail's centre.
    tc.strawParts = {Handle<GameObject>(chopper)};

    // A tow hitch under the tail, for a header trolley; the attach sound plays there.
    AddBox(root, "TowHitch", {0.14f, 0.1f, 0.4f}, m.dark, {0, 0.55f, rearZ - 0.15f});
    tc.attacherJointLow.Reset(AddNode(root, "AttacherJointLow", {0, 0.55f, rearZ - 0.35f}));
    return FinishHarvester(b, s);
}

HarvesterModel ForageModel() {
    HarvesterModel s;
    s.name = "ForageHarvester";
    s.type = VehicleType::ForageHarvester;
    s.mass = 8500;
    s.centerOfMass = {0, 1.25f, -0.9f};
    s.front = {.radius = 0.82f,
               .width = 0.6f,
               .halfTrack = 1.35f,
               .z = 0.7f,
               .lugs = 18,
               .driven = true,
               .steering = 0,
               .wheelMass = 120};
    s.rear = {.radius = 0.55f,
              .width = 0.42f,
              .halfTrack = 1.25f,
              .z = -2.5f,
              .lugs = 14,
              .driven = false,
              .steering = -1,
              .wheelMass = 60};
    s.spring = 150000, s.damper = 19000;
    s.housingSize = {1.9f, 1.9f, 4.8f};
    s.housingBottomY = 0.85f;
    s.housingFrontZ = 1.5f;
    s.cab = {.frontZ = 1.85f,
             .rearZ = 0.35f,
             .halfWidth = 0.82f,
             .floorY = 2.75f,
             .roofY = 4.15f,
             .seat = {0, 3.05f, 0.85f}};
    s.colours = {{0.2f, 0.45f, 0.15f, 1}, {0.72f, 0.1f, 0.08f, 1}, {0.92f, 0.66f, 0.08f, 1}};
    s.voice = {24.0f, 0.65f};
    s.motors = {{"Chopper 300", {}, 300, 15000, 5.5f, -2.2f, 9000},
                {"Chopper 380", {}, 380, 18000, 6.0f, -2.4f, 10000}};
    return s;
}

GameObject* BuildForageHarvester() {
    const HarvesterModel s = ForageModel();
    MotorConfigurations* motors = nullptr;
    VehicleBuild b = BuildHarvesterBase(s, motors);
    GameObject* root = b.root;
    const VehicleMaterials& m = b.materials;
    const float topY = s.housingBottomY + s.housingSize.y;
    auto yellow = PlainMaterial("HeaderYellow", {0.9f, 0.72f, 0.1f, 1}, 0.4f);

    // The row-independent maize header in front of the intake, fixed to the machine, with its rotary
    // drums and the intake rollers' housing behind it.
    GameObject* header = AddNode(root, "MaizeIntake", {0, 0, s.housingFrontZ});
    b.Paint(AddBox(header, "IntakeHousing", {1.2f, 0.8f, 0.9f}, m.paint, {0, 1.1f, 0.45f}));
    AddBox(header, "HeaderBody", {3.0f, 0.7f, 0.8f}, yellow, {0, 0.95f, 1.3f});
    for (int i = 0; i < 4; ++i) {
        const float x = -1.1f + i * 0.733f;
        AddCylinder(header, "RotaryDrum", 0.34f, 0.2f, m.dark, {x, 0.65f, 1.9f}, {0, 0, 0}, 12);
        AddBox(header, "DrumCover", {0.6f, 0.08f, 0.8f}, yellow, {x, 0.82f, 2.0f}, {8, 0, 0});
    }
    for (int i = 0; i < 5; ++i)
        AddBox(header, "Divider", {0.16f, 0.2f, 0.7f}, yellow, {-1.45f + i * 0.725f, 0.6f, 2.45f},
               {18, 0, 0});
    auto* headerBox = header->AddComponent<BoxCollider>();
    headerBox->SetSize({3.0f, 0.75f, 1.6f});
    headerBox->SetCenter({0, 1.1f, 1.3f});

    // The spout: a turret on the housing, a tube rising and arching back over the machine, and the
    // deflector at its mouth.
    GameObject* turret = AddNode(root, "SpoutTurret", {0, topY, -0.3f});
    AddCylinder(turret, "TurretRing", 0.35f, 0.2f, m.dark, {0, 0.1f, 0}, {0, 0, 0}, 14);
    GameObject* spout = AddNode(turret, "Spout", {0, 0.2f, 0});
    b.Paint(AddBox(spout, "SpoutRiser", {0.4f, 1.3f, 0.4f}, m.paint, {0, 0.65f, 0}));
    b.Paint(AddBox(spout, "SpoutArch", {0.4f, 0.4f, 1.4f}, m.paint, {0, 1.35f, -0.55f}, {-15, 0, 0}));
    b.Paint(AddBox(spout, "SpoutTube", {0.36f, 0.36f, 1.6f}, m.paint, {0, 1.45f, -1.9f}, {-3, 0, 0}));
    AddBox(spout, "SpoutDeflector", {0.42f, 0.06f, 0.5f}, m.dark, {0, 1.45f, -2.8f}, {25, 0, 0});
    GameObject* mouth = AddNode(spout, "SpoutMouth", {0, 1.35f, -2.95f});

    // The chopper drum's housing on the side.
    AddCylinder(root, "ChopperDrumCover", 0.45f, 0.1f, m.dark,
                {-(s.housingSize.x * 0.5f + 0.05f), 1.5f, 0.9f}, {0, 0, 90}, 16);

    // The intake chops the 3 m in front of the header body on the ground, a metre deep: more than a
    // step's travel at the machine's top speed, so no row slips between two steps.
    GameObject* area = AddNode(root, "IntakeWorkArea", {0, 0, 0});
    constexpr float intakeHalfWidth = 1.5f, intakeRear = 3.0f, intakeFront = 4.0f;
    auto* chopper = root->AddComponent<ForageChopper>();
    chopper->start.Reset(AddNode(area, "IntakeStart", {-intakeHalfWidth, 0, intakeRear}));
    chopper->width.Reset(AddNode(area, "IntakeWidth", {intakeHalfWidth, 0, intakeRear}));
    chopper->height.Reset(AddNode(area, "IntakeHeight", {-intakeHalfWidth, 0, intakeFront}));
    chopper->machineName = std::string(TextKeys::forageHarvester);
    chopper->spout.Reset(mouth->transform());
    // Chopped maize is blown out, faster and flatter than grain falls.
    GrainStream* jet = AddGrainStream(root, "SilageStream", {0.45f, 0.6f, 0.2f, 1}, 0.12f);
    jet->grainSpeed = 8.0f;
    chopper->stream.Reset(jet);
    // The silage it chops waits in the machine for a trailer: the HUD's bar shows how much.
    b.tc->tankCapacity = 6000;
    return FinishHarvester(b, s);
}

} // namespace

const Template& CombineHarvesterTemplate() {
    static const Template* t = Template::Register("CombineHarvester", WithStaticParts(BuildCombine));
    return *t;
}

const Template& ForageHarvesterTemplate() {
    static const Template* t = Template::Register("ForageHarvester", WithStaticParts(BuildForageHarvester));
    return *t;
}

} // namespace farming
