#pragma once
// A baler's pick-up and chamber. At every step of the baler's work pass the pick-up lifts the swaths
// lying under its work area (the even cells of the swath grid that the area covers, chosen as the
// paint would choose its texels), and the straw goes into the chamber: the implement's fill unit,
// whose capacity is one bale's straw and which the HUD's load bar shows. Each time the chamber holds a
// bale's worth, a bale of exactly that straw drops onto the ground behind the baler and what is left
// stays in the chamber for the next one. The baler marks nothing on the ground.
#include "game/fields/WorkStepListener.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {
class GameObject;
class Template;
} // namespace engine

class TerrainBulkExpansion;

class BalerPickup : public WorkStepListener {
public:
    // Chamber straw that short of a bale's worth still makes one: shares of a swath added up in floats
    // (ten tenths) come to a hair under the whole.
    static constexpr float kFullTolerance = 1e-3f;

    const engine::Template* baleTemplate = nullptr; // template: what a full chamber is pressed into
    engine::Handle<engine::GameObject> baleDrop; // template: where a bale leaves the chute, behind the baler
    float baleSpacing = 2.6f; // template: metres between bales dropped in one step, back along the baler
    int64_t balesMade = 0;    // bales dropped since the scene started

    bool OnWorkStep(ImplementController& implement, const WorkArea& area) override;

    // Straw into the chamber of `implement` (its fill unit; capacity one bale's straw): drops a bale for
    // every bale's worth and keeps the rest in the chamber. Returns the bales dropped.
    int Gather(ImplementController& implement, float straw);

    // What pressing does to a chamber: `bales` made of the chamber's straw plus `straw`, `left` staying
    // in it. No bale without a positive bale's worth.
    struct Pressed {
        int bales = 0;
        float left = 0.0f;
    };
    static Pressed Press(float chamber, float straw, float perBale);

    // The swath grid of the scene's field terrain, or null.
    static TerrainBulkExpansion* FieldSwaths();

private:
    // A bale of `straw` on the ground at the drop point, `back` metres further behind the baler.
    void DropBale(const ImplementController& implement, float straw, float back);
};
