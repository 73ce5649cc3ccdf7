#pragma once
// Shader programs, compiled on first use per shader and variant (instanced or not), and the binding of
// a material to one. Everything looked up by name is looked up once, at link time: the frame uniforms'
// locations into a struct, the material uniforms into a list; which property feeds which of those is
// then cached per material (MaterialBindings.h).
#include "platform/render/MaterialBindings.h"

#include <epoxy/gl.h>

#include <map>
#include <utility>
#include <vector>

namespace engine {

class Material;
class Shader;
class Texture2D;

// The engine's own uniforms ("u_..."); -1 where a program does not use one.
struct GLFrameUniforms {
    GLint viewProj = -1, view = -1, cameraPos = -1, sunDir = -1, sunColor = -1, ambient = -1;
    GLint fogColor = -1, fogParams = -1, time = -1, reflectionIntensity = -1, camRight = -1, camUp = -1;
    GLint lampCount = -1, lampPos = -1, lampColor = -1, lampDir = -1, lampParams = -1;
    GLint shadowOn = -1, shadowMatrix = -1, reflection = -1, model = -1, normalMatrix = -1;
    GLint invViewProj = -1, screen = -1, useTexture = -1, qualityTier = -1;
};

struct GLProgram {
    GLuint id = 0;
    uint32_t key = 0; // this program's key in the binding cache
    GLFrameUniforms u;
    std::vector<MaterialUniform> material; // material uniforms, textures with their units
};

// Binds a texture (null: the white stand-in) to a unit; the backend uploads what is due first.
class GLTextureBinder {
public:
    virtual ~GLTextureBinder() = default;
    virtual void BindTexture(int unit, const Texture2D* t) = 0;
};

class GLPrograms {
public:
    static constexpr int kReflectionUnit = 13;
    static constexpr int kShadowUnit = 14;

    GLPrograms() = default;
    GLPrograms(const GLPrograms&) = delete;
    GLPrograms& operator=(const GLPrograms&) = delete;
    ~GLPrograms() { FreeAll(); }

    // Null (logged once) when the shader does not compile or link.
    GLProgram* Get(const Shader* s, bool instanced);
    // Sets every material uniform of the program in use: the material's value, or the default
    // (a null material gives every default).
    void BindMaterial(const GLProgram& p, const Material* m, GLTextureBinder& textures);
    void ForgetMaterial(ResourceId id) { cache_.ForgetMaterial(id); }
    void FreeAll();

    const MaterialBindingCache& bindingCache() const { return cache_; }

private:
    std::map<std::pair<const Shader*, bool>, GLProgram> programs_;
    MaterialBindingCache cache_;
    uint32_t nextKey_ = 0;
};

} // namespace engine
