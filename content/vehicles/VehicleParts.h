#pragma once
// The parts a driven vehicle's template is assembled from: the body with its collider, chassis and
// hood, cab, front weight, exhaust, motor variants, lamps, hitch points, wheels, cameras and engine
// sounds. Each builder adds its scene objects under the vehicle's root and fills the matching fields of
// the vehicle's TractorController, so a harvester or a trailer with its own dimensions reuses them.
//
// Lengths are metres in the root's frame: x across (right positive), z along (forward positive), y up
// from the ground the vehicle stands on. The builders create their objects in the order they are
// called; a template calls them in one fixed order so that every build comes out the same.
#include "content/common/FarmSounds.h"
#include "game/specializations/MotorConfiguration.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Rigidbody;
} // namespace engine

class MotorConfigurations;
class TractorController;

namespace farming {

class WheelVisuals;

// One axle's pair of wheels.
struct AxleLayout {
    float radius = 0, width = 0;
    float halfTrack = 0; // wheel centre from the middle, across
    float z = 0;         // along
    int lugs = 12;       // tread blocks round the tyre
    bool driven = false;
    float steering = 0;   // steering ratio of the wheels (the Wheels record's rotSpeed)
    float wheelMass = 40; // kilograms, each
};

struct HoodLayout {
    engine::Vector3 size{0, 0, 0};
    float frontZ = 0; // front face
    float bottomY = 0;
    float CentreZ() const { return frontZ - size.z * 0.5f; }
    float CentreY() const { return bottomY + size.y * 0.5f; }
    float TopY() const { return bottomY + size.y; }
};

struct CabLayout {
    float frontZ = 0, rearZ = 0, halfWidth = 0, floorY = 0, roofY = 0;
    engine::Vector3 seat{0, 0, 0}; // driver's seat; the eyes are above it
    float MidY() const { return (roofY + floorY) * 0.5f; }
    float MidZ() const { return (frontZ + rearZ) * 0.5f; }
};

// The materials the parts of one vehicle share; `paint` takes the body colour.
struct VehicleMaterials {
    std::shared_ptr<engine::Material> paint, dark, chrome, black, seat, glass;
    static VehicleMaterials For(const std::string& vehicleName);
};

// The vehicle being built: its root, its controller and the renderers that take the body colour.
struct VehicleBuild {
    engine::GameObject* root = nullptr;
    TractorController* tc = nullptr;
    VehicleMaterials materials;
    std::vector<engine::Handle<engine::MeshRenderer>> paintRenderers;

    // Lists o's renderer among the painted ones; returns o.
    engine::GameObject* Paint(engine::GameObject* o);
};

// The main body: a rigid body on the root and a box collider that keeps clear of the ground (the wheels
// carry the vehicle). It becomes the controller's main body.
engine::Rigidbody* AddVehicleBody(VehicleBuild& b, float mass, engine::Vector3 centerOfMass,
                                  engine::Vector3 boxSize, engine::Vector3 boxCenter);

// Frame, axles, gearbox housing, hood with grille, vents and dashboard, fenders over the rear wheels
// and guards over the front ones.
void AddChassis(VehicleBuild& b, const HoodLayout& hood, const CabLayout& cab, const AxleLayout& front,
                const AxleLayout& rear);

// The driver's place and what closes it in: floor, seat, steering column and wheel, rev counter, and
// two alternatives a design switches between, the closed cab and the roll bar.
struct CabParts {
    engine::GameObject* cab = nullptr;
    engine::GameObject* rollBar = nullptr;
};
CabParts AddCab(VehicleBuild& b, const CabLayout& cab);

// A stack of ballast plates ahead of the hood, for a design to show or hide.
engine::GameObject* AddFrontWeight(VehicleBuild& b, const HoodLayout& hood);

// Exhaust pipe standing at `base` with its rain flap and the smoke leaving from its top.
void AddExhaust(VehicleBuild& b, engine::Vector3 base, float height);

// One set of engine parts per motor variant (an air intake, taller for each later variant) at `at`;
// the variants join the motor component with their parts.
void AddMotors(VehicleBuild& b, MotorConfigurations& motors, std::vector<MotorConfiguration> variants,
               engine::Vector3 at);

// Lamps in mirrored pairs, given for the right side: head lamps with their spot lights, work lamps on
// `workLampParent` (the cab roof), brake lamps at the back.
struct LampLayout {
    engine::Vector3 headLamp{0, 0, 0};
    engine::GameObject* workLampParent = nullptr;
    engine::Vector3 workLamp{0, 0, 0};
    engine::Vector3 brakeLamp{0, 0, 0};
};
void AddLamps(VehicleBuild& b, const LampLayout& lamps);

// The hitches behind the rear axle: the low drawbar for trailers ("AttacherJointLow") and the
// three-point linkage: bottom arms turning about a pivot behind the axle ("BottomArmBack", rotated
// about its local X) with the hitch point at their ends ("AttacherJointBack"), lift rods that follow
// the arms, and the top link ("TopArm", with its TopArmController) above the pivot.
struct HitchLayout {
    float armLength = 0.85f;    // pivot to the arms' ends
    float halfSpread = 0.35f;   // each arm off the middle
    float armMinRot = -20.0f;   // degrees about X: the ends' lowest
    float armMaxRot = 35.0f;    // ... and highest
    float topLinkHeight = 0.6f; // the top link's pin above the arms' pivot
    float topLinkLength = 0.7f; // its length at rest
};
void AddHitchPoints(VehicleBuild& b, const AxleLayout& rear, const HitchLayout& hitch);

// Both wheels of an axle, left then right, named `<prefix>L` and `<prefix>R` ("Physics_FL" for the
// physics wheel, "Wheel_FL" for the visible one). Each mount sits where its spring is half compressed
// by a quarter of the vehicle's weight.
struct Suspension {
    float spring = 0, damper = 0;
    float travel = 0.3f;
    float vehicleMass = 0;
};
void AddAxle(VehicleBuild& b, WheelVisuals& visuals, const char* prefix, const AxleLayout& axle,
             const Suspension& suspension, engine::Color rim, const std::string& rimName);

// The outdoor camera orbiting a target that follows the vehicle, looking at `lookAt` from `height`
// above and `distance` behind it, with a trigger that pushes it out of scenery; and the cab camera.
struct CameraLayout {
    engine::Vector3 lookAt{0, 0, 0};
    float distance = 0, height = 0;
    engine::Vector3 cabCamera{0, 0, 0};
    float cabPitch = 0;
};
void AddVehicleCameras(VehicleBuild& b, const CameraLayout& cameras);

// The engine's start, stop, idle and load sounds, synthesized for `voice`.
void AddEngineSounds(VehicleBuild& b, EngineVoice voice, engine::Vector3 at);

// The full load of a box or tank: a block `baseHeight` tall with a ridge `heapHeight` above it, its
// base at y 0. The load display cuts it at the fill height.
std::shared_ptr<engine::Mesh> HeapMesh(float width, float length, float baseHeight, float heapHeight);

} // namespace farming
