// Design variants: the current design decides the nodes it lists, every other listed node takes the
// opposite of its last entry, and nodes no design lists are left as they are.
#include "VariantsFixture.h"

#include "game/configurations/DesignConfigurations.h"

#include <array>

using namespace engine;

namespace {

struct DesignVehicle {
    GameObject* root = nullptr;
    DesignConfigurations* designs = nullptr;
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    GameObject *unlistedShown = nullptr, *unlistedHidden = nullptr;

    std::array<bool, 3> Listed() const { return {a->activeSelf(), b->activeSelf(), c->activeSelf()}; }
};

// Three designs over three nodes:
//   design 0: a shown, b hidden
//   design 1: b shown, c shown
//   design 2: a hidden
// b is listed twice with opposite entries, so it tells apart "opposite of the last entry elsewhere" from
// "opposite of the first"; a's entries elsewhere are opposite too.
DesignVehicle MakeDesignVehicle(World& world, int startIndex) {
    DesignVehicle v;
    world.BeginBuild();
    v.root = GameObject::Create("vehicle");
    // Start each listed node in the state no design would leave it in, so a skipped node shows up.
    v.a = VariantsFixture::Node("a", v.root);
    v.b = VariantsFixture::Node("b", v.root);
    v.c = VariantsFixture::Node("c", v.root);
    v.unlistedShown = VariantsFixture::Node("unlistedShown", v.root, true);
    v.unlistedHidden = VariantsFixture::Node("unlistedHidden", v.root, false);
    v.designs = v.root->AddComponent<DesignConfigurations>();
    v.designs->designConfiguration = {
        {"text_designClassic", {{Handle(v.a), true}, {Handle(v.b), false}}},
        {"text_designCab", {{Handle(v.b), true}, {Handle(v.c), true}}},
        {"text_designPlain", {{Handle(v.a), false}}},
    };
    v.designs->currentDesignConfigurationIndex = startIndex;
    world.EndBuild(v.root);
    return v;
}

struct DesignCase {
    int index;
    std::array<bool, 3> shown; // a, b, c
};

const DesignCase kDesignCases[] = {
    {0, {true, false, false}},  // c: only in design 1, shown there -> hidden
    {1, {true, true, true}},    // a: last entry elsewhere is design 2's "hidden" -> shown
    {2, {false, false, false}}, // b: last entry elsewhere is design 1's "shown" -> hidden
};

} // namespace

TEST_F(VariantsFixture, SelectingADesignSetsExactlyTheListedNodes) {
    DesignVehicle v = MakeDesignVehicle(*world, 0);
    Step();
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE("design " + std::to_string(c.index));
        v.designs->SetCurrentDesignConfigurationIndex(c.index);
        EXPECT_EQ(v.Listed(), c.shown);
        EXPECT_TRUE(v.unlistedShown->activeSelf());
        EXPECT_FALSE(v.unlistedHidden->activeSelf());
    }
}

TEST_F(VariantsFixture, TheStoredDesignIsAppliedBeforeTheFirstFrame) {
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE("stored design " + std::to_string(c.index));
        DesignVehicle v = MakeDesignVehicle(*world, c.index);
        Step();
        EXPECT_EQ(v.Listed(), c.shown);
        EXPECT_TRUE(v.unlistedShown->activeSelf());
        EXPECT_FALSE(v.unlistedHidden->activeSelf());
        Destroy(v.root);
        Step();
    }
}

TEST_F(VariantsFixture, TheResultDependsOnlyOnTheCurrentDesignNotOnTheWayThere) {
    // Every path into design 2 ends the same, whatever was shown before.
    for (int from : {0, 1, 2}) {
        SCOPED_TRACE("from design " + std::to_string(from));
        DesignVehicle v = MakeDesignVehicle(*world, from);
        Step();
        v.designs->SetCurrentDesignConfigurationIndex(from + 1); // forward, wrapping from 2 to 0
        v.designs->SetCurrentDesignConfigurationIndex(2);
        EXPECT_EQ(v.Listed(), kDesignCases[2].shown);
        Destroy(v.root);
        Step();
    }
}

TEST_F(VariantsFixture, ADestroyedDesignNodeIsSkipped) {
    DesignVehicle v = MakeDesignVehicle(*world, 0);
    Step();
    Destroy(v.b);
    Step(); // destruction lands at the end of the frame; the handle reads as null from then on
    v.designs->SetCurrentDesignConfigurationIndex(1);
    EXPECT_TRUE(v.a->activeSelf());
    EXPECT_TRUE(v.c->activeSelf());
}
