// What a vehicle pulls on its drawbar: the seeder, the two grain trailers and the bale trailer.
#include "content/vehicles/StaticParts.h"
#include "content/implements/BaleParts.h"
#include "content/implements/ImplementParts.h"
#include "content/implements/ImplementTemplates.h"

#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/VehicleParts.h"

#include "game/fields/ImplementController.h"
#include "game/fields/Sower.h"
#include "game/fields/TrailerTipping.h"
#include "game/fillvolume/FillVolumeController.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/AttacherJoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <string>

using namespace engine;

namespace farming {

namespace {

// The drawbar eye's height as a trailer stands: between the small tractor's drawbar (0.4 m) and the
// large one's (0.52 m), and what a trailer's rear hitch offers the next one.
constexpr float kEyeY = 0.46f;
// Stays below the 0.38 m height (kEyeY - 0.08) at which AddDrawbar mounts the jack.
constexpr float kJackLift = 0.3f;

// A drawbar from the frame's front corners to the eye at `eyeZ`, the eye tagged `tag`, with a jack
// under it that folds up once the trailer is hitched.
void AddDrawbar(ImplementBuild& b, std::string_view tag, float frameZ, float frameY, float frameHalfWidth,
                float eyeZ) {
    // Both arms end in the eye, so this one point also places the collider, the hitch point and
    // the jack. Frame and eye positions are in the root's frame, with +z towards the towing
    // vehicle.
    const ImplementMaterials& m = b.materials;
    const Vector3 eye{0, kEyeY, eyeZ};
    for (int side = -1; side <= 1; side += 2) {
        const Vector3 corner{side * frameHalfWidth, frameY, frameZ};
        const Vector3 mid = (corner + eye) * 0.5f;
        // Each arm's node sits halfway between corner and eye and is turned so its local z runs
        // along the line; a centred box of the full distance then touches both ends. For the bale
        // trailer, corner (0.5, 0.85, 1.9) and eye (0, 0.46, 3.5) give a middle of (0.25, 0.655,
        // 2.7) and a bar about 1.72 m long.
        GameObject* bar = AddNode(b.root, "DrawbarArm", mid);
        bar->transform()->LookAt(eye);
        AddBox(bar, "Bar", {0.1f, 0.12f, Vector3::Distance(corner, eye)}, m.paint, {0, 0, 0});
    }
    AddBox(b.root, "DrawbarEye", {0.12f, 0.06f, 0.2f}, m.dark, eye + Vector3{0, 0, -0.05f});
    AddSolid(b, nullptr, "DrawbarCollider", {0.3f, 0.15f, 0.5f}, eye + Vector3{0, 0.02f, -0.45f});
    // The tag is the caller's choice, trailerLow for the seeder and bale trailer and trailer for
    // the grain trailers; the eye's height is the same for them all.
    AddHitchPoint(b, tag, eye);
    AddSupportLeg(b, "Jack", {0, kEyeY - 0.08f, eyeZ - 0.4f}, kJackLift);
}

GameObject* BuildSeeder() {
    ImplementBuild b = BeginImplement("Seeder", VehicleType::Seeder, TextKeys::seeder, 1400, {0, 0.9f, -1.0f},
                                      {0.1f, 0.4f, 0.16f, 1});
    const ImplementMaterials& m = b.materials;
    ImplementController& ic = *b.ic;
    ic.minHeight = 0.0f; // a trailed implement's arms never move: any window will do
    ic.maxHeight = 1.0f;
    ic.maxWorkMagnitude = 3.0f;
    ic.requiredHP = 40;
    ic.cropType = CropType::wheat;
    ic.FillType = ::FillType::seed;
    ic.fillUnitCapacity = 1500;
    ic.fillUnit = ic.fillUnitCapacity; // delivered full
    // 0.0375 a plant: a full hopper sows 40,000 cells, a hectare.
    b.root->AddComponent<Sower>()->seedPerCell = 0.0375f;

    constexpr float frameY = 0.75f, halfWidth = 1.5f;
    AddBox(b.root, "MainFrame", {halfWidth * 2.0f, 0.14f, 0.14f}, m.paint, {0, frameY, -0.2f});
    AddBox(b.root, "RearFrame", {halfWidth * 2.0f, 0.14f, 0.14f}, m.paint, {0, frameY, -1.6f});
    for (int side = -1; side <= 1; side += 2)
        AddBox(b.root, "SideFrame", {0.12f, 0.14f, 1.5f}, m.paint,
               {side * (halfWidth - 0.06f), frameY, -0.9f});
    AddSolid(b, nullptr, "FrameCollider", {halfWidth * 2.0f, 0.2f, 1.6f}, {0, frameY, -0.9f});
    // The hopper: a wide box with sloping sides towards the metering, a lid and a step.
    AddBox(b.root, "Hopper", {halfWidth * 2.0f - 0.2f, 0.7f, 0.95f}, m.paint, {0, frameY + 0.55f, -0.8f});
    AddBox(b.root, "HopperFunnel", {halfWidth * 2.0f - 0.3f, 0.25f, 0.6f}, m.paint,
           {0, frameY + 0.12f, -0.8f});
    AddBox(b.root, "HopperLid", {halfWidth * 2.0f - 0.1f, 0.06f, 1.05f}, m.dark, {0, frameY + 0.93f, -0.8f},
           {-4, 0, 0});
    AddSolid(b, nullptr, "HopperCollider", {halfWidth * 2.0f - 0.2f, 0.9f, 0.95f}, {0, frameY + 0.5f, -0.8f});
    AddBox(b.root, "MeteringShaft", {halfWidth * 2.0f - 0.3f, 0.08f, 0.08f}, m.dark,
           {0, frameY - 0.05f, -0.95f});
    AddBox(b.root, "Step", {0.5f, 0.04f, 0.25f}, m.steel, {-0.6f, frameY + 0.05f, 0.05f});

    // The coulter bar hangs behind the wheels and lowers onto the soil while the seeder works.
    GameObject* bar = AddNode(b.root, "CoulterBar", {0, 0.42f, -1.75f});
    AddBox(bar, "CoulterBeam", {halfWidth * 2.0f, 0.1f, 0.1f}, m.paint, {0, 0.12f, 0});
    for (int i = 0; i < 12; ++i) {
        const float x = -halfWidth + 0.125f + i * 0.25f;
        AddBox(bar, "SeedTube", {0.03f, 0.5f, 0.03f}, m.black, {x, 0.32f, 0.3f}, {-30, 0, 0});
        AddCylinder(bar, "CoulterDisc", 0.15f, 0.02f, m.steel, {x, -0.05f, 0}, {0, 0, 90}, 12);
    }
    AddBox(bar, "Harrow", {halfWidth * 2.0f, 0.03f, 0.03f}, m.steel, {0, -0.1f, -0.35f});
    AddClip(b, WellKnownNames::loweringAnimation, bar, {0, 0.22f, -1.75f}, {0, 0, 0}, 1.0f);
    AddWorkArea(b, bar, halfWidth, 0.15f, -0.4f, -0.2f, TerrainPaintType::Sow);

    // Track markers folded up on the frame's ends, out while working.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* pivot = AddNode(b.root, side < 0 ? "MarkerL" : "MarkerR",
                                    {side * (halfWidth + 0.05f), frameY + 0.1f, -1.6f}, {0, 0, side * 80.0f});
        AddBox(pivot, "MarkerArm", {1.5f, 0.06f, 0.06f}, m.paint, {side * 0.75f, 0, 0});
        AddCylinder(pivot, "MarkerDisc", 0.15f, 0.02f, m.steel, {side * 1.5f, -0.12f, 0}, {0, 0, 90}, 12);
        AddClip(b, WellKnownNames::loweringAnimation, pivot, pivot->localPosition(), {0, 0, side * -20.0f},
                1.2f);
    }

