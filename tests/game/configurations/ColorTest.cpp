// Colour variants write the colour vector into each listed renderer's own material instance.
#include "VariantsFixture.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <memory>

using namespace engine;

namespace {

const Vector4 kTemplateColor{0.5f, 0.5f, 0.5f, 1.0f};
const Vector4 kRed{0.8f, 0.1f, 0.1f, 1.0f};
const Vector4 kGreen{0.1f, 0.6f, 0.2f, 0.5f}; // alpha below 1: all four components travel
const Vector4 kBlue{0.1f, 0.2f, 0.9f, 0.25f};

// A body material shared by every vehicle of the template, as the template authors it.
std::shared_ptr<Material> BodyMaterial() {
    auto m = std::make_shared<Material>();
    m->name = "body";
    m->SetVector("_BaseColor", kTemplateColor);
    return m;
}

struct ColorVehicle {
    GameObject* root = nullptr;
    BaseColorConfiguration* colors = nullptr;
    MeshRenderer* bonnet = nullptr; // listed, one material
    MeshRenderer* cab = nullptr;    // listed, two material slots (body paint, glass)
    MeshRenderer* tyres = nullptr;  // not listed, but shares the body material
};

ColorVehicle MakeColorVehicle(World& world, const std::shared_ptr<Material>& body,
                              const std::shared_ptr<Material>& glass, int startIndex) {
    ColorVehicle v;
    world.BeginBuild();
    v.root = GameObject::Create("vehicle");
    v.bonnet = VariantsFixture::Node("bonnet", v.root)->AddComponent<MeshRenderer>();
    v.bonnet->SetSharedMaterial(body);
    v.cab = VariantsFixture::Node("cab", v.root)->AddComponent<MeshRenderer>();
    v.cab->SetSharedMaterials({body, glass});
    v.tyres = VariantsFixture::Node("tyres", v.root)->AddComponent<MeshRenderer>();
    v.tyres->SetSharedMaterial(body);
    v.colors = v.root->AddComponent<BaseColorConfiguration>();
    v.colors->materials = {Handle(v.bonnet), Handle(v.cab)};
    v.colors->parameter = "_BaseColor";
    v.colors->color = {kRed, kGreen, kBlue};
    v.colors->currentColorConfigurationIndex = startIndex;
    world.EndBuild(v.root);
    return v;
}

void ExpectVector(Vector4 actual, Vector4 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

std::shared_ptr<Material> GlassMaterial() {
    auto m = std::make_shared<Material>();
    m->name = "glass";
    m->SetVector("_BaseColor", Vector4{0.9f, 0.9f, 1.0f, 0.3f});
    return m;
}

} // namespace

struct ColorCase {
    int index;
    Vector4 expected;
};

TEST_F(VariantsFixture, TheStoredColourIsPaintedBeforeTheFirstFrame) {
    const ColorCase cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}};
    for (const ColorCase& c : cases) {
        SCOPED_TRACE("stored colour " + std::to_string(c.index));
        auto body = BodyMaterial();
        ColorVehicle v = MakeColorVehicle(*world, body, GlassMaterial(), c.index);
        Step();
        ExpectVector(v.bonnet->material()->GetVector("_BaseColor"), c.expected);
        ExpectVector(v.cab->material()->GetVector("_BaseColor"), c.expected);
        Destroy(v.root);
        Step();
    }
}

TEST_F(VariantsFixture, TheColourGoesOnlyIntoTheListedRenderersOwnFirstMaterial) {
    auto body = BodyMaterial();
    auto glass = GlassMaterial();
    ColorVehicle v = MakeColorVehicle(*world, body, glass, 0);
    Step();
    v.colors->SetCurrentColorConfigurationIndex(2);

    ExpectVector(v.bonnet->material()->GetVector("_BaseColor"), kBlue);
    ExpectVector(v.cab->materials()[0]->GetVector("_BaseColor"), kBlue);
    // The cab's second slot (its glass) keeps its own tint.
    ExpectVector(v.cab->materials()[1]->GetVector("_BaseColor"), Vector4{0.9f, 0.9f, 1.0f, 0.3f});
    // The template's material and a renderer the component does not list keep the template colour.
    ExpectVector(body->GetVector("_BaseColor"), kTemplateColor);
    ExpectVector(glass->GetVector("_BaseColor"), Vector4{0.9f, 0.9f, 1.0f, 0.3f});
    EXPECT_FALSE(v.tyres->hasInstancedMaterials());
    ExpectVector(v.tyres->sharedMaterial()->GetVector("_BaseColor"), kTemplateColor);
}

TEST_F(VariantsFixture, TwoVehiclesOfOneTemplateWearDifferentColours) {
    auto body = BodyMaterial(); // one material shared by both, as two instances of a template share it
    auto glass = GlassMaterial();
    ColorVehicle first = MakeColorVehicle(*world, body, glass, 0);
    ColorVehicle second = MakeColorVehicle(*world, body, glass, 0);
    Step();
    first.colors->SetCurrentColorConfigurationIndex(1);
    second.colors->SetCurrentColorConfigurationIndex(-1); // back from the first: the last colour

    ExpectVector(first.bonnet->material()->GetVector("_BaseColor"), kGreen);
    ExpectVector(second.bonnet->material()->GetVector("_BaseColor"), kBlue);
    EXPECT_NE(first.bonnet->material(), second.bonnet->material());
    ExpectVector(body->GetVector("_BaseColor"), kTemplateColor);
}

TEST_F(VariantsFixture, ADestroyedRendererIsSkipped) {
    auto body = BodyMaterial();
    ColorVehicle v = MakeColorVehicle(*world, body, GlassMaterial(), 0);
    Step();
    Destroy(v.bonnet->gameObject());
    Step();
    v.colors->SetCurrentColorConfigurationIndex(1);
    ExpectVector(v.cab->material()->GetVector("_BaseColor"), kGreen);
}

TEST_F(VariantsFixture, APaintAuthoredAsAColourReadsBackAsTheVariantColour) {
    // Templates usually author the paint as the material's colour ("_Color"); the variant writes it as a
    // vector, and what the renderer reads as the colour must be the variant's.
    auto paint = std::make_shared<Material>();
    paint->SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    world->BeginBuild();
    GameObject* root = GameObject::Create("vehicle");
    auto* bonnet = Node("bonnet", root)->AddComponent<MeshRenderer>();
    bonnet->SetSharedMaterial(paint);
    auto* colors = root->AddComponent<BaseColorConfiguration>();
    colors->materials = {Handle(bonnet)};
    colors->parameter = "_Color";
    colors->color = {kRed, kGreen};
    world->EndBuild(root);
    Step();
    colors->SetCurrentColorConfigurationIndex(1);
    const Color c = bonnet->material()->color();
    ExpectVector(Vector4{c.r, c.g, c.b, c.a}, kGreen);
    const Color authored = paint->color();
    ExpectVector(Vector4{authored.r, authored.g, authored.b, authored.a}, Vector4{0.5f, 0.5f, 0.5f, 1.0f});
}
