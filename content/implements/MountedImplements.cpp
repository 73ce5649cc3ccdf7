// The implements that hang on a tractor's three-point hitch: plough, cultivator, maize planter and beet
// drill.
#include "content/vehicles/StaticParts.h"
#include "content/implements/ImplementParts.h"
#include "content/implements/ImplementTemplates.h"

#include "content/common/LowPolyMeshes.h"

#include "game/fields/ImplementController.h"
#include "game/fields/SoilClearing.h"
#include "game/fields/Sower.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

using namespace engine;

namespace farming {

namespace {

// The hitch point's height as the implement stands, and the top-link point above it. Both tractors'
// arms end near this at rest, so coupling moves the implement only a little.
constexpr float kHitchY = 0.6f;
constexpr float kTopPointAbove = 0.65f;
// Light enough that the small tractor, lifting one, does not rear back on its springs (the working
// drag comes from requiredHP alone, whatever the mass).
// Hitch heights in the tractor's frame: fully lowered (the tools a little in the ground) and raised
// (the tools half a metre clear, out of the work pass's reach).
constexpr float kMountedMinHeight = 0.32f;
constexpr float kMountedMaxHeight = 1.0f;

// The A-frame every mounted implement couples with: lower link pins either side of the hitch point,
// two struts up to the top-link pin.
void AddHeadstock(ImplementBuild& b, float halfWidth) {
    const ImplementMaterials& m = b.materials;
    AddHitchPoint(b, ObjectTags::implement, {0, kHitchY, 0.05f});
    AddTopLinkPoint(b, {0, kHitchY + kTopPointAbove, -0.02f});
    AddBox(b.root, "HeadstockBeam", {halfWidth * 2.0f, 0.14f, 0.14f}, m.paint, {0, kHitchY, -0.08f});
    for (int side = -1; side <= 1; side += 2) {
        AddCylinder(b.root, "LowerLinkPin", 0.03f, 0.18f, m.steel, {side * 0.4f, kHitchY, 0.0f}, {0, 0, 90},
                    8);
        AddBox(b.root, "HeadstockStrut", {0.08f, 0.75f, 0.08f}, m.paint,
               {side * 0.17f, kHitchY + 0.33f, -0.08f}, {0, 0, side * -14.0f});
    }
    AddCylinder(b.root, "TopLinkPin", 0.03f, 0.22f, m.steel, {0, kHitchY + kTopPointAbove, -0.02f},
                {0, 0, 90}, 8);
    AddSolid(b, nullptr, "HeadstockCollider", {halfWidth * 2.0f, 0.16f, 0.2f}, {0, kHitchY, -0.08f});
}

void SetMountedTuning(ImplementController& ic, float requiredHP, float workSpeed) {
    ic.minHeight = kMountedMinHeight;
    ic.maxHeight = kMountedMaxHeight;
    ic.upperRot = 0.0f;
    ic.lowerRot = 0.0f;
    ic.maxWorkMagnitude = workSpeed;
    ic.requiredHP = requiredHP;
}

GameObject* BuildPlough() {
    ImplementBuild b = BeginImplement("Plough", VehicleType::Plow, TextKeys::plow, 500, {0.0f, 0.55f, -1.1f},
                                      {0.1f, 0.26f, 0.6f, 1});
    const ImplementMaterials& m = b.materials;
    AddHeadstock(b, 0.45f);
    SetMountedTuning(*b.ic, 50, 2.5f);
    b.root->AddComponent<SoilClearing>()->buriesStraw = true;

    // The main beam runs back and a little to the right; four bodies hang from it in steps, each one
    // further right so the furrows lie side by side.
    constexpr float beamY = kHitchY + 0.1f;
    AddBox(b.root, "MainBeam", {0.14f, 0.14f, 2.7f}, m.paint, {0.25f, beamY, -1.4f}, {0, 8, 0});
    AddSolid(b, nullptr, "BeamCollider", {0.3f, 0.16f, 2.7f}, {0.25f, beamY, -1.4f});
    constexpr float tipY = kHitchY - 0.4f;
    for (int i = 0; i < 4; ++i) {
        const float z = -0.65f - i * 0.6f;
        const float x = 0.25f + (-1.4f - z) * 0.14f;
        GameObject* bodyNode = AddNode(b.root, "PloughBody", {x, 0, z});
        AddBox(bodyNode, "Leg", {0.07f, beamY - tipY - 0.1f, 0.12f}, m.paint,
               {0, (beamY + tipY) * 0.5f + 0.05f, 0});
        AddBox(bodyNode, "Mouldboard", {0.05f, 0.3f, 0.6f}, m.steel, {0.12f, tipY + 0.17f, -0.05f},
               {0, 32, -18});
        AddBox(bodyNode, "Share", {0.3f, 0.03f, 0.14f}, m.dark, {0.05f, tipY + 0.02f, 0.12f}, {0, 32, 0});
        AddBox(bodyNode, "Landside", {0.03f, 0.1f, 0.4f}, m.dark, {-0.05f, tipY + 0.06f, -0.1f});
        AddCylinder(bodyNode, "Coulter", 0.18f, 0.03f, m.steel, {-0.05f, tipY + 0.25f, 0.35f}, {0, 0, 90},
                    14);
    }

    // A depth wheel at the back rolls while the plough works.
    GameObject* wheelArm = AddNode(b.root, "DepthWheelArm", {-0.35f, beamY, -2.55f});
    AddBox(wheelArm, "Arm", {0.06f, 0.3f, 0.06f}, m.paint, {0, -0.12f, 0});
    GameObject* depthWheel =
        AddPart(wheelArm, "DepthWheel", TyreMesh(0.26f, 0.16f, 10), m.rubber, {0, -0.2f, -0.1f});
    SpeedRotatingPart roll;
    roll.part.Reset(depthWheel);
    roll.radius = 0.26f;
    b.ic->speedRotatingParts.push_back(roll);

    // Lifted well clear: at work the plough hangs low, and on its own furrows the tractor rides a
    // little lower still.
    AddSupportLeg(b, "FrontLegL", {-0.4f, kHitchY - 0.07f, -0.2f}, 0.5f);
    AddSupportLeg(b, "FrontLegR", {0.4f, kHitchY - 0.07f, -0.2f}, 0.5f);
    AddSupportLeg(b, "RearStand", {0.55f, beamY - 0.07f, -2.6f}, 0.5f);

    AddWorkArea(b, b.root, 0.75f, -0.45f, -2.6f, tipY, TerrainPaintType::Plow);
    return FinishImplement(b);
}

GameObject* BuildCultivator() {
    ImplementBuild b = BeginImplement("Cultivator", VehicleType::Cultivator, TextKeys::cultivator, 600,
                                      {0, 0.55f, -1.0f}, {0.85f, 0.62f, 0.08f, 1});
    const ImplementMaterials& m = b.materials;
    AddHeadstock(b, 0.5f);
    SetMountedTuning(*b.ic, 60, 3.0f);
    b.root->AddComponent<SoilClearing>()->buriesStraw = false; // the tines ride over the swaths

    constexpr float frameY = kHitchY + 0.05f, halfWidth = 1.5f, tipY = kHitchY - 0.45f;
    AddBox(b.root, "Drawframe", {0.14f, 0.14f, 1.2f}, m.paint, {0, frameY, -0.6f});
    for (float z : {-0.55f, -1.25f}) {
        AddBox(b.root, "ToolBar", {halfWidth * 2.0f, 0.12f, 0.12f}, m.paint, {0, frameY, z});
        AddSolid(b, nullptr, "ToolBarCollider", {halfWidth * 2.0f, 0.14f, 0.2f}, {0, frameY, z});
    }
    // Spring tines in two staggered rows: an upright, the curved spring and the point.
    for (int row = 0; row < 2; ++row) {
        const float z = row == 0 ? -0.55f : -1.25f;
        const int count = row == 0 ? 7 : 6;
        for (int i = 0; i < count; ++i) {
            const float x = -halfWidth + 0.2f + (row == 0 ? i * 0.43f : 0.215f + i * 0.43f);
            GameObject* tine = AddNode(b.root, "Tine", {x, 0, z});
            AddBox(tine, "TineClamp", {0.08f, 0.08f, 0.1f}, m.dark, {0, frameY - 0.08f, 0});
            AddBox(tine, "TineSpring", {0.04f, 0.3f, 0.03f}, m.dark, {0, frameY - 0.22f, 0.05f}, {-25, 0, 0});
            AddBox(tine, "TineShank", {0.04f, 0.2f, 0.03f}, m.dark, {0, tipY + 0.11f, 0.1f}, {20, 0, 0});
            AddBox(tine, "TinePoint", {0.07f, 0.02f, 0.14f}, m.steel, {0, tipY + 0.01f, 0.17f}, {-15, 0, 0});
        }
    }
    // The crumbler roller behind the tines, on two arms; it rolls while the cultivator works.
    for (int side = -1; side <= 1; side += 2)
        AddBox(b.root, "RollerArm", {0.06f, 0.06f, 0.75f}, m.paint,
               {side * (halfWidth - 0.05f), frameY - 0.1f, -1.6f}, {20, 0, 0});
    GameObject* roller = AddNode(b.root, "CrumblerRoller", {0, tipY + 0.22f, -1.95f});
    GameObject* drum =
        AddCylinder(roller, "RollerDrum", 0.2f, halfWidth * 2.0f - 0.15f, m.dark, {0, 0, 0}, {0, 0, 90}, 10);
    for (int i = 0; i < 6; ++i)
        AddBox(drum, "RollerBar", {0.04f, halfWidth * 2.0f - 0.15f, 0.04f}, m.steel,
               {0.2f * std::cos(i * 1.047f), 0, 0.2f * std::sin(i * 1.047f)});
    SpeedRotatingPart roll;
    roll.part.Reset(drum);
    roll.radius = 0.2f;
    b.ic->speedRotatingParts.push_back(roll);

    AddSupportLeg(b, "FrontLegL", {-0.6f, frameY - 0.07f, -0.55f}, 0.45f);
    AddSupportLeg(b, "FrontLegR", {0.6f, frameY - 0.07f, -0.55f}, 0.45f);
    AddSupportLeg(b, "RearLegL", {-1.2f, frameY - 0.07f, -1.25f}, 0.45f);
    AddSupportLeg(b, "RearLegR", {1.2f, frameY - 0.07f, -1.25f}, 0.45f);

    AddWorkArea(b, b.root, halfWidth, -0.45f, -2.15f, tipY, TerrainPaintType::Cultivator);
    return FinishImplement(b);
}

// A precision drill on the three-point hitch: row units on a tool bar, each with its hopper, opener discs
// and press wheel, and markers that fold out while it works. The maize planter and the beet drill differ
// in their rows, their seed and their colours.
struct RowDrillModel {
    std::string_view name, displayKey, hopperMaterial;
    float mass;
    Color paint, hopper;
    int rows;
    float rowSpacing;
    CropType seed;
    float capacity;
    float seedPerCell; // a full fill sows about a hectare
};

GameObject* BuildRowDrill(const RowDrillModel& s) {
    ImplementBuild b =
        BeginImplement(s.name, VehicleType::Planter, s.displayKey, s.mass, {0, 0.7f, -0.7f}, s.paint);
    const ImplementMaterials& m = b.materials;
    AddHeadstock(b, 0.5f);
    SetMountedTuning(*b.ic, 35, 3.0f);
    b.ic->cropType = s.seed;
    b.ic->FillType = ::FillType::seed;
    b.ic->fillUnitCapacity = s.capacity;
    b.ic->fillUnit = s.capacity; // delivered full
    b.root->AddComponent<Sower>()->seedPerCell = s.seedPerCell;

    constexpr float barY = kHitchY, halfWidth = 1.6f, soilY = kHitchY - 0.45f;
    AddBox(b.root, "ToolBar", {halfWidth * 2.0f, 0.16f, 0.16f}, m.paint, {0, barY, -0.3f});
    AddSolid(b, nullptr, "ToolBarCollider", {halfWidth * 2.0f, 0.18f, 0.3f}, {0, barY, -0.25f});
    auto hopperPaint = PlainMaterial(s.hopperMaterial, s.hopper, 0.4f);
    // Row units side by side: parallel links, a hopper, the opener discs and the press wheel.
    const float hopperWidth = std::min(0.4f, s.rowSpacing - 0.06f);
    for (int i = 0; i < s.rows; ++i) {
        const float x = (i - (s.rows - 1) * 0.5f) * s.rowSpacing;
        GameObject* unit = AddNode(b.root, "RowUnit", {x, 0, -0.4f});
        for (float dy : {0.06f, -0.12f})
            AddBox(unit, "ParallelLink", {0.05f, 0.04f, 0.45f}, m.dark, {0, barY + dy, -0.2f}, {10, 0, 0});
        AddBox(unit, "UnitFrame", {0.16f, 0.35f, 0.5f}, m.paint, {0, barY - 0.2f, -0.6f});
        AddBox(unit, "Hopper", {hopperWidth, 0.4f, 0.42f}, hopperPaint, {0, barY + 0.2f, -0.65f});
        AddBox(unit, "HopperLid", {hopperWidth + 0.04f, 0.05f, 0.46f}, m.paint, {0, barY + 0.42f, -0.65f});
        AddSolid(b, unit, "HopperCollider", {hopperWidth, 0.5f, 0.45f}, {0, barY + 0.2f, -0.65f});
        for (float dx : {-0.04f, 0.04f})
            AddCylinder(unit, "OpenerDisc", 0.17f, 0.02f, m.steel, {dx, soilY + 0.17f, -0.45f}, {0, 0, 90},
                        14);
        AddCylinder(unit, "PressWheel", 0.14f, 0.1f, m.rubber, {0, soilY + 0.14f, -0.95f}, {0, 0, 90}, 12);
    }
    // Markers folded up at the bar's ends; while the drill works they swing down to scratch the next
    // bout's line. A ram on the bar keeps reaching for each arm.
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * (halfWidth + 0.05f);
        GameObject* pivot =
            AddNode(b.root, side < 0 ? "MarkerL" : "MarkerR", {x, barY + 0.1f, -0.3f}, {0, 0, side * 80.0f});
        AddBox(pivot, "MarkerArm", {1.4f, 0.06f, 0.06f}, m.paint, {side * 0.7f, 0, 0});
        AddCylinder(pivot, "MarkerDisc", 0.15f, 0.02f, m.steel, {side * 1.4f, -0.12f, 0}, {0, 0, 90}, 12);
        GameObject* pin = AddNode(pivot, "MarkerRamPin", {side * 0.35f, 0.04f, 0});
        AddClip(b, WellKnownNames::loweringAnimation, pivot, pivot->localPosition(), {0, 0, side * -15.0f},
                1.2f);

        GameObject* ram = AddNode(b.root, "MarkerRam", {side * (halfWidth - 0.45f), barY + 0.12f, -0.3f});
        const Vector3 pinAt = pin->position();
        const float length = Vector3::Distance(ram->position(), pinAt);
        ram->transform()->LookAt(pinAt);
        AddCylinder(ram, "RamBody", 0.035f, length, m.dark, {0, 0, length * 0.5f}, {90, 0, 0}, 8);
        MovingParts link;
        link._part.Reset(ram);
        link._targetPart.Reset(pin);
        link.scaleZ = true;
        b.ic->movingParts.push_back(link);
    }