    // A tandem pair each side, the load centred between them.
    for (float z : {-1.45f, -0.55f}) {
        const std::string axle = z < -1.0f ? "R" : "F";
        AddImplementWheel(b, axle + "L", {-(halfWidth - 0.25f), 0, z}, 0.4f, 0.28f, 350);
        AddImplementWheel(b, axle + "R", {halfWidth - 0.25f, 0, z}, 0.4f, 0.28f, 350);
    }
    for (int side = -1; side <= 1; side += 2)
        AddBox(b.root, "WheelBeam", {0.08f, 0.1f, 1.1f}, m.dark, {side * (halfWidth - 0.45f), 0.4f, -1.0f});
    AddDrawbar(b, ObjectTags::trailerLow, -0.2f, frameY, 0.9f, 2.0f);
    return FinishImplement(b);
}

// A grain trailer: chassis, one axle, a box with sides, the load heap and optionally a rear hitch.
struct GrainTrailerModel {
    std::string name;
    std::string_view displayKey; // the store shows each trailer by a name of its own
    float mass;
    // The box sizes drive nearly everything else: axle position, drawbar, ram, ribs and load heap
    // are all worked out from them, in metres.
    float boxWidth, boxLength, sideHeight;
    // Also sets the height of chassis and floor and the distance between the two axles, so larger
    // wheels raise the whole trailer.
    float wheelRadius;
    float capacity;
    Color paint;
    bool rearHitch;
};

