// The baler and its bales: a big square baler on the drawbar that picks up the swaths under its pick-up
// and drops a bale behind it for every chamber full; the bale itself; and the bale trailer's loading
// deck.
#include "content/implements/BaleParts.h"
#include "content/implements/ImplementParts.h"
#include "content/implements/ImplementTemplates.h"
#include "content/vehicles/StaticParts.h"

#include "content/common/LowPolyMeshes.h"

#include "game/fields/Bale.h"
#include "game/fields/BaleLoader.h"
#include "game/fields/BalerPickup.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

#include <memory>
#include <string>

using namespace engine;

namespace farming {

namespace {

// The drawbar eye's height, as the farm's trailers have it: between the two tractors' drawbars.
constexpr float kEyeY = 0.46f;
constexpr float kBaleMass = 350.0f;

std::shared_ptr<Material> StrawMaterial() {
    return PlainMaterial("Straw", {0.86f, 0.74f, 0.42f, 1}, 0.05f);
}

// A bale's look under `parent`, its bottom at the parent's origin: the straw block and the twines
// that run along it over the top, the ends and the bottom.
void AddBaleLook(GameObject* parent) {
    const Vector3 s = kBaleSize;
    AddBox(parent, "BaleStraw", s, StrawMaterial(), {0, s.y * 0.5f, 0});
    auto twine = PlainMaterial("BaleTwine", {0.93f, 0.9f, 0.78f, 1}, 0.1f);
    for (float x : {-0.42f, -0.14f, 0.14f, 0.42f}) {
        AddBox(parent, "Twine", {0.025f, 0.012f, s.z + 0.01f}, twine, {x, s.y + 0.003f, 0});
        for (float end : {-1.0f, 1.0f})
            AddBox(parent, "Twine", {0.025f, s.y + 0.01f, 0.012f}, twine,
                   {x, s.y * 0.5f, end * (s.z * 0.5f + 0.003f)});
    }
}

GameObject* BuildBale() {
    GameObject* root = GameObject::Create("Bale");
    root->SetLayer(Layers::Bale);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(kBaleMass);
    // Straw on stubble: a bale pushed slides a little and stops, it does not skate.
    body->SetDrag(0.2f);
    body->SetAngularDrag(0.8f);
    auto* box = root->AddComponent<BoxCollider>();
    box->SetSize(kBaleSize);
    box->SetCenter({0, kBaleSize.y * 0.5f, 0});
    box->SetFriction(0.8f);
    root->AddComponent<Bale>()->straw = kStrawPerBale;
    AddBaleLook(root);
    return root;
}

// A single tongue from the front of the baler to the eye, the eye tagged "trailerLow" as the seeder's,
// and a jack under it that folds up once the baler is hitched.
void AddTongue(ImplementBuild& b, float frontZ, float frontY, float eyeZ) {
    const ImplementMaterials& m = b.materials;
    const Vector3 from{0, frontY, frontZ}, eye{0, kEyeY, eyeZ};
    GameObject* tongue = AddNode(b.root, "Tongue", (from + eye) * 0.5f);
    tongue->transform()->LookAt(eye);
    AddBox(tongue, "TongueBeam", {0.16f, 0.16f, Vector3::Distance(from, eye)}, m.paint, {0, 0, 0});
    AddBox(b.root, "DrawbarEye", {0.12f, 0.06f, 0.2f}, m.dark, eye + Vector3{0, 0, -0.05f});
    AddSolid(b, nullptr, "TongueCollider", {0.3f, 0.15f, 0.5f}, eye + Vector3{0, 0.02f, -0.45f});
    AddHitchPoint(b, ObjectTags::trailerLow, eye);
    AddSupportLeg(b, "Jack", {0, kEyeY - 0.08f, eyeZ - 0.5f}, 0.3f);
}

GameObject* BuildBaler() {
    // The chamber on a tandem axle, the pick-up under its front, the tongue reaching forward to the
    // tractor, the chute behind.
    constexpr float halfW = 1.15f, bodyBottom = 0.75f, bodyTop = 2.35f;
    constexpr float bodyFront = 1.1f, bodyRear = -3.2f;
    constexpr float axleZ = -1.8f, wheelRadius = 0.45f, axleSpread = 0.5f;
    ImplementBuild b = BeginImplement("Baler", VehicleType::Baler, TextKeys::baler, 2800, {0, 1.2f, axleZ},
                                      {0.12f, 0.36f, 0.62f, 1});
    const ImplementMaterials& m = b.materials;
    ImplementController& ic = *b.ic;
    ic.minHeight = 0.0f; // a trailed implement's arms never move: any window will do
    ic.maxHeight = 1.0f;
    ic.maxWorkMagnitude = 3.0f;
    ic.requiredHP = 35;
    // The chamber: one bale's straw.
    ic.fillUnitCapacity = kStrawPerBale;

    const float bodyMidZ = (bodyFront + bodyRear) * 0.5f, bodyLength = bodyFront - bodyRear;
    const float bodyMidY = (bodyBottom + bodyTop) * 0.5f, bodyHeight = bodyTop - bodyBottom;
    AddBox(b.root, "Chamber", {halfW * 2.0f, bodyHeight, bodyLength}, m.paint, {0, bodyMidY, bodyMidZ});
    AddBox(b.root, "ChamberLid", {halfW * 2.0f + 0.06f, 0.06f, bodyLength + 0.06f}, m.dark,
           {0, bodyTop + 0.03f, bodyMidZ});
    for (int side = -1; side <= 1; side += 2) {
        AddBox(b.root, "SideShield", {0.04f, bodyHeight - 0.3f, bodyLength - 0.6f}, m.dark,
               {side * (halfW + 0.02f), bodyMidY + 0.05f, bodyMidZ - 0.1f});
        AddBox(b.root, "Mudguard", {0.45f, 0.05f, 2.0f * (wheelRadius + axleSpread) + 0.1f}, m.dark,
               {side * (halfW + 0.25f), 2.0f * wheelRadius + 0.08f, axleZ});
    }
    // The flywheel and the knotters on top at the front.
    AddCylinder(b.root, "Flywheel", 0.55f, 0.12f, m.steel,
                {halfW + 0.08f, bodyTop - 0.45f, bodyFront - 0.55f}, {0, 0, 90}, 20);
    AddBox(b.root, "KnotterCover", {halfW * 2.0f - 0.2f, 0.35f, 0.9f}, m.paint, {0, bodyTop + 0.2f, -0.4f});
    AddSolid(b, nullptr, "ChamberCollider", {halfW * 2.0f, bodyHeight, bodyLength}, {0, bodyMidY, bodyMidZ});

    // The pick-up: a tined drum under the front, lowered towards the stubble while the baler works.
    GameObject* pickup = AddNode(b.root, "Pickup", {0, 0.45f, bodyFront - 0.2f});
    AddCylinder(pickup, "PickupDrum", 0.22f, halfW * 2.0f - 0.1f, m.dark, {0, 0, 0}, {0, 0, 90}, 12);
    for (int i = 0; i < 9; ++i)
        AddBox(pickup, "PickupTine", {0.02f, 0.3f, 0.02f}, m.steel, {-1.0f + i * 0.25f, -0.12f, 0.12f},
               {-40, 0, 0});
    AddBox(pickup, "PickupGuard", {halfW * 2.0f - 0.1f, 0.04f, 0.5f}, m.paint, {0, 0.25f, 0.15f},
           {-20, 0, 0});
    AddClip(b, WellKnownNames::loweringAnimation, pickup, {0, 0.3f, bodyFront - 0.2f}, {0, 0, 0}, 0.8f);
    AddWorkArea(b, pickup, 1.1f, 0.5f, -0.4f, -0.15f, TerrainPaintType::Plow);

    // The chute: a sloping plate the bale slides off behind the chamber.
    AddBox(b.root, "BaleChute", {halfW * 2.0f - 0.3f, 0.05f, 1.2f}, m.dark,
           {0, bodyBottom - 0.2f, bodyRear - 0.55f}, {-18, 0, 0});
    GameObject* drop = AddNode(b.root, "BaleDrop", {0, 0, bodyRear - 1.2f - kBaleSize.z * 0.5f});

    for (float dz : {-axleSpread, axleSpread}) {
        const std::string axle = dz < 0 ? "R" : "F";
        AddImplementWheel(b, axle + "L", {-(halfW + 0.25f), 0, axleZ + dz}, wheelRadius, 0.4f, 2800 * 0.25f);
        AddImplementWheel(b, axle + "R", {halfW + 0.25f, 0, axleZ + dz}, wheelRadius, 0.4f, 2800 * 0.25f);
        AddCylinder(b.root, "Axle", 0.07f, halfW * 2.0f + 0.5f, m.dark, {0, wheelRadius, axleZ + dz},
                    {0, 0, 90}, 10);
    }
    AddTongue(b, bodyFront, 1.0f, bodyFront + 2.3f);

    auto* pickupUnit = b.root->AddComponent<BalerPickup>();
    pickupUnit->baleTemplate = &BaleTemplate();
    pickupUnit->baleDrop.Reset(drop);
    pickupUnit->baleSpacing = kBaleSize.z + 0.2f;
    return FinishImplement(b);
}

} // namespace

void AddBaleDeck(ImplementBuild& b, float deckTopY, float deckRear, float deckLength, float halfWidth) {
    ImplementController& ic = *b.ic;
    ic.CanWork = true;
    auto* loader = b.root->AddComponent<BaleLoader>();
    GameObject* deck = AddNode(b.root, "BaleDeck", {0, deckTopY, 0});
    const float gap = (deckLength - 2.0f * kBaleSize.z) / 3.0f;
    for (int layer = 0; layer < 2; ++layer)
        for (int along = 0; along < 2; ++along)
            for (int across = -1; across <= 1; across += 2) {
                const float z = deckRear + gap + kBaleSize.z * 0.5f + along * (kBaleSize.z + gap);
                GameObject* slot = AddNode(deck, "BalePlace",
                                           {across * (kBaleSize.x * 0.5f + 0.01f), layer * kBaleSize.y, z});
                AddBaleLook(slot);
                slot->SetActive(false);
                loader->slots.emplace_back(slot);
            }
    ic.fillUnitCapacity = static_cast<float>(loader->slots.size());
    // From the ground under the deck to above it, a bale's width and a half beside it, half a bale
    // behind it and in front of it.
    constexpr float kBeside = 1.8f;
    const float front = deckRear + deckLength + kBaleSize.z * 0.25f;
    const float rear = deckRear - kBaleSize.z * 0.5f;
    loader->reachCentre = {0, 0.5f, (front + rear) * 0.5f};
    loader->reachHalfSize = {halfWidth + kBeside, 1.5f, (front - rear) * 0.5f};
}

const Template& BaleTemplate() {
    static const Template* t = Template::Register("Bale", WithStaticParts(BuildBale));
    return *t;
}

const Template& BalerTemplate() {
    static const Template* t = Template::Register("Baler", WithStaticParts(BuildBaler));
    return *t;
}

} // namespace farming
