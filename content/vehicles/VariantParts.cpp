/*
 * Picks out the renderers that wear a body paint, attaches colour and design choices to a root,
 * and builds the extra parts such designs can switch. The list from PaintedRenderers fits
 * AddColourVariants, as does the palette from ImplementColours, and the node returned by
 * AddWarningBoards or AddCabLamps can go to AddOptionalPartDesigns as its part. Painted parts have
 * to exist before they are collected or measured, since both work on the hierarchy as it stands at
 * the call.
 */
#include "content/vehicles/VariantParts.h"

#include "content/common/LowPolyMeshes.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace farming {

std::vector<Handle<MeshRenderer>> PaintedRenderers(GameObject* root, const std::shared_ptr<Material>& paint) {
    std::vector<Handle<MeshRenderer>> found;
    // Materials are matched by pointer, so a renderer with a different material object of the same
    // colour is left out.
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
        if (r->sharedMaterial() == paint.get()) found.emplace_back(r);
    return found;
}

BaseColorConfiguration* AddColourVariants(GameObject* root, std::vector<Handle<MeshRenderer>> renderers,
                                          std::vector<Vector4> colours, int start) {
    auto* c = root->AddComponent<BaseColorConfiguration>();
    c->materials = std::move(renderers);
    c->parameter = "_Color";
    c->color = std::move(colours);
    // Counts from 0 into the colours given above.
    c->currentColorConfigurationIndex = start;
    return c;
}

DesignConfigurations* AddOptionalPartDesigns(GameObject* root, GameObject* part, std::string_view key) {
    auto* d = root->AddComponent<DesignConfigurations>();
    // Both designs list the part, so each states outright whether it shows; named in one alone, it
    // would have no entry to undo it when the other is chosen.
    d->designConfiguration = {{std::string(TextKeys::designStandard), {{Handle<GameObject>(part), false}}},
                              {std::string(key), {{Handle<GameObject>(part), true}}}};
    return d;
}

GameObject* AddWarningBoards(GameObject* root, const std::shared_ptr<Material>& paint) {
    // The body's extent as built; the root stands at the origin while its template builds.
    Bounds body;
    // The first box replaces the default one instead of growing it, so the default's own extent
    // never enters the measurement.
    bool any = false;
    for (const Handle<MeshRenderer>& h : PaintedRenderers(root, paint)) {
        const MeshRenderer* r = h.get();
        if (!r || !r->GetComponent<MeshFilter>()) continue;
        const Bounds b = r->worldBounds();
        if (any) {
            body.Encapsulate(b);
        } else {
            body = b;
            any = true;
        }
    }
    const Vector3 mn = any ? body.min() : Vector3{-0.5f, 0.3f, -0.5f};
    const Vector3 mx = any ? body.max() : Vector3{0.5f, 0.8f, 0.5f};
    // The wider side counts for both, keeping the boards symmetric: x from -1.2 to 1.0 gives 1.2,
    // centres at 0.99 either side and outer edges at 1.2.
    const float halfWidth = std::max(std::fabs(mn.x), std::fabs(mx.x));
    const float y = std::max(0.5f, (mn.y + mx.y) * 0.5f);
    auto white = PlainMaterial("WarningWhite", {0.95f, 0.95f, 0.93f, 1}, 0.3f);
    auto red = PlainMaterial("WarningRed", {0.85f, 0.08f, 0.06f, 1}, 0.3f);
    auto amber = LampMaterial("WarningAmber", {1.0f, 0.6f, 0.05f, 1});
    auto dark = PlainMaterial("DarkMetal", {0.16f, 0.16f, 0.17f, 1}, 0.35f);
    GameObject* boards = AddNode(root, "WarningBoards", {0, 0, 0});
    constexpr float kBoard = 0.42f;
    for (int side = -1; side <= 1; side += 2) {
        GameObject* board =
            AddNode(boards, "WarningBoard", {side * (halfWidth - kBoard * 0.5f), y, mn.z - 0.06f});
        AddBox(board, "BoardPlate", {kBoard, kBoard, 0.02f}, white, {0, 0, 0});
        // Stripes slanting down towards the middle, as road signs for wide machines have them.
        for (float offset : {-0.12f, 0.12f})
            AddBox(board, "BoardStripe", {0.09f, kBoard * 1.2f, 0.01f}, red, {offset, 0, -0.012f},
                   {0, 0, side * 45.0f});
        // Runs from the plate's front face to 0.07 inside the body's rearmost z, bridging the gap
        // behind the body.
        AddBox(board, "BoardBracket", {0.05f, 0.05f, 0.12f}, dark, {0, 0, 0.07f});
        AddCylinder(board, "BoardLamp", 0.05f, 0.08f, amber, {0, kBoard * 0.5f + 0.04f, 0}, {0, 0, 0}, 10);
    }
    return boards;
}

GameObject* AddCabLamps(GameObject* cab, Vector3 roofCentre, float halfWidth) {
    auto amber = LampMaterial("BeaconAmber", {1.0f, 0.55f, 0.05f, 1});
    auto lens = LampMaterial("WorkLampLens", {0.95f, 0.95f, 0.85f, 1});
    auto black = PlainMaterial("BlackPlastic", {0.05f, 0.05f, 0.05f, 1}, 0.3f);
    GameObject* lamps = AddNode(cab, "CabLamps", roofCentre);
    AddCylinder(lamps, "BeaconBase", 0.09f, 0.05f, black, {0, 0.025f, 0}, {0, 0, 0}, 12);
    AddCylinder(lamps, "Beacon", 0.075f, 0.16f, amber, {0, 0.13f, 0}, {0, 0, 0}, 12);
    AddBox(lamps, "LampBar", {halfWidth * 1.6f, 0.05f, 0.08f}, black, {0, 0.03f, 0.15f});
    for (int side = -1; side <= 1; side += 2) {
        AddBox(lamps, "ExtraWorkLamp", {0.16f, 0.12f, 0.08f}, black,
               {side * halfWidth * 0.65f, 0.11f, 0.17f});
        // The housing's front face lies at z 0.21, and the lens, centred at 0.215 and 0.01 thick,
        // sits right on it.
        AddBox(lamps, "ExtraWorkLampLens", {0.13f, 0.09f, 0.01f}, lens,
               {side * halfWidth * 0.65f, 0.11f, 0.215f});
    }
    return lamps;
}

std::vector<Vector4> ImplementColours(Vector4 own) {
    // The farm's paints; the first two that differ plainly from the body's own follow it.
    const Vector4 paints[] = {{0.12f, 0.28f, 0.62f, 1},
                              {0.78f, 0.1f, 0.07f, 1},
                              {0.92f, 0.66f, 0.08f, 1},
                              {0.13f, 0.42f, 0.15f, 1}};
    std::vector<Vector4> colours{own};
    for (const Vector4& p : paints) {
        // Squared RGB distance, alpha ignored. For the red own colour, blue passes, red itself
        // gives 0 and is skipped, amber passes at about 0.33, and green is refused because the
        // list already holds three.
        const float dr = p.x - own.x, dg = p.y - own.y, db = p.z - own.z;
        if (colours.size() < 3 && dr * dr + dg * dg + db * db > 0.1f) colours.push_back(p);
    }
    return colours;
}

} // namespace farming
