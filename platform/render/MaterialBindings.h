#pragma once
// Which material property feeds which shader uniform. A program's material uniforms (every uniform not
// starting with "u_") are listed once when the program is linked; for each material drawn with the
// program the map from uniform to property is worked out once and kept until the material's set of
// properties (its layoutVersion) or the material itself goes. Binding a material is then a walk over
// small integers, with no string compares, however often it is drawn.
//
// Kept free of GL so the rules can be tested headless; the GL backend only supplies locations and
// sets the values this hands back.
#include "platform/math/Vector4.h"
#include "platform/render/ResourceId.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Material;
class Texture2D;

struct MaterialUniform {
    enum class Kind : uint8_t { Float, Vec2, Vec3, Vec4, Texture };
    std::string name;
    Kind kind = Kind::Float;
    int location = -1;            // the backend's
    int unit = -1;                // textures: the texture unit it samples
    Vector4 fallback{0, 0, 0, 0}; // value when the material has no such property (see DefaultFor)

    // "_Color" reads white when unset, everything else zero.
    static Vector4 DefaultFor(const std::string& name);
};

class MaterialBindingCache {
public:
    // property -1: the material has no such property; the uniform gets its default.
    struct Binding {
        int uniform;
        int property;
    };

    // The bindings of this material with this program (program: the backend's key, unique while the
    // cache lives; uniforms: that program's list, the same every call).
    const std::vector<Binding>& Resolve(uint32_t program, const std::vector<MaterialUniform>& uniforms,
                                        const Material& material);
    void ForgetMaterial(ResourceId material) { entries_.erase(material); }
    void Clear() { entries_.clear(); }

    // A value uniform's value: the property's, or the uniform's fallback.
    static Vector4 Value(const Material& m, const Binding& b, const MaterialUniform& u);
    // A texture uniform's texture; null (the backend's white stand-in) when unset.
    static const Texture2D* TextureOf(const Material& m, const Binding& b);

    // Times a map was worked out since the cache was made (tests check that a second bind does not).
    uint64_t resolutions() const { return resolutions_; }

private:
    struct PerProgram {
        uint32_t program;
        uint32_t layout;
        std::vector<Binding> bindings;
    };
    std::unordered_map<ResourceId, std::vector<PerProgram>> entries_;
    uint64_t resolutions_ = 0;
};

} // namespace engine
