// Every machine template merges its static parts at load: built with and without the merge, a machine
// draws the same triangles over the same extent with a fraction of the renderers, what the game holds
// (wheels, steering wheel, lamps, the colour list) still draws, and a new colour still reaches every part in
// the paint.
#include "content/implements/ImplementTemplates.h"
#include "content/vehicles/CrawlerTractorTemplate.h"
#include "content/vehicles/HarvesterTemplates.h"
#include "content/vehicles/StaticParts.h"
#include "content/vehicles/TractorTemplates.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One row of the parameterised suite. The template is held as a function, not a reference, so
// listing the rows at static initialisation takes only addresses; a template is fetched when a
// test calls get.
struct TemplateCase {
    const char* name;
    const Template& (*get)();
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

// What one machine draws, reduced to figures that can be compared between two builds of the same
// template.
struct Look {
    int renderers = 0; // enabled and shown
    int64_t triangles = 0;
    int casters = 0; // renderers drawn into the shadow map
    Bounds extent;
};

// Walks the renderers under one root only, so other machines in the same world do not count. A
// renderer that is disabled, hidden or without a mesh adds nothing; with none left, the extent
// stays a default Bounds.
Look LookOf(GameObject* root) {
    Look l;
    bool first = true;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(false)) {
        const MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!r->enabled() || !r->visible || !f || !f->mesh) continue;
        // Counted before the shadows-only check: such a renderer costs a shadow draw, but adds no
        // visible renderer, triangle or extent.
        if (r->castShadows) ++l.casters;
        if (r->shadowsOnly) continue;
        ++l.renderers;
        // Three indices make a triangle, so a mesh of 36 indices adds 12.
        l.triangles += f->mesh->indexCount() / 3;
        const Bounds b = r->worldBounds();
        // The first box is taken as it is, because growing a default Bounds would mix its own
        // initial box into the extent.
        if (first)
            l.extent = b;
        else
            l.extent.Encapsulate(b);
        first = false;
    }
    return l;
}

// The physics and the driver are both built on the world, so the world is declared first. Members
// are destroyed in reverse order, so it also outlives them.
class StaticParts : public ::testing::TestWithParam<TemplateCase> {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 1.0f / 60.0f};
    // The merge switch is static and shared by the whole test process, so it is put back to true
    // whatever state a test ended in.
    void TearDown() override { farming::StaticPartsSettings::merge = true; }
    // The switch is set before the template is fetched and instantiated, and goes back to true
    // straight after, so the choice covers this one machine.
    GameObject* Build(bool merge, Vector3 at) {
        farming::StaticPartsSettings::merge = merge;
        GameObject* root = Instantiate(GetParam().get(), at);
        farming::StaticPartsSettings::merge = true;
        return root;
    }
};

TEST_P(StaticParts, AMergedMachineDrawsTheSameTrianglesOverTheSameExtentWithFewerRenderersAndCasters) {
    // Both machines stand at the origin, so their world bounds can be compared directly. No frame
    // runs between the builds, so nothing has moved when they are measured.
    const Look built = LookOf(Build(false, {0, 0, 0}));
    const Look merged = LookOf(Build(true, {0, 0, 0}));
    EXPECT_EQ(merged.triangles, built.triangles);
    EXPECT_TRUE(merged.extent.min() == built.extent.min()) << "nothing moved or went missing";
    EXPECT_TRUE(merged.extent.max() == built.extent.max());
    // At most half the renderers may remain: 40 as built allow 20 merged, and 21 would fail.
    EXPECT_LE(merged.renderers * 2, built.renderers)
        << built.renderers << " renderers before, " << merged.renderers << " now";
    // Shadow casters must fall further, to a third or less: 30 as built allow 10 merged.
    EXPECT_LE(merged.casters * 3, built.casters)
        << built.casters << " casters before, " << merged.casters << " now";
}

