// Which material property feeds which shader uniform: worked out once per program and material layout.
#include "platform/render/Material.h"
#include "platform/render/MaterialBindings.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

using Kind = MaterialUniform::Kind;

MaterialUniform U(const std::string& name, Kind kind, int unit = -1) {
    MaterialUniform u;
    u.name = name;
    u.kind = kind;
    u.unit = unit;
    u.fallback = MaterialUniform::DefaultFor(name);
    return u;
}

// A vehicle-like program's material uniforms, as a backend lists them at link time.
struct BindingFixture : ::testing::Test {
    std::vector<MaterialUniform> uniforms = {U("_Color", Kind::Vec4), U("_Glossiness", Kind::Float),
                                             U("RDT", Kind::Vec4), U("_MainTex", Kind::Texture, 0),
                                             U("_Emission", Kind::Vec3)};
    MaterialBindingCache cache;
    Material m;

    // The value the uniform of this name would get when m is bound with program 1.
    Vector4 Bound(const std::string& name) {
        for (const auto& b : cache.Resolve(1, uniforms, m))
            if (uniforms[size_t(b.uniform)].name == name)
                return MaterialBindingCache::Value(m, b, uniforms[size_t(b.uniform)]);
        ADD_FAILURE() << "no uniform " << name;
        return {};
    }
    const Texture2D* BoundTexture(const std::string& name) {
        for (const auto& b : cache.Resolve(1, uniforms, m))
            if (uniforms[size_t(b.uniform)].name == name) return MaterialBindingCache::TextureOf(m, b);
        return nullptr;
    }
};

TEST_F(BindingFixture, AMaterialBoundAgainIsNotResolvedAgain) {
    m.SetColor(Color::red());
    cache.Resolve(1, uniforms, m);
    cache.Resolve(1, uniforms, m);
    cache.Resolve(1, uniforms, m);
    EXPECT_EQ(cache.resolutions(), 1u);
    cache.Resolve(2, uniforms, m); // another program: its own map
    cache.Resolve(2, uniforms, m);
    EXPECT_EQ(cache.resolutions(), 2u);
}

TEST_F(BindingFixture, AChangedValueStillReachesItsUniformAfterCaching) {
    m.SetColor(Color::red());
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_EQ(Bound("_Color"), Vector4(1, 0, 0, 1));
    m.SetColor(Color::blue());
    m.SetFloat("_Glossiness", 0.75f);
    EXPECT_EQ(Bound("_Color"), Vector4(0, 0, 1, 1));
    EXPECT_EQ(Bound("_Glossiness"), Vector4(0.75f, 0, 0, 0));
    EXPECT_EQ(cache.resolutions(), 1u) << "new values need no new map";
}

TEST_F(BindingFixture, ANewPropertyIsPickedUpByResolvingOnceMore) {
    m.SetColor(Color::red());
    EXPECT_EQ(Bound("RDT"), Vector4(0, 0, 0, 0)); // unset: zero
    m.SetVector("RDT", {0.5f, 0.2f, 0, 0});       // dirt arrives later in play
    EXPECT_EQ(Bound("RDT"), Vector4(0.5f, 0.2f, 0, 0));
    EXPECT_EQ(cache.resolutions(), 2u);
    m.SetVector("RDT", {0.6f, 0.2f, 0, 0});
    Bound("RDT");
    EXPECT_EQ(cache.resolutions(), 2u);
}

TEST_F(BindingFixture, UnsetUniformsReadTheirDefaultsAndTexturesOnlyTextures) {
    EXPECT_EQ(Bound("_Color"), Vector4(1, 1, 1, 1)); // white when unset
    EXPECT_EQ(Bound("_Emission"), Vector4(0, 0, 0, 0));
    EXPECT_EQ(BoundTexture("_MainTex"), nullptr);
    m.SetFloat("_MainTex", 3); // a value of a texture's name is no texture
    EXPECT_EQ(BoundTexture("_MainTex"), nullptr);
    auto t = std::make_shared<Texture2D>(2, 2);
    m.SetMainTexture(t); // the same name, now a texture
    EXPECT_EQ(BoundTexture("_MainTex"), t.get());
    m.SetColor("_Emission", Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(Bound("_Emission"), Vector4(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(BindingFixture, ACopiedMaterialIsAMaterialOfItsOwn) {
    m.SetColor(Color::red());
    cache.Resolve(1, uniforms, m);
    Material copy(m);
    EXPECT_NE(copy.id(), m.id());
    copy.SetColor(Color::green());
    // The copy's map is its own, and the original's value is untouched by the copy's.
    for (const auto& b : cache.Resolve(1, uniforms, copy)) {
        if (uniforms[size_t(b.uniform)].name == "_Color") {
            EXPECT_EQ(MaterialBindingCache::Value(copy, b, uniforms[size_t(b.uniform)]), Vector4(0, 1, 0, 1));
        }
    }
    EXPECT_EQ(Bound("_Color"), Vector4(1, 0, 0, 1));
    EXPECT_EQ(cache.resolutions(), 2u);
}

TEST_F(BindingFixture, AForgottenMaterialIsResolvedAfresh) {
    cache.Resolve(1, uniforms, m);
    cache.ForgetMaterial(m.id());
    cache.Resolve(1, uniforms, m);
    EXPECT_EQ(cache.resolutions(), 2u);
}

} // namespace
