/*
 * Checks what feeds a draw without looking at pixels: a renderer's private material copies,
 * properties reached by name or by resolved id, shader lookup with include expansion, and
 * gradients. Only the first test needs a scene with renderers; the others work on objects of their
 * own. Two counters on Material matter to its users: version rises when a value changes, while
 * layoutVersion stays put for a new value and rises when a property changes type.
 */
#include "RenderFixture.h"

#include "platform/render/Gradient.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

using namespace engine;

TEST_F(RenderFixture, MaterialInstancesAreIndependentBetweenRenderers) {
    auto templ = Material::Create("Custom/VehicleShader");
    templ->SetColor(Color::red());
    templ->SetVector("RDT", {0, 0, 0, 0});
    auto tex = std::make_shared<Texture2D>(4, 4);
    templ->SetMainTexture(tex);
    MeshRenderer* a = AddBox({0, 0, 5}, templ);
    MeshRenderer* b = AddBox({2, 0, 5}, templ);

    // The first call copies the template and installs the copy as a's shared material, so the
    // setters below cannot reach the template or b.
    Material* ma = a->material();
    EXPECT_EQ(a->material(), ma); // the same instance on later calls
    EXPECT_NE(ma, templ.get());
    ma->SetVector("RDT", {0.8f, 0, 0, 0});
    ma->SetColor(Color::blue());
    ma->SetFloat("scrollPosition", 0.25f);

    // Has to be checked before b->material() is called, since that call swaps b's template for a
    // copy too.
    EXPECT_EQ(b->sharedMaterial(), templ.get()); // b still shares the template
    EXPECT_EQ(templ->GetVector("RDT").x, 0.0f);
    EXPECT_EQ(templ->color(), Color::red());
    EXPECT_FALSE(templ->HasProperty("scrollPosition"));
    Material* mb = b->material();
    EXPECT_NE(mb, ma);
    // Red, although a's copy is blue by now: b's copy is taken from the template.
    EXPECT_EQ(mb->color(), Color::red());
    EXPECT_EQ(mb->mainTexture(), tex.get()); // textures are shared, not copied
    EXPECT_EQ(a->sharedMaterial(), ma);      // a now draws with its own copy
}

TEST(Material, PropertiesByNameAndType) {
    Material m(Shader::Find("Standard"));
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetColor("_Missing"), Color::white());
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetFloat("_Blend", 0.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Blend"), 0.3f);
    m.SetFloat("_Blend", 0.7f); // overwritten, not duplicated
    EXPECT_FLOAT_EQ(m.GetFloat("_Blend"), 0.7f);
    // The reads of unset names above added no entries, so _Blend is the only property.
    EXPECT_EQ(m.properties().size(), 1u);
    m.SetVector("offsetUV", {0.5f, 0.25f, 0, 0});
    EXPECT_FLOAT_EQ(m.GetVector("offsetUV").y, 0.25f);
    const uint32_t v = m.version();
    m.SetColor("_Emission", Color::white());
    EXPECT_GT(m.version(), v);
}