GameObject* BuildGrainTrailer(const GrainTrailerModel& s) {
    const float boxRear = -s.boxLength * 0.7f, boxFront = boxRear + s.boxLength;
    const float boxMidZ = (boxRear + boxFront) * 0.5f;
    // A tandem axle under the middle of the box carries the whole weight: loaded onto the jack too, a
    // parked trailer would creep, the wheels' brakes and the jack's foot working against each other.
    const float axleZ = boxMidZ - 0.1f;
    const float axleSpread = s.wheelRadius + 0.1f;
    ImplementBuild b =
        BeginImplement(s.name, VehicleType::Trailer, s.displayKey, s.mass, {0, 1.0f, axleZ}, s.paint);
    const ImplementMaterials& m = b.materials;
    ImplementController& ic = *b.ic;
    // The work button tips the box (TrailerTipping).
    ic.CanWork = true;
    ic.minHeight = 0.0f;
    ic.maxHeight = 1.0f;
    ic.maxWorkMagnitude = 6.0f;
    ic.fillUnitCapacity = s.capacity;

    // Chassis beams and the axle under the box.
    const float chassisY = s.wheelRadius + 0.2f;
    for (int side = -1; side <= 1; side += 2)
        AddBox(b.root, "ChassisBeam", {0.12f, 0.16f, s.boxLength - 0.2f}, m.dark,
               {side * 0.45f, chassisY, boxMidZ});
    for (float dz : {-axleSpread, axleSpread})
        AddCylinder(b.root, "Axle", 0.07f, s.boxWidth - 0.3f, m.dark, {0, s.wheelRadius, axleZ + dz},
                    {0, 0, 90}, 10);
    AddSolid(b, nullptr, "ChassisCollider", {1.1f, 0.2f, s.boxLength - 0.2f}, {0, chassisY, boxMidZ});

    // The box: floor, sides, headboard and tailgate, with a rim round the top and a ladder at the front.
    const float floorY = s.wheelRadius * 2.0f + 0.15f;
    const float halfW = s.boxWidth * 0.5f;
    GameObject* box = AddNode(b.root, "Box", {0, floorY, boxMidZ});
    AddBox(box, "Floor", {s.boxWidth, 0.06f, s.boxLength}, m.dark, {0, 0, 0});
    for (int side = -1; side <= 1; side += 2) {
        AddBox(box, "SideBoard", {0.05f, s.sideHeight, s.boxLength}, m.paint,
               {side * halfW, s.sideHeight * 0.5f, 0});
        AddBox(box, "TopRail", {0.1f, 0.06f, s.boxLength + 0.05f}, m.dark, {side * halfW, s.sideHeight, 0});
        for (int i = 0; i < 4; ++i)
            AddBox(box, "SideRib", {0.07f, s.sideHeight, 0.06f}, m.dark,
                   {side * (halfW + 0.02f), s.sideHeight * 0.5f,
                    -s.boxLength * 0.5f + 0.3f + i * (s.boxLength - 0.6f) / 3.0f});
    }
    AddBox(box, "Headboard", {s.boxWidth, s.sideHeight + 0.25f, 0.06f}, m.paint,
           {0, (s.sideHeight + 0.25f) * 0.5f, s.boxLength * 0.5f});
    AddBox(box, "Tailgate", {s.boxWidth, s.sideHeight, 0.06f}, m.paint,
           {0, s.sideHeight * 0.5f, -s.boxLength * 0.5f});
    AddBox(box, "GrainChute", {0.35f, 0.25f, 0.1f}, m.dark, {0, 0.25f, -s.boxLength * 0.5f - 0.05f});
    for (int side = -1; side <= 1; side += 2)
        AddBox(box, "LadderRail", {0.04f, s.sideHeight + 0.6f, 0.04f}, m.steel,
               {side * 0.2f - 0.6f, (s.sideHeight - 0.6f) * 0.5f, s.boxLength * 0.5f + 0.08f});
    for (int i = 0; i < 4; ++i)
        AddBox(box, "LadderRung", {0.44f, 0.03f, 0.03f}, m.steel,
               {-0.6f, -0.45f + i * 0.35f, s.boxLength * 0.5f + 0.08f});
    AddSolid(b, box, "BoxCollider", {s.boxWidth, s.sideHeight, s.boxLength}, {0, s.sideHeight * 0.5f, 0});
    AddBox(b.root, "Mudguards", {s.boxWidth + 0.1f, 0.04f, s.wheelRadius * 2.0f + axleSpread * 2.0f}, m.dark,
           {0, floorY - 0.08f, axleZ});

    // The tipping ram stands in front of the headboard and reaches for its pin on the box.
    GameObject* tipPin = AddNode(box, "TipPin", {0, s.sideHeight * 0.6f, s.boxLength * 0.5f + 0.15f});
    GameObject* ram = AddNode(b.root, "TipRam", {0, chassisY + 0.1f, boxFront + 0.25f});
    const float ramLength = Vector3::Distance(ram->position(), tipPin->position());
    ram->transform()->LookAt(tipPin->position());
    AddCylinder(ram, "RamCylinder", 0.07f, ramLength * 0.55f, m.dark, {0, 0, ramLength * 0.28f}, {90, 0, 0},
                10);
    AddCylinder(ram, "RamRod", 0.04f, ramLength * 0.5f, m.steel, {0, 0, ramLength * 0.75f}, {90, 0, 0}, 8);
    MovingParts link;
    link._part.Reset(ram);
    link._targetPart.Reset(tipPin);
    b.ic->movingParts.push_back(link);

    // The load heap inside the box, hidden while the trailer is empty.
    GameObject* load =
        AddPart(box, "Load", HeapMesh(s.boxWidth - 0.1f, s.boxLength - 0.1f, s.sideHeight - 0.15f, 0.35f),
                m.grain, {0, 0.03f, 0});
    load->SetActive(false);
    b.root->AddComponent<FillVolumeController>()->fillVolume.Reset(load);
    // The box tips back about its rear floor edge; the sell area counts the box's middle.
    auto* tipper = b.root->AddComponent<TrailerTipping>();
    tipper->box.Reset(box);
    tipper->hinge = {0, floorY, boxRear};
    tipper->probe = {0, floorY, boxMidZ};

    for (float dz : {-axleSpread, axleSpread}) {
        const std::string axle = dz < 0 ? "R" : "F";
        AddImplementWheel(b, axle + "L", {-(halfW - 0.2f), 0, axleZ + dz}, s.wheelRadius, 0.4f,
                          s.mass * 0.25f);
        AddImplementWheel(b, axle + "R", {halfW - 0.2f, 0, axleZ + dz}, s.wheelRadius, 0.4f, s.mass * 0.25f);
    }
    AddDrawbar(b, ObjectTags::trailer, boxFront - 0.2f, chassisY, 0.45f, boxFront + 1.3f);

    if (s.rearHitch) {
        // A hook behind the tailgate takes a further trailer's drawbar.
        const float hookZ = boxRear - 0.45f;
        AddBox(b.root, "RearHitchBar", {0.12f, 0.1f, 0.5f}, m.dark, {0, kEyeY, boxRear - 0.2f});
        AddCylinder(b.root, "RearHitchHook", 0.05f, 0.12f, m.steel, {0, kEyeY + 0.04f, hookZ}, {0, 0, 0}, 8);
        GameObject* hook = AddNode(b.root, "RearHitch", {0, kEyeY, hookZ});
        hook->SetTag(ObjectTags::trailer);
        auto* rear = b.root->AddComponent<AttacherJoint>();
        rear->attacherJoint.Reset(hook);
        rear->inputAttacherJoint.Reset(b.ic->inputAttacherJoint.get());
    }
    return FinishImplement(b);
}

