/*
 * Builds the farm's two selling places as separate object trees and hands back each root. Both
 * builders place the root at the centre of the delivery area, so every later offset counts from
 * there. MarkArea then adds the painted frame, the trigger volume and the SellPoint that says
 * which goods are taken, and the builder adds its own scenery and a sign in the same colour. Parts
 * are grouped under child nodes, and FinishStaticParts is called on a group only after its last
 * box is in.
 */
#include "content/farm/FarmSellPoints.h"

#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/StaticParts.h"

#include "game/fields/SellPoint.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"

#include <initializer_list>
#include <string>
#include <string_view>

using namespace engine;

namespace farming {

namespace {

// The volume's centre is put at half this height minus 1, here y = 2, so it reaches from 1 below
// the root's level to 5 above it.
constexpr float kAreaHeight = 6.0f;

// The white frame on the gravel, the trigger and the SellPoint of an area `size` across and along.
SellPoint* MarkArea(GameObject* root, Vector3 size, std::string_view nameKey,
                    std::initializer_list<SaleGood> takes, Color mark) {
    auto paint = PlainMaterial("BayPaint", {0.93f, 0.93f, 0.88f, 1}, 0.1f);
    GameObject* lines = AddNode(root, "SellArea", {0, 0.02f, 0});
    constexpr float kLine = 0.2f, kThin = 0.02f;
    // The strips are centred on the area's edges, so half their width, 0.1, lies outside the
    // trigger.
    AddBox(lines, "AreaLine", {size.x, kThin, kLine}, paint, {0, 0, size.z * 0.5f});
    AddBox(lines, "AreaLine", {size.x, kThin, kLine}, paint, {0, 0, -size.z * 0.5f});
    AddBox(lines, "AreaLine", {kLine, kThin, size.z}, paint, {size.x * 0.5f, 0, 0});
    AddBox(lines, "AreaLine", {kLine, kThin, size.z}, paint, {-size.x * 0.5f, 0, 0});
    // A band of the point's colour across the middle tells one area from another.
    AddBox(lines, "AreaMark", {size.x - 1.0f, kThin, 0.6f}, PlainMaterial("SellMark", mark, 0.1f), {0, 0, 0});
    FinishStaticParts(lines);

    GameObject* volume = AddNode(root, "SellTrigger", {0, kAreaHeight * 0.5f - 1.0f, 0});
    volume->SetLayer(Layers::Trigger);
    auto* trigger = volume->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({size.x, kAreaHeight, size.z});
    auto* point = root->AddComponent<SellPoint>();
    point->takes = takes;
    point->nameKey = std::string(nameKey);
    // Repeats the trigger's box in the root's frame, because the SellPoint sits on the root and
    // the collider on a child. Change position or size in both places, or the two areas drift
    // apart.
    point->areaCentre = {0, kAreaHeight * 0.5f - 1.0f, 0};
    point->areaHalfSize = {size.x * 0.5f, kAreaHeight * 0.5f, size.z * 0.5f};
    return point;
}

// A sign on two posts at `at` (in the root's frame), its board in the point's colour.
void Sign(GameObject* root, Vector3 at, Color board) {
    auto post = PlainMaterial("SignPost", {0.3f, 0.3f, 0.32f, 1}, 0.4f);
    GameObject* sign = AddNode(root, "SellSign", at);
    for (float x : {-0.9f, 0.9f})
        AddBox(sign, "SignPost", {0.1f, 2.4f, 0.1f}, post, {x, 1.2f, 0});
    AddBox(sign, "SignBoard", {2.2f, 1.0f, 0.08f}, PlainMaterial("SignBoard", board, 0.2f), {0, 2.0f, 0});
    // Slightly deeper than the board (0.09 against 0.08), so it stands out on both faces instead
    // of vanishing inside.
    AddBox(sign, "SignStripe", {2.0f, 0.12f, 0.09f},
           PlainMaterial("SignStripe", {0.95f, 0.95f, 0.9f, 1}, 0.2f), {0, 2.0f, 0});
    FinishStaticParts(sign);
}

} // namespace

GameObject* BuildGrainSilo() {
    const Vector3 size = kGrainSiloAreaSize;
    GameObject* root = AddNode(nullptr, "GrainSilo", kGrainSiloAreaAt);
    const Color gold{0.86f, 0.66f, 0.16f, 1};
    MarkArea(root, size, TextKeys::grainSilo, {SaleGood::wheat, SaleGood::barley, SaleGood::maize}, gold);
    // The intake pit under the grate at the silos' end of the bay, and the elevator up to the silos.
    auto steel = PlainMaterial("GrateSteel", {0.35f, 0.36f, 0.38f, 1}, 0.5f);
    GameObject* pit = AddNode(root, "IntakePit", {0, 0.03f, -size.z * 0.5f + 1.6f});
    AddBox(pit, "PitGrate", {3.2f, 0.03f, 1.8f}, steel, {0, 0, 0});
    // Nine bars 0.375 apart run from -1.5 to 1.5, leaving 0.1 to each end of the 3.2 wide grate.
    for (int i = 0; i < 9; ++i)
        AddBox(pit, "GrateBar", {0.05f, 0.04f, 1.8f}, PlainMaterial("GrateBar", {0.2f, 0.2f, 0.22f, 1}, 0.5f),
               {-1.5f + i * 0.375f, 0.01f, 0});
    FinishStaticParts(pit);
    Sign(root, {size.x * 0.5f + 0.8f, 0, -size.z * 0.5f + 0.5f}, gold);
    return root;
}

GameObject* BuildSilageBunker() {
    const Vector3 size = kSilageBunkerAreaSize;
    GameObject* root = AddNode(nullptr, "SilageBunker", kSilageBunkerAreaAt);
    const Color green{0.3f, 0.55f, 0.2f, 1};
    MarkArea(root, size, TextKeys::silageBunker, {SaleGood::silage, SaleGood::sugarBeet}, green);
    // Three walls, open to the yard in the east.
    auto concrete = PlainMaterial("BunkerConcrete", {0.6f, 0.6f, 0.57f, 1}, 0.15f);
    GameObject* walls = AddNode(root, "BunkerWalls", {0, 0, 0});
    constexpr float kWall = 0.4f, kWallHeight = 2.2f;
    // The back wall's centre line: its inner face stands 0.3 outside the area, exactly where the
    // side walls end, as they are 0.6 longer than the area. Its own extra 1.4 is twice the gap
    // plus kWall, 2 * (0.3 + 0.4), so it closes both outer corners; a new wall thickness needs
    // that figure changed too.
    const float x0 = -size.x * 0.5f - kWall * 0.5f - 0.3f;
    for (int side = -1; side <= 1; side += 2) {
        const Vector3 at{0, kWallHeight * 0.5f, side * (size.z * 0.5f + kWall * 0.5f + 0.3f)};
        AddBox(walls, "BunkerWall", {size.x + 0.6f, kWallHeight, kWall}, concrete, at);
        auto* solid = walls->AddComponent<BoxCollider>();
        solid->SetSize({size.x + 0.6f, kWallHeight, kWall});
        // The walls share one node at the root's origin, so each collider needs its wall's offset
        // as its centre.
        solid->SetCenter(at);
    }
    AddBox(walls, "BunkerBack", {kWall, kWallHeight, size.z + 1.4f}, concrete, {x0, kWallHeight * 0.5f, 0});
    auto* back = walls->AddComponent<BoxCollider>();
    back->SetSize({kWall, kWallHeight, size.z + 1.4f});
    back->SetCenter({x0, kWallHeight * 0.5f, 0});
    FinishStaticParts(walls);
    // The side wall's outer face is 0.7 beyond the area's edge, so at 1.2 the sign stands clear
    // behind it.
    Sign(root, {size.x * 0.5f + 1.0f, 0, size.z * 0.5f + 1.2f}, green);
    return root;
}

} // namespace farming