// A name resolved once reaches the same property as the name itself, whichever form set it first, and
// setting a known property by id changes its value, not the material's layout (the backend's uniform
// map stays valid). Copies keep the ids.
TEST(Material, PropertiesByResolvedNameAreThePropertiesByName) {
    // Each id stands for one name and is not tied to a material, so the same ids work on m and on
    // its copy.
    static const MaterialPropertyId rdt("RDT"), dirtBase("_DirtBase"), blend("_Blend");
    Material m(Shader::Find("Custom/VehicleShader"));
    m.SetVector(rdt, {0.1f, 0.2f, 0, 0});
    EXPECT_FLOAT_EQ(m.GetVector("RDT").y, 0.2f);
    m.SetVector("_DirtBase", {3, 3.2f, 0, 0});
    EXPECT_FLOAT_EQ(m.GetVector(dirtBase).x, 3.0f);
    m.SetFloat(blend, 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Blend"), 0.5f);
    EXPECT_EQ(m.properties().size(), 3u) << "one property per name, by either form";
    const uint32_t layout = m.layoutVersion(), version = m.version();
    m.SetVector(rdt, {0.3f, 0.4f, 0, 0});
    EXPECT_EQ(m.layoutVersion(), layout);
    EXPECT_GT(m.version(), version);
    // _Blend held a float until here. The property count would not show such a change, but the
    // layout version must, because cached uniform maps depend on it.
    m.SetColor(blend, Color::red()); // a new type is a new layout
    EXPECT_GT(m.layoutVersion(), layout);
    const Material copy(m);
    EXPECT_FLOAT_EQ(copy.GetVector(rdt).x, 0.3f);
    // An unset property has no type of its own; the getter decides the default. The same missing
    // name reads as zero here and as white through GetColor.
    EXPECT_EQ(copy.GetVector(MaterialPropertyId("_Missing")), Vector4(0, 0, 0, 0));
    EXPECT_EQ(rdt.name(), "RDT");
}

TEST(Shader, FindsTheNamedShadersAndTheirSources) {
    for (const char* name :
         {"Standard", "Custom/VehicleShader", "Custom/CrawlerShader", "Custom/InstancedCrop",
          "Custom/Terrain", "Skybox/Blended", "Particles/Standard"}) {
        const Shader* s = Shader::Find(name);
        // ASSERT, not EXPECT, because s is dereferenced below and an unknown name gives null.
        ASSERT_NE(s, nullptr) << name;
        std::string err;
        EXPECT_FALSE(ExpandShaderSource(s->vertexFile(), &err).empty()) << name << ": " << err;
        EXPECT_FALSE(ExpandShaderSource(s->fragmentFile(), &err).empty()) << name << ": " << err;
    }
    EXPECT_EQ(Shader::Find("Custom/NoSuchShader"), nullptr);
}

TEST(Shader, IncludesAreExpandedInPlace) {
    const std::string src = ExpandShaderSource("standard.frag");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. GLSL ES needs its version line first, and expansion must not put anything before it.
    EXPECT_EQ(src.rfind("#version 300 es\n", 0), 0u);
    EXPECT_EQ(src.find("#include"), std::string::npos);
    EXPECT_NE(src.find("vec3 Lighting("), std::string::npos);
}

struct GradientCase {
    float t;
    Color want;
};
// GoogleTest finds this overload by argument type and prints the time in failure messages instead
// of the struct's raw bytes.
void PrintTo(const GradientCase& c, std::ostream* os) {
    *os << "t=" << c.t;
}
class GradientEval : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientEval, BlendsColourAndAlphaKeys) {
    Gradient g;
    // Colour and alpha have separate key lists, each key being a value and then its time. At t =
    // 0.25 the colour is halfway from red at 0 to black at 0.5, so r = 0.5, and alpha has gone a
    // quarter of the way from 1 to 0, so a = 0.75. The alpha inside the colour keys is not used:
    // at t = 0.5 that key says 1 but the result is 0.5.
    g.SetKeys({{Color(0, 0, 0, 1), 0.5f},
               {Color(1, 0, 0, 1), 0.0f},
               {Color(0, 0, 1, 1), 1.0f}}, // unsorted on purpose
              {{1.0f, 0.0f}, {0.0f, 1.0f}});
    const Color c = g.Evaluate(GetParam().t);
    EXPECT_NEAR(c.r, GetParam().want.r, 1e-5f);
    EXPECT_NEAR(c.b, GetParam().want.b, 1e-5f);
    EXPECT_NEAR(c.a, GetParam().want.a, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Times, GradientEval,
                         ::testing::Values(GradientCase{-1.0f, Color(1, 0, 0, 1)}, // before the first key
                                           GradientCase{0.0f, Color(1, 0, 0, 1)},
                                           GradientCase{0.25f, Color(0.5f, 0, 0, 0.75f)},
                                           GradientCase{0.5f, Color(0, 0, 0, 0.5f)},
                                           GradientCase{0.75f, Color(0, 0, 0.5f, 0.25f)},
                                           GradientCase{2.0f, Color(0, 0, 1, 0)})); // after the last key

TEST(Gradient, FixedModeSteps) {
    Gradient g;
    g.mode = Gradient::Mode::Fixed;
    // In Fixed mode a key's colour holds for the times leading up to it: red until 0.3, then blue
    // at once, where blending would still be almost pure red at 0.31. With no alpha keys the
    // result is opaque.
    g.SetKeys({{Color::red(), 0.3f}, {Color::blue(), 1.0f}}, {});
    EXPECT_EQ(g.Evaluate(0.2f), Color::red());
    EXPECT_EQ(g.Evaluate(0.31f), Color::blue());
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::white());
}
