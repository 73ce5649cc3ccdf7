// The combine's headers: the grain platform with its reel and the four-row maize header. Both stand
// in front of the combine with their hitch point on the back at the height of its header mount.
#include "content/vehicles/StaticParts.h"
#include "content/implements/ImplementParts.h"
#include "content/implements/ImplementTemplates.h"

#include "content/common/LowPolyMeshes.h"

#include "game/fields/HeaderHarvest.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ObjectTags.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <cmath>

using namespace engine;

namespace farming {

namespace {

// The hitch point on the back, at the combine's header mount as it rests (1.35 m); the cutting edge
// 0.9 m below it. Lowered to minHeight the edge skims the ground; at maxHeight it is well clear.
constexpr float kHitchY = 1.3f;
constexpr float kEdgeBelowHitch = 0.9f;
constexpr float kHeaderMinHeight = 0.92f;
constexpr float kHeaderMaxHeight = 1.6f;
constexpr Color kHarvesterRed{0.72f, 0.1f, 0.08f, 1};

void SetHeaderTuning(ImplementController& ic, float requiredHP) {
    ic.minHeight = kHeaderMinHeight;
    ic.maxHeight = kHeaderMaxHeight;
    ic.upperRot = 0.0f;
    ic.lowerRot = 0.0f;
    ic.maxWorkMagnitude = 2.2f;
    ic.requiredHP = requiredHP;
}

// The frame the feeder house couples to: an opening in the back wall round the hitch point.
void AddFeederFrame(ImplementBuild& b) {
    const ImplementMaterials& m = b.materials;
    AddHitchPoint(b, ObjectTags::cutter, {0, kHitchY, -0.05f});
    AddBox(b.root, "FeederFrameTop", {1.4f, 0.1f, 0.12f}, m.dark, {0, kHitchY + 0.1f, 0.02f});
    AddBox(b.root, "FeederFrameBottom", {1.4f, 0.1f, 0.12f}, m.dark, {0, kHitchY - 0.6f, 0.02f});
    for (int side = -1; side <= 1; side += 2)
        AddBox(b.root, "FeederFrameSide", {0.1f, 0.8f, 0.12f}, m.dark, {side * 0.7f, kHitchY - 0.25f, 0.02f});
}

// Stands at both ends: a leg pair under each end of the platform, pulled up on attach.
void AddHeaderStands(ImplementBuild& b, float halfWidth, float floorY, float frontZ) {
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * (halfWidth - 0.25f);
        AddSupportLeg(b, side < 0 ? "StandBackL" : "StandBackR", {x, floorY, 0.35f}, 0.45f);
        AddSupportLeg(b, side < 0 ? "StandFrontL" : "StandFrontR", {x, floorY, frontZ - 0.45f}, 0.45f);
    }
}

GameObject* BuildGrainHeader() {
    constexpr float halfWidth = 2.5f, depth = 2.0f;
    constexpr float edgeY = kHitchY - kEdgeBelowHitch;
    ImplementBuild b = BeginImplement("GrainHeader", VehicleType::Cutter, TextKeys::cutter, 1300,
                                      {0, 0.9f, 0.8f}, kHarvesterRed);
    const ImplementMaterials& m = b.materials;
    SetHeaderTuning(*b.ic, 50);
    b.ic->cropType = CropType::wheat;

    AddFeederFrame(b);
    // Back wall, trough floor, end walls with their crop dividers, the cutter bar and the auger.
    AddBox(b.root, "BackWall", {halfWidth * 2.0f, 1.0f, 0.08f}, m.paint, {0, edgeY + 0.55f, 0.12f});
    AddBox(b.root, "Floor", {halfWidth * 2.0f, 0.05f, depth - 0.2f}, m.steel,
           {0, edgeY + 0.06f, depth * 0.5f + 0.05f}, {-4, 0, 0});
    for (int side = -1; side <= 1; side += 2) {
        AddBox(b.root, "EndWall", {0.06f, 0.85f, depth}, m.paint,
               {side * halfWidth, edgeY + 0.45f, depth * 0.5f});
        AddBox(b.root, "Divider", {0.08f, 0.25f, 0.6f}, m.paint,
               {side * halfWidth, edgeY + 0.12f, depth + 0.2f}, {-20, 0, 0});
    }
    AddBox(b.root, "CutterBar", {halfWidth * 2.0f, 0.05f, 0.14f}, m.dark, {0, edgeY, depth});
    for (int i = 0; i < 25; ++i)
        AddBox(b.root, "KnifeGuard", {0.05f, 0.03f, 0.12f}, m.steel,
               {-halfWidth + 0.1f + i * 0.2f, edgeY, depth + 0.1f});
    AddCylinder(b.root, "Auger", 0.24f, halfWidth * 2.0f - 0.15f, m.paint, {0, edgeY + 0.32f, 0.55f},
                {0, 0, 90}, 14);
    AddSolid(b, nullptr, "PlatformCollider", {halfWidth * 2.0f, 0.95f, depth - 0.2f},
             {0, edgeY + 0.62f, depth * 0.5f});

    // The reel on two arms over the platform; it turns while the header works.
    for (int side = -1; side <= 1; side += 2)
        AddBox(b.root, "ReelArm", {0.08f, 0.1f, 1.7f}, m.paint,
               {side * (halfWidth - 0.1f), kHitchY + 0.35f, 0.85f}, {-8, 0, 0});
    GameObject* reel = AddNode(b.root, "Reel", {0, kHitchY + 0.25f, 1.6f});
    AddCylinder(reel, "ReelShaft", 0.07f, halfWidth * 2.0f - 0.3f, m.dark, {0, 0, 0}, {0, 0, 90}, 10);
    for (int i = 0; i < 6; ++i) {
        const float a = i * 1.0472f;
        const Vector3 at{0, 0.55f * std::cos(a), 0.55f * std::sin(a)};
        AddBox(reel, "ReelBat", {halfWidth * 2.0f - 0.3f, 0.05f, 0.05f}, m.paint, at);
        for (float x : {-1.6f, 0.0f, 1.6f})
            AddBox(reel, "ReelSpoke", {0.03f, 0.55f, 0.03f}, m.dark, {x, at.y * 0.5f, at.z * 0.5f},
                   {a * 57.2958f, 0, 0});
    }
    AnimationNodes spin;
    spin._part.Reset(reel);
    spin.rotating = true;
    spin.rotSpeed = 90;
    spin.rotAxis = {1, 0, 0};
    b.ic->animationNodes.push_back(spin);

    AddHeaderStands(b, halfWidth, edgeY + 0.03f, depth);
    AddWorkArea(b, b.root, halfWidth, depth + 0.1f, 1.2f, edgeY, TerrainPaintType::Cultivator);
    b.root->AddComponent<HeaderHarvest>();
    return FinishImplement(b);
}

GameObject* BuildMaizeHeader() {
    constexpr float halfWidth = 1.6f, depth = 2.1f;
    constexpr float edgeY = kHitchY - kEdgeBelowHitch;
    ImplementBuild b = BeginImplement("MaizeHeader", VehicleType::MaizeCutter, TextKeys::maizeCutter, 1500,
                                      {0, 0.9f, 0.8f}, kHarvesterRed);
    const ImplementMaterials& m = b.materials;
    SetHeaderTuning(*b.ic, 60);
    b.ic->cropType = CropType::maize;

    AddFeederFrame(b);
    AddBox(b.root, "BackHousing", {halfWidth * 2.0f, 0.95f, 0.5f}, m.paint, {0, edgeY + 0.55f, 0.3f});
    AddCylinder(b.root, "CrossAuger", 0.22f, halfWidth * 2.0f - 0.2f, m.dark, {0, edgeY + 0.3f, 0.7f},
                {0, 0, 90}, 14);
    AddBox(b.root, "Floor", {halfWidth * 2.0f, 0.05f, 1.1f}, m.steel, {0, edgeY + 0.1f, 1.05f});
    AddSolid(b, nullptr, "HousingCollider", {halfWidth * 2.0f, 0.95f, 1.3f}, {0, edgeY + 0.62f, 0.7f});
    // Five snouts between and outside the four rows, and a gathering drum per row that turns at work.
    auto snoutPaint = b.materials.paint;
    for (int i = 0; i < 5; ++i) {
        const float x = -1.5f + i * 0.75f;
        GameObject* snout = AddNode(b.root, "Snout", {x, edgeY + 0.3f, 1.3f}, {12, 0, 0});
        AddBox(snout, "SnoutBody", {0.28f, 0.28f, 1.2f}, snoutPaint, {0, 0, 0.3f});
        AddBox(snout, "SnoutTip", {0.16f, 0.16f, 0.4f}, snoutPaint, {0, -0.04f, 1.05f}, {10, 0, 0});
    }
    for (int i = 0; i < 4; ++i) {
        const float x = -1.125f + i * 0.75f;
        GameObject* drum = AddNode(b.root, "GatheringDrum", {x, edgeY + 0.42f, 1.2f});
        AddCylinder(drum, "DrumBody", 0.3f, 0.18f, m.dark, {0, 0, 0}, {0, 0, 0}, 10);
        for (int k = 0; k < 4; ++k)
            AddBox(drum, "DrumFinger", {0.7f, 0.04f, 0.06f}, m.steel, {0, 0.05f, 0}, {0, k * 45.0f, 0});
        AnimationNodes spin;
        spin._part.Reset(drum);
        spin.rotating = true;
        spin.rotSpeed = i % 2 == 0 ? 120.0f : -120.0f;
        spin.rotAxis = {0, 1, 0};
        b.ic->animationNodes.push_back(spin);
    }

    AddHeaderStands(b, halfWidth, edgeY + 0.07f, 1.7f);
    AddWorkArea(b, b.root, halfWidth, depth + 0.2f, 1.2f, edgeY, TerrainPaintType::Cultivator);
    b.root->AddComponent<HeaderHarvest>();
    return FinishImplement(b);
}

} // namespace

const Template& GrainHeaderTemplate() {
    static const Template* t = Template::Register("GrainHeader", WithStaticParts(BuildGrainHeader));
    return *t;
}

const Template& MaizeHeaderTemplate() {
    static const Template* t = Template::Register("MaizeHeader", WithStaticParts(BuildMaizeHeader));
    return *t;
}

} // namespace farming