TEST_P(StaticParts, WhatTheGameHoldsStillDrawsAndANewColourReachesThePaint) {
    GameObject* root = Build(true, {0, 0, 0});
    driver.Step(2);
    // Templates without a tractor controller pass over this block and are tested for their colours
    // only.
    if (auto* tc = root->GetComponent<TractorController>()) {
        for (const Wheels& w : tc->wheels)
            if (w.wheel) {
                // A wheel turns on its own, so its mesh must stay on its own object; baked into
                // the body it could not turn.
                EXPECT_NE(w.wheel->gameObject()->GetComponent<MeshRenderer>(), nullptr) << "a wheel";
            }
        if (tc->steeringWheel) {
            EXPECT_NE(tc->steeringWheel->gameObject()->GetComponent<MeshRenderer>(), nullptr);
        }
        for (const auto& lamp : tc->lightsSellfulum)
            EXPECT_TRUE(lamp) << "a lamp";
        for (const auto& lamp : tc->brakeLights)
            EXPECT_TRUE(lamp) << "a brake lamp";
    }
    auto* colours = root->GetComponentInChildren<BaseColorConfiguration>(true);
    if (!colours) GTEST_SKIP() << "no colour variants";
    ASSERT_FALSE(colours->materials.empty());
    // Index 1 is selected and read below, so a list with a single colour has to stop the test
    // here.
    ASSERT_GT(colours->color.size(), 1u);
    colours->SetCurrentColorConfigurationIndex(1);
    for (const auto& h : colours->materials) {
        // Asserted rather than expected, because the next line dereferences the entry.
        ASSERT_TRUE(h) << "a painted renderer went with the merge";
        EXPECT_TRUE(h->material()->GetVector(colours->parameter) == colours->color[1]);
    }
}

// The body paint is white in the template: a part wearing it that its colour variants miss draws white
// beside a red machine, whether it stayed a part of its own or was merged with others in that paint.
TEST_P(StaticParts, EveryPartInTheBodyPaintDrawsInEachColourWithAndWithoutTheMerge) {
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merged" : "as built");
        // The first machine stays in the world during the second pass, so the merged one is placed
        // 20 units along x, clear of it.
        GameObject* root = Build(merge, {merge ? 20.0f : 0.0f, 0, 0});
        auto* colours = root->GetComponentInChildren<BaseColorConfiguration>(true);
        if (!colours) GTEST_SKIP() << "no colour variants";
        ASSERT_FALSE(colours->materials.empty());
        ASSERT_TRUE(colours->materials.front());
        // The paint is known by its material's name, not by the colour list. A part wearing it
        // that the list leaves out is therefore still found and checked below.
        const std::string paint = colours->materials.front()->sharedMaterial()->name;
        driver.Step(1);
        for (int i = 0; i < static_cast<int>(colours->color.size()); ++i) {
            colours->SetCurrentColorConfigurationIndex(i);
            for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
                // A renderer that only casts a shadow never shows its colour.
                if (r->shadowsOnly) continue;
                for (const auto& m : r->sharedMaterials()) {
                    // Empty slots and materials of another name are passed over, since only the
                    // body paint has to follow the chosen colour.
                    if (!m || m->name != paint) continue;
                    EXPECT_TRUE(m->GetVector("_Color") == colours->color[size_t(i)])
                        << r->gameObject()->name() << " is not in colour " << i;
                }
            }
        }
    }
}

// Each of the three tests runs once per row, 45 runs for the 15 templates. The row's name becomes
// the test's suffix, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Farm, StaticParts,
                         ::testing::Values(TemplateCase{"SmallTractor", &farming::SmallTractorTemplate},
                                           TemplateCase{"LargeTractor", &farming::LargeTractorTemplate},
                                           TemplateCase{"CrawlerTractor", &farming::CrawlerTractorTemplate},
                                           TemplateCase{"CombineHarvester",
                                                        &farming::CombineHarvesterTemplate},
                                           TemplateCase{"ForageHarvester", &farming::ForageHarvesterTemplate},
                                           TemplateCase{"GrainHeader", &farming::GrainHeaderTemplate},
                                           TemplateCase{"MaizeHeader", &farming::MaizeHeaderTemplate},
                                           TemplateCase{"Plough", &farming::PloughTemplate},
                                           TemplateCase{"Cultivator", &farming::CultivatorTemplate},
                                           TemplateCase{"Planter", &farming::PlanterTemplate},
                                           TemplateCase{"BeetDrill", &farming::BeetDrillTemplate},
                                           TemplateCase{"Seeder", &farming::SeederTemplate},
                                           TemplateCase{"TippingTrailer", &farming::TippingTrailerTemplate},
                                           TemplateCase{"SecondTrailer", &farming::SecondTrailerTemplate},
                                           TemplateCase{"BaleTrailer", &farming::BaleTrailerTemplate}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