    AddSupportLeg(b, "FrontLegL", {-1.0f, barY - 0.08f, -0.2f}, 0.45f);
    AddSupportLeg(b, "FrontLegR", {1.0f, barY - 0.08f, -0.2f}, 0.45f);
    // The rear pair under the outer row units' frames, short of their hoppers when pulled up.
    AddSupportLeg(b, "RearLegL", {-1.125f, barY - 0.38f, -1.0f}, 0.35f);
    AddSupportLeg(b, "RearLegR", {1.125f, barY - 0.38f, -1.0f}, 0.35f);

    AddWorkArea(b, b.root, 1.5f, -0.5f, -1.4f, soilY, TerrainPaintType::PlantedRow);
    return FinishImplement(b);
}

// Four maize rows at 0.75 m. Maize stands on four of every nine cells: 17,800 plants a hectare, so the
// 600 of seed last a hectare at 0.03375 a plant.
GameObject* BuildPlanter() {
    return BuildRowDrill({.name = "Planter",
                          .displayKey = TextKeys::planter,
                          .hopperMaterial = "MaizeSeedHopper",
                          .mass = 550,
                          .paint = {0.12f, 0.38f, 0.13f, 1},
                          .hopper = {0.92f, 0.78f, 0.12f, 1},
                          .rows = 4,
                          .rowSpacing = 0.75f,
                          .seed = CropType::maize,
                          .capacity = 600,
                          .seedPerCell = 0.03375f});
}

// Six beet rows at 0.5 m; beet takes every cell, 40,000 a hectare, so the 400 of seed last a hectare at
// 0.01 a plant. Its seed is beet and nothing else: the seed button is not offered for it.
GameObject* BuildBeetDrill() {
    return BuildRowDrill({.name = "BeetDrill",
                          .displayKey = TextKeys::beetDrill,
                          .hopperMaterial = "BeetSeedHopper",
                          .mass = 600,
                          .paint = {0.62f, 0.1f, 0.1f, 1},
                          .hopper = {0.85f, 0.85f, 0.8f, 1},
                          .rows = 6,
                          .rowSpacing = 0.5f,
                          .seed = CropType::sugarBeet,
                          .capacity = 400,
                          .seedPerCell = 0.01f});
}

} // namespace

const Template& PloughTemplate() {
    static const Template* t = Template::Register("Plough", WithStaticParts(BuildPlough));
    return *t;
}

const Template& CultivatorTemplate() {
    static const Template* t = Template::Register("Cultivator", WithStaticParts(BuildCultivator));
    return *t;
}

const Template& PlanterTemplate() {
    static const Template* t = Template::Register("Planter", WithStaticParts(BuildPlanter));
    return *t;
}

const Template& BeetDrillTemplate() {
    static const Template* t = Template::Register("BeetDrill", WithStaticParts(BuildBeetDrill));
    return *t;
}

} // namespace farming