GameObject* BuildBaleTrailer() {
    constexpr float deckY = 1.05f, deckLength = 6.0f, halfW = 1.2f;
    constexpr float deckRear = -3.8f, deckFront = deckRear + deckLength;
    constexpr float tandemZ = -2.2f;
    ImplementBuild b = BeginImplement("BaleTrailer", VehicleType::BaleTrailer, TextKeys::baleTrailer, 1600,
                                      {0, 0.9f, tandemZ}, {0.55f, 0.1f, 0.08f, 1});
    const ImplementMaterials& m = b.materials;
    ImplementController& ic = *b.ic;
    ic.minHeight = 0.0f;
    ic.maxHeight = 1.0f;
    ic.maxWorkMagnitude = 6.0f;

    const float deckMid = (deckRear + deckFront) * 0.5f;
    for (int side = -1; side <= 1; side += 2)
        AddBox(b.root, "ChassisBeam", {0.12f, 0.18f, deckLength - 0.3f}, m.dark,
               {side * 0.5f, deckY - 0.18f, deckMid});
    AddBox(b.root, "Deck", {halfW * 2.0f, 0.08f, deckLength},
           PlainMaterial("DeckBoards", {0.52f, 0.38f, 0.22f, 1}, 0.1f), {0, deckY, deckMid});
    for (int i = 0; i < 7; ++i)
        AddBox(b.root, "DeckSlat", {halfW * 2.0f + 0.02f, 0.085f, 0.05f}, m.dark,
               {0, deckY, deckRear + 0.3f + i * 0.9f});
    AddSolid(b, nullptr, "DeckCollider", {halfW * 2.0f, 0.3f, deckLength}, {0, deckY - 0.1f, deckMid});
    // The ladder rack at the front keeps the bales off the tractor; stakes along the sides.
    GameObject* rack = AddNode(b.root, "LadderRack", {0, deckY, deckFront - 0.05f});
    for (int side = -1; side <= 1; side += 2)
        AddBox(rack, "RackPost", {0.08f, 1.8f, 0.08f}, m.paint, {side * (halfW - 0.05f), 0.9f, 0});
    for (int i = 0; i < 5; ++i)
        AddBox(rack, "RackBar", {halfW * 2.0f, 0.06f, 0.06f}, m.paint, {0, 0.35f + i * 0.36f, 0});
    AddSolid(b, rack, "RackCollider", {halfW * 2.0f, 1.8f, 0.1f}, {0, 0.9f, 0});
    for (int i = 0; i < 4; ++i)
        for (int side = -1; side <= 1; side += 2)
            AddBox(b.root, "Stake", {0.06f, 0.4f, 0.06f}, m.paint,
                   {side * (halfW - 0.03f), deckY + 0.22f, deckRear + 0.4f + i * 1.6f});

    for (float z : {tandemZ - 0.55f, tandemZ + 0.55f}) {
        const char* axle = z < tandemZ ? "R" : "F";
        AddImplementWheel(b, std::string(axle) + "L", {-(halfW - 0.2f), 0, z}, 0.42f, 0.3f, 1600 * 0.25f);
        AddImplementWheel(b, std::string(axle) + "R", {halfW - 0.2f, 0, z}, 0.42f, 0.3f, 1600 * 0.25f);
        AddCylinder(b.root, "Axle", 0.06f, halfW * 2.0f - 0.4f, m.dark, {0, 0.42f, z}, {0, 0, 90}, 10);
    }
    AddDrawbar(b, ObjectTags::trailerLow, deckFront - 0.3f, deckY - 0.2f, 0.5f, deckFront + 1.3f);
    AddBaleDeck(b, deckY + 0.04f, deckRear, deckLength, halfW);
    return FinishImplement(b);
}

} // namespace

