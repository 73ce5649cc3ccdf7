/*
 * Works out which property of a material feeds each uniform of a shader program and keeps the
 * answer for later draws. Resolve searches by name when a material and program first meet or the
 * material's layout has moved. Value and TextureOf then read the current property through the
 * stored index, so a changed value needs no new search.
 */
#include "platform/render/MaterialBindings.h"

#include "platform/render/Material.h"

namespace engine {

Vector4 MaterialUniform::DefaultFor(const std::string& name) {
    return name == "_Color" ? Vector4{1, 1, 1, 1} : Vector4{0, 0, 0, 0};
}

const std::vector<MaterialBindingCache::Binding>&
MaterialBindingCache::Resolve(uint32_t program, const std::vector<MaterialUniform>& uniforms,
                              const Material& m) {
    std::vector<PerProgram>& list = entries_[m.id()];
    PerProgram* slot = nullptr;
    for (PerProgram& p : list)
        if (p.program == program) slot = &p;
    if (slot && slot->layout == m.layoutVersion()) return slot->bindings;
    if (!slot) {
        // The 0 is a placeholder, overwritten with the real layout below. Adding a program can
        // move the list, so do not keep a returned reference across another Resolve for the same
        // material.
        list.push_back({program, 0, {}});
        slot = &list.back();
    }
    ++resolutions_;
    slot->layout = m.layoutVersion();
    slot->bindings.clear();
    const auto& props = m.properties();
    for (size_t i = 0; i < uniforms.size(); ++i) {
        const bool wantTexture = uniforms[i].kind == MaterialUniform::Kind::Texture;
        int found = -1;
        for (size_t p = 0; p < props.size(); ++p) {
            // A texture uniform reads only a texture property, a value uniform only a value.
            const bool isTexture = props[p].type == Material::PropertyType::Texture;
            if (isTexture == wantTexture && props[p].name == uniforms[i].name) {
                found = static_cast<int>(p);
                break;
            }
        }
        slot->bindings.push_back({static_cast<int>(i), found});
    }
    return slot->bindings;
}

Vector4 MaterialBindingCache::Value(const Material& m, const Binding& b, const MaterialUniform& u) {
    if (b.property < 0) return u.fallback;
    const Material::Property& p = m.properties()[static_cast<size_t>(b.property)];
    // A float goes in x, so 0.5 gives (0.5, 0, 0, 0); colours and vectors already share v.
    return p.type == Material::PropertyType::Float ? Vector4{p.f, 0, 0, 0} : p.v;
}

const Texture2D* MaterialBindingCache::TextureOf(const Material& m, const Binding& b) {
    if (b.property < 0) return nullptr;
    return m.properties()[static_cast<size_t>(b.property)].texture.get();
}

} // namespace engine
