// The crop and swath templates as the grids need them, and stage meshes that read clearly from the
// driver's seat: each stage taller than the one before up to ripe, green when young, golden when ripe
// (sugar beet stays green), short stubble after the cut, and few triangles for a field of instances.
#include "content/crops/CropTemplates.h"

#include "game/farm/CropGrowthClock.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/specializations/ObjectTags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace engine;

namespace {

// The kinds that have a template. The other two values tried in the tests, noCrop and silage, must
// give a null template.
constexpr CropType kKinds[] = {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet};

// Mean vertex colour of a mesh.
Color MeanColor(const Mesh& m) {
    // The sum is divided by the number of colours, so the mesh needs at least one. Alpha is not
    // averaged but set to 1.
    Color sum{0, 0, 0, 0};
    for (const Color& c : m.colors())
        sum = Color{sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
    const float n = static_cast<float>(m.colors().size());
    return {sum.r / n, sum.g / n, sum.b / n, 1};
}

// Mean colour of a mesh as the crop shader draws it in even light: each vertex colour darkened towards
// the plant's foot by its height coordinate (uv.y: 0.6 at the foot, 1 at the top).
Color DrawnColor(const Mesh& m) {
    Color sum{0, 0, 0, 0};
    for (size_t i = 0; i < m.colors().size(); ++i) {
        const Color& c = m.colors()[i];
        const float shade = 0.6f + 0.4f * std::clamp(m.uv()[i].y, 0.0f, 1.0f);
        sum = Color{sum.r + c.r * shade, sum.g + c.g * shade, sum.b + c.b * shade, 1};
    }
    const float n = static_cast<float>(m.colors().size());
    return {sum.r / n, sum.g / n, sum.b / n, 1};
}
float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The top of the mesh above its own origin, scaled as the grid shows it: a top at 2 with a y scale
// of 0.5 gives 1. Anything below the origin does not count.
float ShownHeight(const std::shared_ptr<Mesh>& mesh, Vector3 scale) {
    return mesh->bounds().max().y * scale.y;
}

struct CropTemplates : ::testing::Test {
    // No test passes it on, but GameObject::Create takes no world as an argument, so one has to be
    // alive.
    World world;
};

TEST_F(CropTemplates, EachKindIsACropObjectTheGridCanDraw) {
    for (CropType kind : kKinds) {
        const Template* t = farming::CropTemplate(kind);
        ASSERT_NE(t, nullptr);
        const GameObject* root = t->Prototype();
        EXPECT_EQ(root->tag(), CropTag(kind));
        const CropController* c = root->GetComponent<CropController>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Crop, kind);
        EXPECT_EQ(c->cropState, -1);
        EXPECT_GT(c->amount, 0.0f);
        const GameObject* plant = root->FirstChildObject();
        ASSERT_NE(plant, nullptr);
        ASSERT_NE(plant->GetComponent<MeshFilter>(), nullptr);
        EXPECT_NE(plant->GetComponent<MeshFilter>()->mesh, nullptr) << "the template's own look";
        // Drawn by the chunks only: no renderer of its own anywhere in the plant.
        EXPECT_TRUE(root->GetComponentsInChildren<MeshRenderer>(true).empty());
        ASSERT_NE(c->look, nullptr);
        const CropLook& l = *c->look;
        const std::shared_ptr<Mesh> meshes[] = {l.crop1, l.crop2, l.crop3, l.crop4, l.crop5, l.crop6_cut};
        // Each mesh is compared with those before it, so every pair is checked once and no two
        // stages can share a mesh.
        for (size_t i = 0; i < 6; ++i) {
            ASSERT_NE(meshes[i], nullptr);
            EXPECT_GT(meshes[i]->indexCount(), 0);
            EXPECT_EQ(meshes[i]->colors().size(), meshes[i]->vertices().size());
            // Three indices make a triangle. At the limit of 400, a hundred thousand plants would
            // already come to 40 million triangles.
            EXPECT_LE(meshes[i]->indexCount() / 3, 400)
                << meshes[i]->name << ": a field draws a hundred thousand";
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(meshes[i], meshes[j]);
        }
    }
    EXPECT_EQ(farming::CropTemplate(CropType::noCrop), nullptr);
    EXPECT_EQ(farming::CropTemplate(CropType::silage), nullptr);
}

TEST_F(CropTemplates, StagesReadAsYoungGrowingRipeAndCut) {
    for (CropType kind : kKinds) {
        const CropLook& l = *farming::CropTemplate(kind)->Prototype()->GetComponent<CropController>()->look;
        // The height shown depends on both the mesh and the scale of its growth state. crop1 is
        // used at two scales, while crop4, crop5 and crop6_cut share growState5, so those last
        // three differ in height through their meshes alone.
        const float young = ShownHeight(l.crop1, l.growState1);
        const float growing = ShownHeight(l.crop2, l.growState3);
        const float eared = ShownHeight(l.crop3, l.growState4);
        const float ripening = ShownHeight(l.crop4, l.growState5);
        const float ripe = ShownHeight(l.crop5, l.growState5);
        const float cut = ShownHeight(l.crop6_cut, l.growState5);
        SCOPED_TRACE(std::string(CropTag(kind)));
        EXPECT_LT(ShownHeight(l.crop1, l.growState1), ShownHeight(l.crop1, l.growState2));
        EXPECT_LT(young, growing);
        // The small margin lets the eared stage be as tall as the growing one, but not shorter.
        EXPECT_LT(growing, eared + 1e-4f);
        EXPECT_LE(eared, ripening + 1e-4f);
        // Ripe plants may droop a little: if the ripening crop stands 1 m high, the ripe one must
        // be over 0.85 m, and the stubble then under 0.4 of the ripe height.
        EXPECT_GT(ripe, 0.85f * ripening);
        EXPECT_LT(cut, 0.4f * ripe);
        const Color y = MeanColor(*l.crop1), r = MeanColor(*l.crop5), c = MeanColor(*l.crop6_cut);
        // Green has to lead red by more than a fifth, so a mean red of 0.30 needs a green above
        // 0.36; a yellowish mean would not pass.
        EXPECT_GT(y.g, y.r * 1.2f) << "young crops are green";
        if (kind != CropType::sugarBeet)
            EXPECT_GT(r.r, r.g) << "ripe grain and maize are golden";
        else
            EXPECT_GT(r.g, r.r) << "ripe beet keeps its leaves green";
        EXPECT_GT(c.r, c.b) << "stubble is pale straw or beet tops";
    }
    // Grain fills its half-metre cell so a field reads as one stand; ripe maize stands over two metres.
    for (CropType kind : {CropType::wheat, CropType::barley}) {
        const CropLook& l = *farming::CropTemplate(kind)->Prototype()->GetComponent<CropController>()->look;
        // extents are half sizes, hence the doubling. The range lets a plant be somewhat narrower
        // than its 0.5 m cell or reach into the neighbouring ones.
        EXPECT_GT(l.crop5->bounds().extents.x * 2, 0.35f);
        EXPECT_LT(l.crop5->bounds().extents.x * 2, 0.8f);
    }
    const CropLook& maize =
        *farming::CropTemplate(CropType::maize)->Prototype()->GetComponent<CropController>()->look;
    EXPECT_GT(ShownHeight(maize.crop5, maize.growState5), 2.0f);
}

// The four looks a player tells a field's stage by, as drawn: young crops a lighter green than the tall
// green stand they grow into, ripe grain and maize golden, and stubble pale straw, not the dark
// bristle it was when its shade was measured against the stand it had been.
TEST_F(CropTemplates, YoungTallGreenGoldenAndStubbleReadApartAsDrawn) {
    for (CropType kind : kKinds) {
        SCOPED_TRACE(std::string(CropTag(kind)));
        const CropLook& l = *farming::CropTemplate(kind)->Prototype()->GetComponent<CropController>()->look;
        const Color young = DrawnColor(*l.crop1), tall = DrawnColor(*l.crop3), ripe = DrawnColor(*l.crop5),
                    cut = DrawnColor(*l.crop6_cut);
        for (const Mesh* m :
             {l.crop1.get(), l.crop2.get(), l.crop3.get(), l.crop4.get(), l.crop5.get(), l.crop6_cut.get()})
            for (const Vector2& uv : m->uv())
                ASSERT_LE(uv.y, 1.0f + 1e-4f) << m->name << ": the shader clamps, the sway does not";
        EXPECT_GT(Luminance(cut), 0.5f) << "stubble is pale: " << cut.r << " " << cut.g << " " << cut.b;
        if (kind == CropType::sugarBeet) continue; // beet stays a green rosette; its stages are its size
        EXPECT_GT(young.g, young.r * 1.4f) << "young crops are green";
        EXPECT_GT(tall.g, tall.r * 1.4f) << "the tall stand is green";
        EXPECT_GT(Luminance(young), Luminance(tall) * 1.15f) << "young green is lighter than the stand";
        EXPECT_GT(ripe.r, ripe.g * 1.1f) << "ripe is golden";
        EXPECT_GT(ripe.g, ripe.b * 1.8f) << "ripe is golden, not grey";
        EXPECT_GT(Luminance(ripe), Luminance(tall) * 1.4f) << "ripe reads bright over the green";
        EXPECT_GT(cut.b / cut.r, ripe.b / ripe.r * 1.3f) << "stubble is paler than the ripe stand";
    }
}

TEST_F(CropTemplates, SwathHasAStrawPartToScale) {
    const GameObject* root = farming::SwathTemplate().Prototype();
    const GameObject* straw = root->FirstChildObject();
    ASSERT_NE(straw, nullptr);
    // Unlike the crop plants, which must have no renderer of their own, the straw carries one.
    ASSERT_NE(straw->GetComponent<MeshRenderer>(), nullptr);
    const Bounds b = straw->GetComponent<MeshFilter>()->mesh->bounds();
    // The tolerance still keeps the length between 1.05 and 1.15 m, so neighbouring pieces overlap
    // and no gap shows in the row.
    EXPECT_NEAR(b.extents.z * 2, 1.1f, 0.05f) << "a metre of windrow per lattice cell, a little overlap";
    EXPECT_NEAR(b.min().y, 0.0f, 1e-4f) << "lies on the ground";
}

TEST_F(CropTemplates, FieldStateAddsBothGridsWithTheirTemplatesAndTheGrowthClock) {
    GameObject* terrain = GameObject::Create("BaseTerrain");
    terrain->SetActive(false);
    farming::AddFieldState(*terrain);
    const auto* crops = terrain->GetComponent<TerrainCropExpansion>();
    ASSERT_NE(crops, nullptr);
    for (CropType kind : kKinds)
        EXPECT_EQ(crops->crop[static_cast<int>(kind)], farming::CropTemplate(kind));
    EXPECT_EQ(crops->crop[0], nullptr);
    ASSERT_NE(crops->cropMaterial, nullptr);
    EXPECT_EQ(crops->cropMaterial->shader(), Shader::Find("Custom/InstancedCrop"));
    EXPECT_TRUE(crops->cropMaterial->doubleSided) << "single-sided blades seen from behind";
    const auto* swaths = terrain->GetComponent<TerrainBulkExpansion>();
    ASSERT_NE(swaths, nullptr);
    EXPECT_EQ(swaths->bulks[0], &farming::SwathTemplate());
    EXPECT_NE(terrain->GetComponent<CropGrowthClock>(), nullptr);
    DestroyImmediate(terrain);
}

} // namespace
