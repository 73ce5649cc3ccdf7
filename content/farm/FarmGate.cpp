#include "content/farm/FarmGate.h"

#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/StaticParts.h"

#include "game/equipment/GateController.h"
#include "game/specializations/ObjectTags.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"

#include <cmath>
#include <string>

using namespace engine;

namespace farming {

namespace {

constexpr float kLeafWidth = kLaneHalfWidth; // each leaf closes half the lane
constexpr float kLeafHeight = 1.5f;
constexpr float kLeafBottom = 0.12f; // clear of the ground it slides over
constexpr float kBar = 0.08f;
constexpr float kSlide = kLeafWidth + 0.25f; // fully out of the lane, past the fence end post
// The leaves move in their own plane; the posts stand just behind it on the lane side.
constexpr float kPostX = -0.2f;

// One leaf: a framed panel with a brace, its collider the whole panel. Built around its own centre.
GameObject* Leaf(GameObject* gate, const char* name, float centreZ, const std::shared_ptr<Material>& paint) {
    GameObject* leaf = AddNode(gate, name, {0, 0, centreZ});
    const float mid = kLeafBottom + kLeafHeight * 0.5f;
    for (float y : {kLeafBottom + kBar * 0.5f, mid, kLeafBottom + kLeafHeight - kBar * 0.5f})
        AddBox(leaf, "GateRail", {kBar, kBar, kLeafWidth}, paint, {0, y, 0});
    for (float z : {-0.5f * (kLeafWidth - kBar), 0.5f * (kLeafWidth - kBar)})
        AddBox(leaf, "GateStile", {kBar, kLeafHeight, kBar}, paint, {0, mid, z});
    for (float z : {-kLeafWidth / 6.0f, kLeafWidth / 6.0f})
        AddBox(leaf, "GatePale", {kBar * 0.6f, kLeafHeight, kBar * 0.6f}, paint, {0, mid, z});
    // The brace from the bottom of one stile to the top of the other.
    const float rise = kLeafHeight - kBar, run = kLeafWidth - kBar;
    const float angle = std::atan2(rise, run) * 57.29578f;
    AddBox(leaf, "GateBrace", {kBar * 0.7f, kBar * 0.7f, std::sqrt(rise * rise + run * run)}, paint,
           {0, mid, 0}, {-angle, 0, 0});
    auto* box = leaf->AddComponent<BoxCollider>();
    box->SetSize({0.15f, kLeafHeight, kLeafWidth});
    box->SetCenter({0, mid, 0});
    return leaf;
}

void Post(GameObject* gate, float z, const std::shared_ptr<Material>& wood) {
    GameObject* post = AddBox(gate, "GatePost", {0.22f, kLeafHeight + 0.35f, 0.22f}, wood,
                              {kPostX, (kLeafHeight + 0.35f) * 0.5f, z});
    post->AddComponent<BoxCollider>()->SetSize({0.22f, kLeafHeight + 0.35f, 0.22f});
}

} // namespace

void BuildFarmGate() {
    const float ground = FarmGroundHeight(kFarmGateX, 0.0f);
    GameObject* gate = AddNode(nullptr, "FarmGate", {kFarmGateX, ground, 0});
    auto paint = PaintMaterial("GatePaint", {0.16f, 0.36f, 0.22f, 1}, 0.35f);
    auto wood = PlainMaterial("GatePostWood", {0.42f, 0.3f, 0.19f, 1}, 0.1f);

    // North leaf first: the slower one, so the first leaf's time (which ends the motion) lets both
    // open fully.
    const float closedZ = 0.5f * kLeafWidth + 0.03f;
    GameObject* north = Leaf(gate, "GateLeafNorth", closedZ, paint);
    GameObject* south = Leaf(gate, "GateLeafSouth", -closedZ, paint);
    // At the lane's edges, where the leaves close against the fence, and where they rest open.
    for (float z : {kLaneHalfWidth + 0.15f, -(kLaneHalfWidth + 0.15f), kLaneHalfWidth + kSlide + 0.05f,
                    -(kLaneHalfWidth + kSlide + 0.05f)})
        Post(gate, z, wood);

    GameObject* volume = AddNode(gate, "FarmGateTrigger", {0.5f * (kGateReachField - kGateReachLane), 0, 0});
    // The vehicle cameras' collision triggers pass through it: it is no wall to pull a camera in for.
    volume->SetTag(ObjectTags::ignoreCollision);
    volume->SetLayer(Layers::Trigger);
    auto* trigger = volume->AddComponent<BoxCollider>();
    trigger->SetSize({kGateReachLane + kGateReachField, 5.0f, 2.0f * kLaneHalfWidth + 2.0f});
    trigger->SetCenter({0, 2.0f, 0});
    trigger->SetIsTrigger(true);

    auto* controller = volume->AddComponent<GateController>();
    const Vector3 northClosed = north->localPosition(), southClosed = south->localPosition();
    controller->gates.emplace_back(north, northClosed, northClosed + Vector3{0, 0, kSlide}, Vector3{0, 0, 0},
                                   Vector3{0, 0, 0}, 2.5f);
    controller->gates.emplace_back(south, southClosed, southClosed - Vector3{0, 0, kSlide}, Vector3{0, 0, 0},
                                   Vector3{0, 0, 0}, 2.0f);
    FinishStaticParts(gate);
}

} // namespace farming
