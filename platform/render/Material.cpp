/*
 * Holds a shader, a render queue and a list of named, typed properties that can be reached by name
 * or by interned id. Setters go through Slot, which finds or appends the property and advances the
 * version counters; getters go through Find and fall back to a default when nothing matches.
 * version_ moves on every property write or shader change, layoutVersion_ only when the shader is
 * set, a property is added or changes type, or the whole material is assigned.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace engine {

Material::Material(const Shader* shader) : shader_(shader) {
    if (shader_) renderQueue = shader_->defaultRenderQueue();
}

// id_ and the version counters are not copied, since the destructor releases id_ and two materials
// must not release the same one.
Material::Material(const Material& o)
    : name(o.name), renderQueue(o.renderQueue), doubleSided(o.doubleSided), shader_(o.shader_),
      properties_(o.properties_) {}

Material& Material::operator=(const Material& o) {
    if (this == &o) return *this;
    name = o.name;
    renderQueue = o.renderQueue;
    doubleSided = o.doubleSided;
    shader_ = o.shader_;
    properties_ = o.properties_;
    // The counters advance instead of taking the other material's values, so a version seen
    // earlier on this material is not mistaken for the current one. Its id_ stays too.
    ++version_;
    ++layoutVersion_;
    return *this;
}

Material::~Material() {
    ResourceIds::Release(id_);
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->name = std::string(shaderName);
    return m;
}

// Overwrites renderQueue with the shader's default, so a custom queue has to be set afterwards.
// Properties are kept, and a null shader leaves the queue as it was.
void Material::SetShader(const Shader* s) {
    shader_ = s;
    if (s) renderQueue = s->defaultRenderQueue();
    ++version_;
    ++layoutVersion_;
}

Material::Property* Material::Find(std::string_view n) {
    for (auto& p : properties_)
        if (p.name == n) return &p;
    return nullptr;
}
const Material::Property* Material::Find(std::string_view n) const {
    for (const auto& p : properties_)
        if (p.name == n) return &p;
    return nullptr;
}
Material::Property* Material::Find(MaterialPropertyId id) {
    for (auto& p : properties_)
        if (p.id == id.value()) return &p;
    return nullptr;
}
const Material::Property* Material::Find(MaterialPropertyId id) const {
    for (const auto& p : properties_)
        if (p.id == id.value()) return &p;
    return nullptr;
}
// Changes only the type tag and leaves the old value fields in place, which is why the texture
// getters check the type before using the pointer.
Material::Property& Material::Retype(Property& p, PropertyType type) {
    if (p.type != type) ++layoutVersion_;
    p.type = type;
    return p;
}
// Counts as a write even if the caller stores the same value again. The returned reference points
// into properties_, so it must be used before another property is added.
Material::Property& Material::Slot(std::string_view n, PropertyType type) {
    ++version_;
    Property* p = Find(n);
    if (!p) {
        properties_.push_back({});
        p = &properties_.back();
        p->name = std::string(n);
        // Storing the interned id as well lets a property created by name be found later through
        // its MaterialPropertyId.
        p->id = Names::Intern(n);
        ++layoutVersion_;
    }
    return Retype(*p, type);
}
Material::Property& Material::Slot(MaterialPropertyId id, PropertyType type) {
    ++version_;
    Property* p = Find(id);
    if (!p) {
        properties_.push_back({});
        p = &properties_.back();
        p->name = id.name();
        p->id = id.value();
        ++layoutVersion_;
    }
    return Retype(*p, type);
}

namespace {
// Reads across types: a colour or vector property gives its first component, and a missing one
// gives 0.
float FloatOf(const Material::Property* p) {
    return p ? (p->type == Material::PropertyType::Float ? p->f : p->v.x) : 0.0f;
}
Color ColorOf(const Material::Property* p) {
    if (!p || p->type == Material::PropertyType::Texture) return Color::white();
    return {p->v.x, p->v.y, p->v.z, p->v.w};
}
// A float property of 2.5 reads as (2.5, 0, 0, 0).
Vector4 VectorOf(const Material::Property* p) {
    if (!p) return {0, 0, 0, 0};
    if (p->type == Material::PropertyType::Float) return {p->f, 0, 0, 0};
    return p->v;
}
} // namespace

void Material::SetFloat(MaterialPropertyId id, float value) {
    Slot(id, PropertyType::Float).f = value;
}
float Material::GetFloat(MaterialPropertyId id) const {
    return FloatOf(Find(id));
}
void Material::SetColor(MaterialPropertyId id, Color c) {
    Slot(id, PropertyType::Color).v = {c.r, c.g, c.b, c.a};
}
Color Material::GetColor(MaterialPropertyId id) const {
    return ColorOf(Find(id));
}
void Material::SetVector(MaterialPropertyId id, Vector4 v) {
    Slot(id, PropertyType::Vector).v = v;
}
Vector4 Material::GetVector(MaterialPropertyId id) const {
    return VectorOf(Find(id));
}

void Material::SetFloat(std::string_view n, float value) {
    Slot(n, PropertyType::Float).f = value;
}
float Material::GetFloat(std::string_view n) const {
    return FloatOf(Find(n));
}
void Material::SetColor(std::string_view n, Color c) {
    Slot(n, PropertyType::Color).v = {c.r, c.g, c.b, c.a};
}
Color Material::GetColor(std::string_view n) const {
    return ColorOf(Find(n));
}
void Material::SetVector(std::string_view n, Vector4 v) {
    Slot(n, PropertyType::Vector).v = v;
}
Vector4 Material::GetVector(std::string_view n) const {
    return VectorOf(Find(n));
}
// A null texture still creates the property, so HasProperty then returns true while GetTexture
// returns null.
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture2D> t) {
    Slot(n, PropertyType::Texture).texture = std::move(t);
}
// The pointer is borrowed from the material and can dangle once the property is overwritten;
// GetTextureShared shares ownership instead.
Texture2D* Material::GetTexture(std::string_view n) const {
    const Property* p = Find(n);
    return p && p->type == PropertyType::Texture ? p->texture.get() : nullptr;
}
std::shared_ptr<Texture2D> Material::GetTextureShared(std::string_view n) const {
    const Property* p = Find(n);
    return p && p->type == PropertyType::Texture ? p->texture : nullptr;
}
bool Material::HasProperty(std::string_view n) const {
    return Find(n) != nullptr;
}

} // namespace engine