const Template& SeederTemplate() {
    static const Template* t = Template::Register("Seeder", WithStaticParts(BuildSeeder));
    return *t;
}

const Template& TippingTrailerTemplate() {
    static const Template* t = Template::Register("TippingTrailer", [] {
        return FinishStaticParts(BuildGrainTrailer({.name = "TippingTrailer",
                                                    .displayKey = TextKeys::tippingTrailer,
                                                    .mass = 2400,
                                                    .boxWidth = 2.3f,
                                                    .boxLength = 4.6f,
                                                    .sideHeight = 0.8f,
                                                    .wheelRadius = 0.5f,
                                                    .capacity = 12000,
                                                    .paint = {0.7f, 0.12f, 0.08f, 1},
                                                    .rearHitch = true}));
    });
    return *t;
}

const Template& SecondTrailerTemplate() {
    static const Template* t = Template::Register("SecondTrailer", [] {
        return FinishStaticParts(BuildGrainTrailer({.name = "SecondTrailer",
                                                    .displayKey = TextKeys::smallTrailer,
                                                    .mass = 1800,
                                                    .boxWidth = 2.1f,
                                                    .boxLength = 3.8f,
                                                    .sideHeight = 0.7f,
                                                    .wheelRadius = 0.45f,
                                                    .capacity = 8000,
                                                    .paint = {0.12f, 0.35f, 0.15f, 1},
                                                    .rearHitch = false}));
    });
    return *t;
}

const Template& BaleTrailerTemplate() {
    static const Template* t = Template::Register("BaleTrailer", WithStaticParts(BuildBaleTrailer));
    return *t;
}

} // namespace farming
