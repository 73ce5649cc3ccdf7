#pragma once
// A material: a shader and its named properties (float, colour, vector, texture). Property names are
// the shader's uniform names ("_MainTex", "_Color", "RDT", "scrollPosition"). Copying a material copies
// its properties and shares its textures; that is how renderers get their own instances.
#include "platform/core/Names.h"
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/ResourceId.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader;
class Texture2D;

// A property name resolved once: code that sets a property every frame keeps one of these (a static
// or a member) and the material finds the property by comparing numbers, not text. The by-name forms
// stay for set-up and other cold paths; both reach the same property.
class MaterialPropertyId {
public:
    explicit MaterialPropertyId(std::string_view name) : id_(Names::Intern(name)) {}
    NameId value() const { return id_; }
    const std::string& name() const { return Names::Text(id_); }
    bool operator==(const MaterialPropertyId&) const = default;

private:
    NameId id_;
};

class Material {
public:
    enum class PropertyType { Float, Color, Vector, Texture };
    struct Property {
        std::string name;
        NameId id = 0; // name, interned
        PropertyType type = PropertyType::Float;
        float f = 0;
        Vector4 v{0, 0, 0, 0}; // colours are stored as (r, g, b, a)
        std::shared_ptr<Texture2D> texture;
    };

    explicit Material(const Shader* shader = nullptr);
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // A copy is a new material (its own id) with the same shader and properties.
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material();

    std::string name;
    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* s);

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const; // 0 when unset
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const; // white when unset
    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name) const; // zero when unset
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    Texture2D* GetTexture(std::string_view name) const; // null when unset
    std::shared_ptr<Texture2D> GetTextureShared(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    // The same by a resolved name.
    void SetFloat(MaterialPropertyId id, float value);
    float GetFloat(MaterialPropertyId id) const;
    void SetColor(MaterialPropertyId id, Color value);
    Color GetColor(MaterialPropertyId id) const;
    void SetVector(MaterialPropertyId id, Vector4 value);
    Vector4 GetVector(MaterialPropertyId id) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

    const std::vector<Property>& properties() const { return properties_; }

    // Draw order: below 2500 opaque, 3000 and up alpha blended after the opaque pass.
    int renderQueue = 2000;
    bool doubleSided = false;
    bool transparent() const { return renderQueue >= 3000; }

    // Bumped on every change; the backend refreshes uniforms only when it moved.
    uint32_t version() const { return version_; }
    // Bumped only when the set of properties (a name added, a type changed) or the shader changes: a
    // backend's cached map from shader uniforms to properties stays valid until then.
    uint32_t layoutVersion() const { return layoutVersion_; }
    ResourceId id() const { return id_; }

private:
    Property* Find(std::string_view name);
    const Property* Find(std::string_view name) const;
    Property& Slot(std::string_view name, PropertyType type);
    Property* Find(MaterialPropertyId id);
    const Property* Find(MaterialPropertyId id) const;
    Property& Slot(MaterialPropertyId id, PropertyType type);
    Property& Retype(Property& p, PropertyType type);
    const Shader* shader_ = nullptr;
    std::vector<Property> properties_;
    ResourceId id_ = ResourceIds::Next();
    uint32_t version_ = 1, layoutVersion_ = 1;
};

} // namespace engine
