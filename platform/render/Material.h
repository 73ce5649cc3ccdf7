#pragma once
// A material: a shader and its named properties (float, colour, vector, texture). Property names are
// the shader's uniform names ("_MainTex", "_Color", "RDT", "scrollPosition"). Copying a material copies
// its properties and shares its textures; that is how renderers get their own instances.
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

class Material {
public:
    enum class PropertyType { Float, Color, Vector, Texture };
    struct Property {
        std::string name;
        PropertyType type = PropertyType::Float;
        float f = 0;
        Vector4 v{0, 0, 0, 0};             // colours are stored as (r, g, b, a)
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
    float GetFloat(std::string_view name) const;          // 0 when unset
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;          // white when unset
    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name) const;       // zero when unset
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    Texture2D* GetTexture(std::string_view name) const;   // null when unset
    std::shared_ptr<Texture2D> GetTextureShared(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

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
    const Shader* shader_ = nullptr;
    std::vector<Property> properties_;
    ResourceId id_ = ResourceIds::Next();
    uint32_t version_ = 1, layoutVersion_ = 1;
};

}  // namespace engine
